#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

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

TEST(Install, PutsTheProgramItsManualPageAndTheModuleUnderThePrefix) {
    const TempDir dir;
    const fs::path prefix = dir.path() / "prefix";
    const ProcessResult install = RunIn(MOWA_CMAKE_COMMAND, {"--install", MOWA_BUILD_DIR, "--prefix", prefix.string()}, dir.path());
    ASSERT_EQ(install.status, 0) << install.out << install.err;

    const std::string installed = Speak(prefix / "bin" / "mowa", dir.path());
    EXPECT_GT(installed.size(), 44u);
    EXPECT_TRUE(installed == Speak(MOWA_BINARY, dir.path())) << "the installed program speaks otherwise";

    const ProcessResult page = RunIn("/bin/gzip", {"-dc", (prefix / "share/man/man1/mowa.1.gz").string()}, dir.path());
    EXPECT_EQ(page.status, 0) << page.err;
    EXPECT_TRUE(page.out == ReadFile(kSource / "doc" / "mowa.1"));

    EXPECT_EQ(ReadFile(prefix / "share/mowa/mowa-generic.conf"),
              ReadFile(kSource / "speech-dispatcher" / "mowa-generic.conf"));
    const std::string readme = ReadFile(prefix / "share/mowa/README");
    EXPECT_NE(readme.find("AddModule \"mowa\" \"sd_generic\" \"mowa-generic.conf\""), std::string::npos);
    EXPECT_NE(readme.find("/etc/speech-dispatcher/modules/"), std::string::npos);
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
    for (const char* file : {"usr/bin/mowa", "usr/share/man/man1/mowa.1.gz", "usr/share/mowa/mowa-generic.conf",
                             "usr/share/mowa/README"})
        EXPECT_TRUE(fs::is_regular_file(unpacked / file)) << file << " is missing from the package";
    EXPECT_EQ(ReadFile(unpacked / "usr/share/mowa/mowa-generic.conf"),
              ReadFile(kSource / "speech-dispatcher" / "mowa-generic.conf"));
    const ProcessResult version = RunIn(unpacked / "usr/bin/mowa", {"--version"}, dir.path());
    EXPECT_EQ(version.status, 0) << version.err;
    EXPECT_EQ(version.out.rfind("mowa ", 0), 0u) << version.out;
    const std::string spoken = Speak(unpacked / "usr/bin/mowa", dir.path());
    EXPECT_GT(spoken.size(), 44u);
    EXPECT_TRUE(spoken == Speak(MOWA_BINARY, dir.path())) << "the packaged program speaks otherwise";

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
