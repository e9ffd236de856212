#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/au_bytes.h"
#include "tests/support/polling.h"
#include "tests/support/process_runner.h"
#include "tests/support/processes.h"
#include "tests/support/wav_file.h"

// The whole program stopped by a signal while it speaks, and started by a parent that ignores
// SIGCHLD. The engine is a stand-in that sends some audio, says it is ready and then waits for
// ever; mowa must stop it, keep what was spoken and end by the same signal.
namespace {

namespace fs = std::filesystem;

constexpr int kSamples = 1000;

bool IsGone(pid_t pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

class InterruptedSpeech : public ::testing::Test {
protected:
    // The stand-in engine: audio, then "PID PGID" into engine.ready, then a wait on a FIFO that
    // nobody opens. `prelude` runs first.
    void UseEngine(const std::string& prelude) const {
        const fs::path bin = dir.path() / "bin";
        fs::create_directories(bin);
        const fs::path never = dir.path() / "never-written";
        if (!fs::exists(never)) {
            ASSERT_EQ(mkfifo(never.c_str(), 0600), 0);
        }
        WriteExecutable(bin / "mbrola", "#!/bin/sh\n" + prelude + "\n" +
                                            PrintfCommand(AuStream(16000, std::vector<std::int16_t>(kSamples, 1234))) +
                                            "\nset -- $(cat /proc/$$/stat)\n"
                                            "echo \"$$ $5\" > '" + Ready().string() + ".new'\n"
                                            "mv '" + Ready().string() + ".new' '" + Ready().string() + "'\n"
                                            "read line < '" + never.string() + "'\n");
    }

    RunOptions Options() const {
        RunOptions options;
        options.input = "Kot pije.\n";
        options.workDir = dir.path();
        options.set["PATH"] = (dir.path() / "bin").string() + ":/usr/bin:/bin";
        options.set["MBRPLAY_WAV"] = Wav().string();
        return options;
    }

    // The engine's pid and process group, once it is ready.
    std::pair<pid_t, pid_t> WaitForEngine() const {
        Eventually([this] { return fs::exists(Ready()); });
        std::istringstream ids(ReadFile(Ready()));
        pid_t pid = -1;
        pid_t group = -1;
        ids >> pid >> group;
        return {pid, group};
    }

    fs::path Ready() const { return dir.path() / "engine.ready"; }
    fs::path Wav() const { return dir.path() / "speech.wav"; }

    TempDir dir;
};

TEST_F(InterruptedSpeech, EndsByTheSignalAfterStoppingTheEngineAndCompletingTheWav) {
    struct Case {
        int signalNumber;
        const char* prelude;  // of the engine
        bool toTheGroup;      // as a terminal's Ctrl-C goes to mowa and the engine alike
    };
    const Case cases[] = {
        {SIGINT, "", false}, {SIGTERM, "", false}, {SIGHUP, "", false},
        {SIGINT, "trap '' TERM", false}, {SIGTERM, "trap '' TERM", false}, {SIGHUP, "trap '' TERM", false},
        {SIGINT, "", true}, {SIGHUP, "", true},
        // SIGQUIT is one of the ending signals too, as for the dialogue's temporary file.
        {SIGQUIT, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.signalNumber)) + (*c.prelude ? ", the engine ignores SIGTERM" : "") +
                     (c.toTheGroup ? ", to the process group" : ""));
        fs::remove(Ready());
        fs::remove(Wav());
        UseEngine(c.prelude);
        RunOptions options = Options();
        options.ownProcessGroup = true;
        RunningProgram mowa(options);
        const auto [engine, engineGroup] = WaitForEngine();
        ASSERT_GT(engine, 0) << "the engine did not start";
        EXPECT_EQ(engineGroup, mowa.Pid()) << "the engine left mowa's process group";
        ASSERT_EQ(kill(c.toTheGroup ? -mowa.Pid() : mowa.Pid(), c.signalNumber), 0);
        const ProcessResult run = mowa.Wait();

        EXPECT_EQ(run.status, 128 + c.signalNumber) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(IsGone(engine)) << "the engine outlived mowa";
        const std::string wav = ReadFile(Wav());
        ASSERT_GE(wav.size(), 44u);
        EXPECT_EQ(wav.size(), 44u + 2 * kSamples);
        EXPECT_EQ(LittleEndian(wav, 4, 4), wav.size() - 8);
        EXPECT_EQ(LittleEndian(wav, 40, 4), wav.size() - 44);
    }
}

// The text mode waits for more text between sentences; a signal then still ends it, and the
// speech so far is kept, in the WAV and in the phoneme file.
TEST_F(InterruptedSpeech, EndsByTheSignalWhileWaitingForMoreText) {
    const fs::path text = dir.path() / "text.fifo";
    ASSERT_EQ(mkfifo(text.c_str(), 0600), 0);
    // Held open for writing, so that the reader never sees the end of the text.
    const Descriptor writer(open(text.c_str(), O_RDWR | O_CLOEXEC));
    ASSERT_GE(writer.get(), 0);
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signalNumber));
        const fs::path pho = dir.path() / "text.pho";
        fs::remove(Wav());
        fs::remove(pho);
        const std::string sentence = "Kot pije.\n";
        ASSERT_EQ(write(writer.get(), sentence.data(), sentence.size()), static_cast<ssize_t>(sentence.size()));
        RunOptions options = Options();
        options.set.erase("PATH");
        options.args = {"-q", "-w", Wav().string(), "--pho", pho.string(), "-f", text.string()};
        RunningProgram mowa(options);
        // Waiting for more text: the sentence is in the phoneme file, and mowa and its engine
        // both sleep, so the engine has given all its audio and mowa has taken it.
        ASSERT_TRUE(Eventually([&] {
            const std::vector<pid_t> engines = Children(mowa.Pid(), "mbrola");
            return ReadFile(pho).find("\nk ") != std::string::npos && Asleep(mowa.Pid()) &&
                   engines.size() == 1 && Asleep(engines.front());
        })) << "mowa did not come to wait for more text";
        ASSERT_EQ(kill(mowa.Pid(), signalNumber), 0);
        const std::optional<ProcessResult> run = mowa.WaitFor(std::chrono::seconds(10));
        ASSERT_TRUE(run) << "mowa did not end";
        EXPECT_EQ(run->status, 128 + signalNumber) << run->err;
        // What was spoken before the signal is kept, in a whole WAV.
        const std::string wav = ReadFile(Wav());
        ASSERT_GT(wav.size(), 44u);
        EXPECT_EQ(LittleEndian(wav, 4, 4), wav.size() - 8);
        EXPECT_EQ(LittleEndian(wav, 40, 4), wav.size() - 44);
        EXPECT_NE(ReadFile(pho).find("\nk "), std::string::npos) << "the spoken sentence left the phoneme file";
    }
}

TEST_F(InterruptedSpeech, AParentIgnoringChildSignalsDoesNotHideTheEnginesEnd) {
    RunOptions options = Options();
    options.set.erase("PATH");
    // bash, since dash keeps SIGCHLD for itself.
    options.program = "/bin/bash";
    options.args = {"-c", "trap '' CHLD; exec \"$0\"", fs::absolute(MOWA_BINARY).string()};
    const ProcessResult run = RunProgram(options);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_GT(fs::file_size(Wav()), 44u);
}

}  // namespace
