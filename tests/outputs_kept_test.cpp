#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/polish_text.h"
#include "tests/support/polling.h"
#include "tests/support/process_runner.h"
#include "tests/support/wav_file.h"

// What the user has is never destroyed and nothing that is spoken waits in a buffer: outputs
// that are the input, files too large, a text that fails midway, a stream read as it comes,
// standard input shared with the next program.
namespace {

namespace fs = std::filesystem;

// A WAV whose header tells the truth about what the file holds.
void ExpectCompleteWav(const std::string& wav) {
    ASSERT_GE(wav.size(), 44u);
    EXPECT_EQ(wav.compare(0, 4, "RIFF"), 0);
    EXPECT_EQ(LittleEndian(wav, 40, 4), (wav.size() - 44) / 2 * 2);
    EXPECT_EQ(LittleEndian(wav, 4, 4), LittleEndian(wav, 40, 4) + 36);
}

class OutputsKept : public ::testing::Test {
protected:
    fs::path Path(const std::string& name) const { return dir.path() / name; }

    RunOptions Options(std::vector<std::string> args) const { return OnTheNullDevice(std::move(args), dir.path()); }
    ProcessResult Run(std::vector<std::string> args) const { return RunProgram(Options(std::move(args))); }
    // Through the shell, for redirections the runner does not make.
    ProcessResult Shell(const std::string& command) const {
        RunOptions options = Options({"-c", command, kMowaProgram});
        options.program = "/bin/sh";
        return RunProgram(options);
    }

    TempDir dir;
};

TEST_F(OutputsKept, AnOutputThatIsTheInputIsRefusedBeforeAnythingIsWritten) {
    const std::string text = "Kot pije mleko.\n";
    struct Case {
        const char* name;
        std::string command;  // "$0" is mowa
        std::string err;
    };
    const Case cases[] = {
        {"-w the input", "\"$0\" -q -w t.txt -f t.txt", "mowa: \"t.txt\": input file is output file\n"},
        {"--pho the input", "\"$0\" -q -d null --pho t.txt -f t.txt", "mowa: \"t.txt\": input file is output file\n"},
        {"-w - appending to the input", "\"$0\" -q -w - -f t.txt >> t.txt", "mowa: \"t.txt\": input file is output file\n"},
        {"--list into the input", "\"$0\" -q -d null --list -f t.txt >> t.txt", "mowa: \"t.txt\": input file is output file\n"},
        {"the input on standard input", "\"$0\" -q -w - -f - < t.txt >> t.txt",
         "mowa: standard input: input file is output file\n"},
        {"-w and --pho one file", "\"$0\" -q -w x --pho ./x 'Kot.'",
         "mowa: the WAV file \"x\" and the phoneme file \"./x\" are one file\n"},
        {"-w /dev/stdout with --list", "\"$0\" -q -w /dev/stdout --list 'Kot.' > out",
         "mowa: the WAV file \"/dev/stdout\" and the listing on standard output are one file\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(Path("t.txt"), text);
        fs::remove(Path("x"));
        const ProcessResult run = Shell("cd '" + dir.path().string() + "' && " + c.command);
        EXPECT_EQ(run.status, 64);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(ReadFile(Path("t.txt")), text) << "the input was changed";
        EXPECT_FALSE(fs::exists(Path("x")));
        EXPECT_EQ(ReadFile(Path("out")), "");
    }
}

TEST_F(OutputsKept, PhonemeLinesGoToStandardOutput) {
    const ProcessResult toFile = Run({"-q", "--pho", Path("kot.pho").string(), "Kot pije."});
    ASSERT_EQ(toFile.status, 0) << toFile.err;
    const ProcessResult toOutput = Run({"-q", "--pho", "-", "Kot pije."});
    EXPECT_EQ(toOutput.status, 0) << toOutput.err;
    EXPECT_EQ(toOutput.out, ReadFile(Path("kot.pho")));
    EXPECT_FALSE(fs::exists(Path("-")));
    for (const auto& args : {std::vector<std::string>{"--pho", "-", "-w", "-", "Kot."},
                             std::vector<std::string>{"--pho", "-", "--list", "Kot."}}) {
        const ProcessResult refused = Run(args);
        EXPECT_EQ(refused.status, 64) << args[2];
        EXPECT_EQ(refused.out, "");
    }
}

// SIGXFSZ would end the program with a WAV of zero sizes, or leave the dialogue's temporary
// file behind.
TEST_F(OutputsKept, AFileTooLargeIsAWriteErrorThatKeepsWhatWasWritten) {
    const std::string text = PolishText(3000);
    WriteFile(Path("text.txt"), text);
    const std::string limit = "--fsize=20000";
    const ProcessResult speech = Shell("cd '" + dir.path().string() + "' && exec /usr/bin/prlimit " + limit +
                                       " \"$0\" -q -w f.wav -f text.txt");
    EXPECT_EQ(speech.status, 3);
    EXPECT_EQ(speech.err, "mowa: cannot speak: cannot write WAV file \"f.wav\": File too large\n");
    ExpectCompleteWav(ReadFile(Path("f.wav")));

    const ProcessResult phonemes = Shell("cd '" + dir.path().string() + "' && exec /usr/bin/prlimit " + limit +
                                         " \"$0\" -q -d null --pho f.pho -f text.txt");
    EXPECT_EQ(phonemes.status, 2);
    EXPECT_EQ(phonemes.err, "mowa: cannot write \"f.pho\": File too large\n");

    const fs::path dialogue = Path("dialogue");
    fs::create_directory(dialogue);
    WriteFile(dialogue / "line", text.substr(0, 2999) + "\n");
    const ProcessResult typed = Shell("cd '" + dialogue.string() + "' && exec /usr/bin/prlimit --fsize=2000 \"$0\" < line");
    EXPECT_EQ(typed.status, 2);
    EXPECT_NE(typed.err.find("cannot write fonik.pho: File too large"), std::string::npos) << typed.err;
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dialogue)) left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"line"}) << "a temporary file was left";
}

