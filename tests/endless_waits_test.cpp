#include <fcntl.h>
#include <signal.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/au_bytes.h"
#include "tests/support/polish_text.h"
#include "tests/support/polling.h"
#include "tests/support/process_runner.h"
#include "tests/support/processes.h"
#include "tests/support/wav_file.h"

// Waits that never end by themselves: a text that never runs dry, an output that never drains,
// an engine that never exits. An ending signal ends each of them: mowa stops the engine, keeps
// what it can of the WAV and ends by the signal.
namespace {

namespace fs = std::filesystem;

// Whether the FIFO that `fd` holds open for reading and writing has no room left.
bool Full(int fd) {
    pollfd room{fd, POLLOUT, 0};
    return poll(&room, 1, 0) == 0;
}

// How many bytes the process has read so far.
long long BytesRead(pid_t pid) {
    std::istringstream io(ReadFile("/proc/" + std::to_string(pid) + "/io"));
    for (std::string key, value; io >> key >> value;) {
        if (key == "rchar:") return std::stoll(value);
    }
    return -1;
}

class EndlessWaits : public ::testing::Test {
protected:
    fs::path Path(const std::string& name) const { return dir.path() / name; }

    RunOptions Options(std::vector<std::string> args) const { return OnTheNullDevice(std::move(args), dir.path()); }

    fs::path Fifo(const std::string& name) const {
        const fs::path fifo = Path(name);
        EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        return fifo;
    }

    // Signals the run once `stuck` holds, and expects it to end by the signal at once.
    void EndsBySignal(RunningProgram& mowa, const std::function<bool()>& stuck, int signalNumber = SIGTERM) {
        ASSERT_TRUE(Eventually(stuck)) << "the run never reached its wait";
        ASSERT_EQ(kill(mowa.Pid(), signalNumber), 0);
        const std::optional<ProcessResult> run = mowa.WaitFor(std::chrono::seconds(10));
        ASSERT_TRUE(run) << "the signal did not end the wait";
        EXPECT_EQ(run->status, 128 + signalNumber) << run->err;
        EXPECT_EQ(run->err, "");
    }

