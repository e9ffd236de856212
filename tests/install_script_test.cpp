#include <gtest/gtest.h>

#include <string>

#include "tests/support/process_runner.h"

// The install script's apt source edit: only the component lists of this release's entries
// gain contrib and non-free; addresses, comments, options and other entries stay byte for byte.
namespace {

const std::string kScript = std::string(MOWA_SOURCE_DIR) + "/scripts/enable-apt-components";

struct SourceCase {
    const char* file;
    const char* before;
    const char* after;
};

TEST(InstallScript, AddsContribAndNonFreeToTheReleaseEntriesOnly) {
    const SourceCase cases[] = {
        {"debian.sources",
         "Types: deb\n# a comment\nURIs: http://mirror.invalid/debian\nSuites: bookworm bookworm-updates\n"
         "Components: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n\n"
         "Types: deb\nURIs: http://mirror.invalid/debian-security\nSuites: bookworm-security\nComponents: main contrib\n\n"
         "Types: deb\nURIs: https://other.invalid/node\nSuites: nodistro\nComponents: main\n",
         "Types: deb\n# a comment\nURIs: http://mirror.invalid/debian\nSuites: bookworm bookworm-updates\n"
         "Components: main contrib non-free\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n\n"
         "Types: deb\nURIs: http://mirror.invalid/debian-security\nSuites: bookworm-security\n"
         "Components: main contrib non-free\n\n"
         "Types: deb\nURIs: https://other.invalid/node\nSuites: nodistro\nComponents: main\n"},
        {"sources.list",
         "deb http://mirror.invalid/debian bookworm main\n"
         "deb [arch=amd64 signed-by=/k.gpg] http://mirror.invalid/debian bookworm-updates main\n"
         "deb-src http://mirror.invalid/debian bookworm main non-free\n"
         "deb https://other.invalid/node nodistro main\n"
         "# deb http://mirror.invalid/debian bookworm main\n"
         "deb http://mirror.invalid/debian bookwormish main\n",
         "deb http://mirror.invalid/debian bookworm main contrib non-free\n"
         "deb [arch=amd64 signed-by=/k.gpg] http://mirror.invalid/debian bookworm-updates main contrib non-free\n"
         "deb-src http://mirror.invalid/debian bookworm main non-free contrib\n"
         "deb https://other.invalid/node nodistro main\n"
         "# deb http://mirror.invalid/debian bookworm main\n"
         "deb http://mirror.invalid/debian bookwormish main\n"},
    };
    for (const SourceCase& c : cases) {
        TempDir dir;
        const auto file = dir.path() / c.file;
        WriteFile(file, c.before);
        RunOptions options;
        options.program = kScript;
        options.args = {"bookworm", file.string(), (dir.path() / "absent.list").string()};
        options.workDir = dir.path();
        const ProcessResult first = RunProgram(options);
        EXPECT_EQ(first.status, 0) << first.err;
        EXPECT_EQ(ReadFile(file), c.after) << c.file;

        const ProcessResult again = RunProgram(options);
        EXPECT_EQ(again.status, 0) << again.err;
        EXPECT_EQ(ReadFile(file), c.after) << c.file << " changed on the second run";
    }
}

}  // namespace