// The text breaks off with a read error (a connection reset) after a sentence was spoken.
TEST_F(OutputsKept, AReadErrorMidwayKeepsTheSpeechSoFar) {
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    const Descriptor listening(listener);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    const Descriptor client(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    ASSERT_EQ(connect(client.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    std::optional<Descriptor> server(std::in_place, accept4(listener, nullptr, nullptr, SOCK_CLOEXEC));

    RunOptions options = Options({"-q", "-w", Path("speech.wav").string(), "-f", "-"});
    options.inputFd = client.get();
    RunningProgram mowa(options);
    const std::string sentence = "Kot pije mleko.\n";
    ASSERT_EQ(write(server->get(), sentence.data(), sentence.size()), static_cast<ssize_t>(sentence.size()));
    // The WAV file is made at the first audio of the sentence.
    Eventually([this] { return fs::exists(Path("speech.wav")); });
    // Closing with unread data resets the connection.
    const linger reset{1, 0};
    ASSERT_EQ(setsockopt(server->get(), SOL_SOCKET, SO_LINGER, &reset, sizeof reset), 0);
    server.reset();
    const std::optional<ProcessResult> run = mowa.WaitFor(std::chrono::seconds(30));
    ASSERT_TRUE(run);
    EXPECT_EQ(run->status, 4);
    EXPECT_EQ(run->err, "mowa: cannot read standard input: Connection reset by peer\n");
    const std::string wav = ReadFile(Path("speech.wav"));
    ExpectCompleteWav(wav);
    EXPECT_GT(wav.size(), 44u) << "the speech before the error is kept";
}

// A WAV stream reaches its reader as soon as the engine has made it, not when the next sentence
// or the end of the text pushes it out.
TEST_F(OutputsKept, AStreamGoesOutWhileTheNextSentenceIsAwaited) {
    const ProcessResult whole = Run({"-q", "-w", Path("whole.wav").string(), "Kot pije."});
    ASSERT_EQ(whole.status, 0) << whole.err;
    const std::size_t spoken = ReadFile(Path("whole.wav")).size();

    int text[2];
    int speech[2];
    ASSERT_EQ(pipe2(text, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(speech, O_CLOEXEC), 0);
    const Descriptor textRead(text[0]), textWrite(text[1]), speechRead(speech[0]);
    std::optional<Descriptor> speechWrite(std::in_place, speech[1]);
    RunOptions options = Options({"-q", "-w", "-", "-f", "-"});
    options.inputFd = textRead.get();
    options.outputFd = speechWrite->get();
    RunningProgram mowa(options);
    speechWrite.reset();
    const std::string sentence = "Kot pije.\n";
    ASSERT_EQ(write(textWrite.get(), sentence.data(), sentence.size()), static_cast<ssize_t>(sentence.size()));

    // The text stays open: only the flush can bring the sentence's audio out.
    std::string received;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (received.size() < spoken && std::chrono::steady_clock::now() < deadline) {
        pollfd readable{speechRead.get(), POLLIN, 0};
        if (poll(&readable, 1, 100) != 1) continue;
        char buffer[65536];
        const ssize_t got = read(speechRead.get(), buffer, sizeof buffer);
        if (got <= 0) break;
        received.append(buffer, static_cast<std::size_t>(got));
    }
    EXPECT_EQ(received.size(), spoken) << "the first sentence's audio waited in a buffer";
}

// The dialogue takes its one line and leaves the rest of standard input to the next program,
// whether it can seek or not, and waits for a line that has not come yet.
TEST_F(OutputsKept, TheDialogueConsumesExactlyItsLine) {
    const std::string lines = "Kot pije.\nPies je.\n";
    WriteFile(Path("lines"), lines);
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    const Descriptor pipeRead(ends[0]);
    {
        const Descriptor pipeWrite(ends[1]);
        ASSERT_EQ(write(pipeWrite.get(), lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
    }
    const Descriptor file(open(Path("lines").c_str(), O_RDONLY | O_CLOEXEC));
    for (const int input : {file.get(), pipeRead.get()}) {
        std::vector<std::string> listings;
        for (int run = 0; run < 2; ++run) {
            RunOptions options = Options({});
            options.inputFd = input;
            const ProcessResult result = RunProgram(options);
            EXPECT_EQ(result.status, 0) << result.err;
            listings.push_back(result.out);
        }
        EXPECT_NE(listings[0].find("WORDS: "), std::string::npos);
        EXPECT_NE(listings[1].find("\np 60 0 "), std::string::npos) << "the second line was read by the first run";
        EXPECT_EQ(listings[1].find("\nk 60 0 "), std::string::npos);
    }
}

TEST_F(OutputsKept, TheDialogueWaitsOnANonBlockingStandardInput) {
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC | O_NONBLOCK), 0);
    const Descriptor pipeRead(ends[0]), pipeWrite(ends[1]);
    RunOptions options = Options({});
    options.inputFd = pipeRead.get();
    RunningProgram mowa(options);
    // Not yet: the dialogue must wait rather than fail at once.
    EXPECT_FALSE(mowa.WaitFor(std::chrono::milliseconds(300)));
    const std::string line = "Kot pije.\n";
    ASSERT_EQ(write(pipeWrite.get(), line.data(), line.size()), static_cast<ssize_t>(line.size()));
    const std::optional<ProcessResult> run = mowa.WaitFor(std::chrono::seconds(30));
    ASSERT_TRUE(run);
    EXPECT_EQ(run->status, 0) << run->err;
    EXPECT_NE(run->out.find("WORDS: "), std::string::npos);
}

// A library that is there but cannot be loaded is no package to install.
TEST_F(OutputsKept, TheSoundLibraryAdviceOnlyWhenItIsMissing) {
    const fs::path libraries = Path("lib");
    fs::create_directory(libraries);
    WriteFile(libraries / "libasound.so.2", "not a library");
    RunOptions options = Options({"-q", "Kot."});
    options.set["MBRPLAY_DEVICE"] = "default";
    options.set["LD_LIBRARY_PATH"] = libraries.string();
    const ProcessResult run = RunProgram(options);
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.err.find("cannot open sound device \"default\""), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("install the Debian package libasound2"), std::string::npos) << run.err;
}

}  // namespace
