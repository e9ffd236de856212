#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/process_runner.h"
#include "tests/support/test_files.h"

// The install rules and the Debian package, used as a person would: make install into a
// directory of the test's, and the package installed into this machine with apt-get, run from
// where it went, and removed again.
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

// Runs a command as root: directly when the test is root, else through sudo without a password.
class AsRoot {
public:
    AsRoot() {
        if (geteuid() == 0) return;
        const fs::path sudo = FindOnPath("sudo");
        if (!sudo.empty() && RunIn(sudo, {"-n", "true"}, "/").status == 0) prefix_ = {sudo.string(), "-n"};
        else usable_ = false;
    }
    bool usable() const { return usable_; }

    // apt-get with these arguments, bounded in time, never asking anything.
    ProcessResult AptGet(const std::vector<std::string>& args, const fs::path& workDir) const {
        RunOptions options;
        options.program = FindOnPath("timeout").string();
        options.args = {"100"};
        options.args.insert(options.args.end(), prefix_.begin(), prefix_.end());
        options.args.insert(options.args.end(), {"env", "DEBIAN_FRONTEND=noninteractive", "apt-get", "-y", "-q", "-o", "DPkg::Lock::Timeout=60"});
        options.args.insert(options.args.end(), args.begin(), args.end());
        options.workDir = workDir;
        return RunProgram(options);
    }

private:
    std::vector<std::string> prefix_;
    bool usable_ = true;
};

// Other checkouts on this machine may run this test at the same time: one at a time installs
// and removes the package.
class MachineLock {
public:
    MachineLock() : fd_(open("/tmp/mowa-package-test.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {}
    MachineLock(const MachineLock&) = delete;
    MachineLock& operator=(const MachineLock&) = delete;
    ~MachineLock() {
        if (fd_ >= 0) close(fd_);
    }
    bool Acquire(std::chrono::seconds limit) const {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (fd_ >= 0 && flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return fd_ >= 0;
    }

private:
    int fd_;
};

bool PackageInstalled() {
    return RunIn(FindOnPath("dpkg-query"), {"-W", "-f=${Status}", "mowa"}, "/").out == "install ok installed";
}

// Removes the package at the end of the test, however it ends.
class InstalledPackage {
public:
    explicit InstalledPackage(const AsRoot& root) : root_(root) {}
    InstalledPackage(const InstalledPackage&) = delete;
    InstalledPackage& operator=(const InstalledPackage&) = delete;
    ~InstalledPackage() {
        if (PackageInstalled()) root_.AptGet({"remove", "mowa"}, "/");
    }

private:
    const AsRoot& root_;
};

TEST(Package, InstallsWithAptRunsFromUsrBinAndIsRemoved) {
#ifdef MOWA_SANITIZED
    GTEST_SKIP() << "the package is made from the normal build";
#endif
    const MachineLock lock;
    ASSERT_TRUE(lock.Acquire(std::chrono::seconds(60))) << "another run of this test kept the package for a minute";
    ASSERT_FALSE(PackageInstalled()) << "a mowa package is installed already; remove it (apt-get remove mowa) "
                                        "so that this test can install and remove its own";
    const AsRoot root;
    ASSERT_TRUE(root.usable()) << "installing the package needs root or sudo without a password";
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
    // The contents as listed, since a machine may be set to leave manual pages out on install.
    const ProcessResult contents = RunIn(FindOnPath("dpkg-deb"), {"-c", deb.string()}, dir.path());
    for (const char* file : {"./usr/bin/mowa", "./usr/share/man/man1/mowa.1.gz", "./usr/share/mowa/mowa-generic.conf",
                             "./usr/share/mowa/README"})
        EXPECT_NE(contents.out.find(std::string(" ") + file + "\n"), std::string::npos) << file << " is missing:\n" << contents.out;

    {
        const InstalledPackage removeAtTheEnd(root);
        const ProcessResult install = root.AptGet({"install", "--no-install-recommends", deb.string()}, dir.path());
        ASSERT_EQ(install.status, 0) << install.out << install.err;
        ASSERT_TRUE(PackageInstalled());

        const ProcessResult version = RunIn("/usr/bin/mowa", {"--version"}, dir.path());
        EXPECT_EQ(version.status, 0) << version.err;
        EXPECT_EQ(version.out.rfind("mowa ", 0), 0u) << version.out;
        const std::string spoken = Speak("/usr/bin/mowa", dir.path());
        EXPECT_GT(spoken.size(), 44u);
        EXPECT_TRUE(spoken == Speak(MOWA_BINARY, dir.path())) << "the installed program speaks otherwise";

        const ProcessResult remove = root.AptGet({"remove", "mowa"}, dir.path());
        EXPECT_EQ(remove.status, 0) << remove.out << remove.err;
    }
    EXPECT_FALSE(PackageInstalled());
    EXPECT_FALSE(fs::exists("/usr/bin/mowa"));
}

}  // namespace