    TempDir dir;
};

// A writer of the test's that fills the FIFO `fifo` for ever with what `command` prints.
RunOptions Writer(const fs::path& fifo, const std::string& command, const fs::path& dir) {
    RunOptions writer;
    writer.program = "/bin/sh";
    writer.args = {"-c", command + " > '" + fifo.string() + "'"};
    writer.workDir = dir;
    return writer;
}

TEST_F(EndlessWaits, AnInputThatNeverRunsDry) {
    // Always readable, never a sentence: NUL bytes and blanks are spaces between no words; NUL
    // bytes are spoken only with --force.
    WriteFile(Path("sentence.txt"), "Kot pije mleko.\n");
    struct Case {
        const char* name;
        std::string command;  // what the writer puts into the FIFO; empty: -f /dev/zero itself
        bool spoken;          // a sentence comes first, whose speech is kept
    };
    const Case cases[] = {
        {"/dev/zero", "", false},
        {"blanks from a pipe", "tr '\\000' ' ' < /dev/zero", false},
        {"a sentence, then NUL bytes", "cat sentence.txt /dev/zero", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(Path("speech.wav"));
        fs::remove(Path("text.fifo"));
        const fs::path fifo = c.command.empty() ? fs::path("/dev/zero") : Fifo("text.fifo");
        std::optional<RunningProgram> writer;
        if (!c.command.empty()) writer.emplace(Writer(fifo, c.command, dir.path()));
        // --force: bytes that are no text are spoken as the user insists.
        RunningProgram mowa(Options({"--force", "-q", "-w", Path("speech.wav").string(), "-f", fifo.string()}));
        EndsBySignal(mowa, [&] { return BytesRead(mowa.Pid()) > (1 << 24); });
        if (!c.spoken) continue;
        const std::string wav = ReadFile(Path("speech.wav"));
        ASSERT_GT(wav.size(), 44u);
        EXPECT_EQ(LittleEndian(wav, 40, 4), wav.size() - 44);
    }
}

TEST_F(EndlessWaits, AnOutputThatNeverDrains) {
    WriteFile(Path("long.txt"), PolishText(20000));
    // Outputs that are opened but never read: FIFOs and a pipe whose reader takes nothing.
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool stdoutStuck;  // standard output is the FIFO, held open but never read
    };
    const fs::path unread = Fifo("unread.fifo");
    const fs::path noReader = Fifo("no-reader.fifo");
    const Case cases[] = {
        {"-w FIFO without a reader", {"-q", "-w", noReader.string(), "Kot pije."}, false},
        {"--pho FIFO without a reader", {"-q", "-d", "null", "--pho", noReader.string(), "Kot pije."}, false},
        {"-w - into a pipe nobody reads", {"-q", "-w", "-", "-f", Path("long.txt").string()}, true},
        {"--list into a pipe nobody reads", {"-q", "-d", "null", "--list", "-f", Path("long.txt").string()}, true},
        {"--pho - into a pipe nobody reads", {"-q", "-d", "null", "--pho", "-", "-f", Path("long.txt").string()}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Descriptor held(open(unread.c_str(), O_RDWR | O_CLOEXEC));
        ASSERT_GE(held.get(), 0);
        RunOptions options = Options(c.args);
        if (c.stdoutStuck) options.outputFd = held.get();
        RunningProgram mowa(options);
        EndsBySignal(mowa, [&] { return c.stdoutStuck ? Full(held.get()) : Asleep(mowa.Pid()); });
    }
}

TEST_F(EndlessWaits, TheDialogueIntoAFifoWithoutAReader) {
    RunOptions options = Options({});
    options.input = "Kot pije.\n";
    options.set["MBRPLAY_WAV"] = Fifo("speech.fifo").string();
    options.unset.clear();
    RunningProgram mowa(options);
    EndsBySignal(mowa, [&] { return fs::exists(Path("fonik.pho")) && Asleep(mowa.Pid()); }, SIGINT);
}

// The engine closes its audio and messages and keeps running: mowa waits for its end, and a
// signal then stops it, reaps it and completes the WAV.
TEST_F(EndlessWaits, AnEngineThatNeverExits) {
    const fs::path bin = Path("bin");
    fs::create_directories(bin);
    const fs::path never = Fifo("never-written");
    const fs::path ready = Path("engine.ready");
    WriteExecutable(bin / "mbrola", "#!/bin/sh\n" + PrintfCommand(AuStream(16000, std::vector<std::int16_t>(1000, 1234))) +
                                        "\nexec >&- 2>&-\necho $$ > '" + ready.string() + ".new'\nmv '" + ready.string() +
                                        ".new' '" + ready.string() + "'\nread line < '" + never.string() + "'\n");
    for (const bool textMode : {true, false}) {
        SCOPED_TRACE(textMode ? "text mode" : "dialogue");
        fs::remove(ready);
        fs::remove(Path("speech.wav"));
        RunOptions options = Options(textMode ? std::vector<std::string>{"-q", "-w", Path("speech.wav").string(), "Kot."}
                                              : std::vector<std::string>{});
        options.input = "Kot.\n";
        options.set["PATH"] = bin.string() + ":/usr/bin:/bin";
        if (!textMode) options.set["MBRPLAY_WAV"] = Path("speech.wav").string();
        RunningProgram mowa(options);
        pid_t engine = -1;
        EndsBySignal(mowa, [&] {
            std::istringstream(ReadFile(ready)) >> engine;
            return engine > 0 && Asleep(mowa.Pid());
        });
        EXPECT_TRUE(Eventually([&] { return kill(engine, 0) != 0; })) << "the engine outlived mowa";
        const std::string wav = ReadFile(Path("speech.wav"));
        ASSERT_EQ(wav.size(), 44u + 2000u);
        EXPECT_EQ(LittleEndian(wav, 40, 4), 2000u);
    }
}

}  // namespace
