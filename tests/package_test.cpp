#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/module_process.h"
#include "tests/support/process_runner.h"
#include "tests/support/test_files.h"

// The install rules and the Debian package, used as a person would, without changing the
// machine: make install into a directory of the test's, and the package unpacked there.
namespace {

namespace fs = std::filesystem;

const fs::path kSource = MOWA_SOURCE_DIR;
const std::string kSentence = "Kot pije mleko.";

ProcessResult RunIn(const fs::path& program, std::vector<std::string> args, const fs::path& workDir) {
    RunOptions options;
    options.program = program.string();
    options.args = std::move(args);
    options.workDir = workDir;
    return RunProgram(options);
}

// The sentence spoken into a WAV file by the given program; the file's bytes.
std::string Speak(const fs::path& program, const fs::path& dir) {
    const fs::path wav = dir / "sentence.wav";
    fs::remove(wav);
    const ProcessResult run = RunIn(program, {"-q", "-w", wav.string(), kSentence}, dir);
    EXPECT_EQ(run.status, 0) << program << ": " << run.err;
    return ReadFile(wav);
}

// The module answers INIT from where it was installed, and says where its engine and voice are.
void ExpectTheModuleStarts(const fs::path& module, const fs::path& config) {
    ModuleProcess started(module.string(), config.string());
    started.Send("INIT\n");
    const auto init = started.UntilLine("299 ");
    EXPECT_TRUE(init) << module << ": " << ::testing::PrintToString(LinesOf(started.got)) << started.LogText();
    EXPECT_EQ(started.LogText(), "") << "the module did not take its configuration " << config;
}

TEST(Install, PutsTheProgramItsManualPageAndTheModuleWhereTheyBelong) {
    const TempDir dir;
    // Everything goes under the prefix, the module's configuration too, so that a user may
    // install without root; DESTDIR is honoured.
    const fs::path root = dir.path() / "root";
    RunOptions options;
    options.program = MOWA_CMAKE_COMMAND;
    options.args = {"--install", MOWA_BUILD_DIR, "--prefix", "/opt/mowa"};
    options.set["DESTDIR"] = root.string();
    options.workDir = dir.path();
    const ProcessResult install = RunProgram(options);
    ASSERT_EQ(install.status, 0) << install.out << install.err;
    const fs::path prefix = root / "opt/mowa";

    const std::string installed = Speak(prefix / "bin" / "mowa", dir.path());
    EXPECT_GT(installed.size(), 44u);
    EXPECT_TRUE(installed == Speak(MOWA_BINARY, dir.path())) << "the installed program speaks otherwise";

    const ProcessResult page = RunIn("/bin/gzip", {"-dc", (prefix / "share/man/man1/mowa.1.gz").string()}, dir.path());
    EXPECT_EQ(page.status, 0) << page.err;
    EXPECT_TRUE(page.out == ReadFile(kSource / "doc" / "mowa.1"));

    const fs::path config = prefix / "etc/speech-dispatcher/modules/mowa.conf";
    EXPECT_EQ(ReadFile(config), ReadFile(kSource / "speech-dispatcher" / "mowa.conf"));
    EXPECT_FALSE(fs::exists(root / "etc")) << "nothing outside the prefix";
    ExpectTheModuleStarts(prefix / "lib/speech-dispatcher-modules/sd_mowa", config);
    for (const char* document : {"share/doc/mowa/copyright", "share/doc/mowa/changelog.gz"})
        EXPECT_TRUE(fs::is_regular_file(prefix / document)) << document;
    // The whole licence, also in a build configured again (a cache entry would keep one line).
    EXPECT_NE(ReadFile(prefix / "share/doc/mowa/copyright").find(ReadFile(kSource / "packaging" / "license.txt")),
              std::string::npos);
}

// The package as it is built, looked at without installing it: its fields, its contents
// unpacked into a directory of the test's and run from there, and whether apt could install it
// here (a simulation, which changes nothing). `make check-package-install` installs it for real.
TEST(Package, HoldsTheProgramAndItsFilesAndDependsOnWhatItNeeds) {
#ifdef MOWA_SANITIZED
    GTEST_SKIP() << "the package is made from the normal build";
#endif
    const TempDir dir;
    const ProcessResult pack = RunIn(MOWA_CPACK_COMMAND, {"-G", "DEB", "--config", MOWA_BUILD_DIR "/CPackConfig.cmake",
                                                        "-B", dir.path().string()}, dir.path());
    ASSERT_EQ(pack.status, 0) << pack.out << pack.err;
    fs::path deb;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        if (entry.path().extension() == ".deb") deb = entry.path();
    ASSERT_FALSE(deb.empty()) << pack.out;
    EXPECT_EQ(deb.filename().string().rfind("mowa_", 0), 0u) << deb;

    const ProcessResult fields = RunIn(FindOnPath("dpkg-deb"), {"-f", deb.string(), "Package", "Depends", "Recommends"}, dir.path());
    ASSERT_EQ(fields.status, 0) << fields.err;
    EXPECT_NE(fields.out.find("Package: mowa\n"), std::string::npos) << fields.out;
    EXPECT_NE(fields.out.find("Recommends: speech-dispatcher\n"), std::string::npos) << fields.out;
    // ALSA, which the program loads when it opens a sound device, and every library it links
    // come from packages the Depends line names.
    EXPECT_NE(fields.out.find("libasound2"), std::string::npos) << fields.out;
    const ProcessResult linked = RunIn(FindOnPath("ldd"), {fs::absolute(MOWA_BINARY).string()}, dir.path());
    for (const auto& [library, package] : {std::pair{"libasound.so", "libasound2"}, {"libunistring.so", "libunistring"},
                                           {"libstdc++.so", "libstdc++6"}}) {
        if (linked.out.find(library) != std::string::npos) {
            EXPECT_NE(fields.out.find(package), std::string::npos) << library << " links, but Depends lacks it: " << fields.out;
        }
    }
    for (const char* voiceOrEngine : {"Depends: mbrola, ", "mbrola-pl1"})
        EXPECT_NE(fields.out.find(voiceOrEngine), std::string::npos) << fields.out;

    const fs::path unpacked = dir.path() / "root";
    const ProcessResult extract = RunIn(FindOnPath("dpkg-deb"), {"-x", deb.string(), unpacked.string()}, dir.path());
    ASSERT_EQ(extract.status, 0) << extract.err;
    for (const char* file : {"usr/bin/mowa", "usr/share/man/man1/mowa.1.gz", "usr/lib/speech-dispatcher-modules/sd_mowa",
                             "etc/speech-dispatcher/modules/mowa.conf", "usr/share/doc/mowa/copyright",
                             "usr/share/doc/mowa/changelog.gz"})
        EXPECT_TRUE(fs::is_regular_file(unpacked / file)) << file << " is missing from the package";
    EXPECT_EQ(ReadFile(unpacked / "etc/speech-dispatcher/modules/mowa.conf"),
              ReadFile(kSource / "speech-dispatcher" / "mowa.conf"));
    ExpectTheModuleStarts(unpacked / "usr/lib/speech-dispatcher-modules/sd_mowa",
                          unpacked / "etc/speech-dispatcher/modules/mowa.conf");
    // The administrator's changes to the module's configuration outlive an upgrade.
    const fs::path control = dir.path() / "control";
    const ProcessResult controlFiles = RunIn(FindOnPath("dpkg-deb"), {"-e", deb.string(), control.string()}, dir.path());
    ASSERT_EQ(controlFiles.status, 0) << controlFiles.err;
    EXPECT_EQ(ReadFile(control / "conffiles"), "/etc/speech-dispatcher/modules/mowa.conf\n");
    // The installed programs hold no debugging information; the build keeps it.
    for (const char* program : {"usr/bin/mowa", "usr/lib/speech-dispatcher-modules/sd_mowa"}) {
        const ProcessResult kind = RunIn(FindOnPath("file"), {"-b", (unpacked / program).string()}, dir.path());
        EXPECT_NE(kind.out.find(", stripped"), std::string::npos) << program << ": " << kind.out;
    }
    const ProcessResult version = RunIn(unpacked / "usr/bin/mowa", {"--version"}, dir.path());
    EXPECT_EQ(version.status, 0) << version.err;
    EXPECT_EQ(version.out.rfind("mowa ", 0), 0u) << version.out;
    const std::string spoken = Speak(unpacked / "usr/bin/mowa", dir.path());
    EXPECT_GT(spoken.size(), 44u);
    EXPECT_TRUE(spoken == Speak(MOWA_BINARY, dir.path())) << "the packaged program speaks otherwise";

    // Debian's checks of a package find nothing to warn of, let alone an error.
    const ProcessResult checked = RunIn(FindOnPath("lintian"), {"--no-tag-display-limit", deb.string()}, dir.path());
    std::string findings;
    std::istringstream lines(checked.out + checked.err);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("E: ", 0) == 0 || line.rfind("W: ", 0) == 0) findings += line + "\n";
    }
    EXPECT_EQ(findings, "") << checked.out << checked.err;
    EXPECT_EQ(checked.status, 0) << checked.out << checked.err;

    // apt resolves the dependencies against this machine's packages and lists what it would
    // do; "Inst mowa" is its plan, unless the same package is installed already.
    const ProcessResult simulated = RunIn(FindOnPath("apt-get"), {"install", "--simulate", "--no-install-recommends",
                                                                 "-o", "Debug::NoLocking=1", deb.string()}, dir.path());
    EXPECT_EQ(simulated.status, 0) << simulated.out << simulated.err;
    EXPECT_TRUE(simulated.out.find("Inst mowa ") != std::string::npos ||
                simulated.out.find("mowa is already the newest version") != std::string::npos)
        << simulated.out << simulated.err;
}

}  // namespace
