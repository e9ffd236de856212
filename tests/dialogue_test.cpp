#include <sys/stat.h>
#include <unistr.h>

#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "console/dialogue.h"
#include "tests/support/au_bytes.h"
#include "tests/support/console_capture.h"
#include "tests/support/polish_text.h"
#include "tests/support/process_runner.h"
#include "tests/support/program_output.h"
#include "tests/support/wav_file.h"

namespace {

namespace fs = std::filesystem;

class Dialogue : public ::testing::Test {
protected:
    ProcessResult Run(const std::string& input, RunOptions options = {}) {
        options.input = input;
        options.workDir = dir.path();
        if (!options.set.count("MBRPLAY_DEVICE")) options.set["MBRPLAY_DEVICE"] = "null";
        return RunProgram(options);
    }
    TempDir dir;
};

// The first field of every line of a phoneme file.
std::vector<std::string> PhonemeSymbols(const std::string& pho) {
    std::istringstream lines(pho);
    std::vector<std::string> symbols;
    for (std::string line; std::getline(lines, line);) symbols.push_back(line.substr(0, line.find(' ')));
    return symbols;
}

TEST_F(Dialogue, GreetsPromptsAndExpandsDigits) {
    const ProcessResult run = Run("Kot 0.\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind(kBanner + kPrompt + "NUMBERS\n", 0), 0u) << run.out;
    const std::vector<std::string> symbols = PhonemeSymbols(ReadFile(dir.path() / "fonik.pho"));
    const std::vector<std::string> zero = {"z", "e", "r", "o"};
    EXPECT_NE(std::search(symbols.begin(), symbols.end(), zero.begin(), zero.end()), symbols.end())
        << "the digit is not spoken as its word";
}

TEST_F(Dialogue, SpeaksTheWholeFileIntoAWav) {
    RunOptions options;
    options.set["MBRPLAY_WAV"] = (dir.path() / "out.wav").string();
    const ProcessResult run = Run("Kot pije.\n", options);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string wav = ReadFile(dir.path() / "out.wav");
    ASSERT_GE(wav.size(), 44u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(LittleEndian(wav, 22, 2), 1u) << "channels";
    EXPECT_EQ(LittleEndian(wav, 24, 4), 16000u) << "sample rate";
    EXPECT_EQ(LittleEndian(wav, 34, 2), 16u) << "bits per sample";
    const double spokenMs = LittleEndian(wav, 40, 4) / 2 / 16.0;
    const int askedMs = PhonemeFileMilliseconds(ReadFile(dir.path() / "fonik.pho"));
    EXPECT_EQ(askedMs, 50 + 60 + 70 + 60 + 60 + 70 + 80 + 70 + 50 + 50);
    EXPECT_NEAR(spokenMs, askedMs, askedMs * 0.1);
}

TEST_F(Dialogue, ALongLineIsSpokenIntoTheWavTheEngineWritesForItsPhonemeFile) {
    RunOptions options;
    options.set["MBRPLAY_WAV"] = (dir.path() / "out.wav").string();
    const ProcessResult run = Run(PolishText(3999) + "\n", options);
    ASSERT_EQ(run.status, 0) << run.err;

    RunOptions engine;
    engine.workDir = dir.path();
    engine.program = "/usr/bin/mbrola";
    engine.args = {"-e", "/usr/share/mbrola/pl1/pl1", "fonik.pho", "engine.wav"};
    const ProcessResult reference = RunProgram(engine);
    ASSERT_EQ(reference.status, 0) << reference.err;

    const std::string spoken = ReadFile(dir.path() / "out.wav");
    const std::string expected = ReadFile(dir.path() / "engine.wav");
    EXPECT_GT(spoken.size(), 44u + 2 * 16000 * 60) << "minutes of speech";
    EXPECT_TRUE(spoken == expected) << spoken.size() << " bytes, the engine's " << expected.size();
}

TEST_F(Dialogue, SpeaksAWavIntoAFifoAsAStream) {
    ASSERT_EQ(mkfifo((dir.path() / "speech.fifo").c_str(), 0600), 0);
    RunOptions reader;
    reader.workDir = dir.path();
    reader.program = "/bin/sh";
    reader.args = {"-c", "exec cat speech.fifo > streamed.wav"};
    RunningProgram cat(reader);
    RunOptions options;
    options.set["MBRPLAY_WAV"] = (dir.path() / "speech.fifo").string();
    const ProcessResult run = Run("Kot pije.\n", options);
    EXPECT_EQ(cat.Wait().status, 0);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string wav = ReadFile(dir.path() / "streamed.wav");
    ASSERT_GE(wav.size(), 44u);
    EXPECT_EQ(LittleEndian(wav, 4, 4), 0x7FFFF024u) << "RIFF size";
    EXPECT_EQ(LittleEndian(wav, 40, 4), 0x7FFFF000u) << "data size";
    const int askedMs = PhonemeFileMilliseconds(ReadFile(dir.path() / "fonik.pho"));
    EXPECT_NEAR((wav.size() - 44) / 2 / 16.0, askedMs, askedMs * 0.1);
}

// An engine that says it succeeded but gives nothing a sound card or WAV file can play.
TEST_F(Dialogue, SpeechWithoutUsableSoundEndsWithStatusThree) {
    struct Case {
        std::string stream;
        const char* error;
    };
    const Case cases[] = {
        {AuStream(16000, {}), "cannot speak: the engine produced no sound\n"},
        {AuStream(4294967295u, std::vector<std::int16_t>(100, 1)),
         "cannot speak: the engine sent a sample rate of 4294967295 Hz\n"},
    };
    const fs::path bin = dir.path() / "bin";
    fs::create_directories(bin);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        WriteExecutable(bin / "mbrola", "#!/bin/sh\n" + PrintfCommand(c.stream) + "\n");
        for (const bool toWav : {false, true}) {
            RunOptions options;
            options.set["PATH"] = bin.string() + ":/usr/bin:/bin";
            if (toWav) options.set["MBRPLAY_WAV"] = (dir.path() / "speech.wav").string();
            const ProcessResult run = Run("Kot pije.\n", options);
            EXPECT_EQ(run.status, 3);
            EXPECT_EQ(run.err, c.error);
            EXPECT_FALSE(fs::exists(dir.path() / "speech.wav"));
        }
    }
}

// Each failure names what is at fault, in one line that keeps its reason however long the
// names in it are.
TEST_F(Dialogue, FailuresNameWhatIsAtFaultAndKeepTheirReason) {
    const std::string polish = "\xC5\xBC\xC3\xB3\xC5\x82w";  // UTF-8, as a user's directory would be named
    std::string longDirectory = (dir.path() / "").string();
    while (longDirectory.size() < 300) longDirectory += polish + polish + polish + "/";
    const fs::path corruptVoices = dir.path() / "voices";
    fs::create_directories(corruptVoices);
    WriteFile(corruptVoices / "pl1", "this is not a voice database");
    struct Case {
        const char* name;
        std::map<std::string, std::string> settings;
        int status;
        std::string start;  // of the one line on standard error, or with a status of 255 on standard output
        std::string end;
    };
    const Case cases[] = {
        {"a WAV file in a long missing directory", {{"MBRPLAY_WAV", longDirectory + "/x.wav"}}, 3,
         "cannot speak: cannot write WAV file \"" + dir.path().string(), "/x.wav\": No such file or directory\n"},
        {"a long voice path", {{"MBRPLAY_VOICE_PATH", longDirectory}}, 255,
         "Blad Mbrplay: voice \"pl1\" not found in " + dir.path().string(),
         "/pl1; install the Debian package mbrola-pl1 or correct MBRPLAY_VOICE_PATH\n"},
        {"a corrupt voice", {{"MBRPLAY_VOICE_PATH", corruptVoices.string()}}, 3,
         "cannot speak: the speech engine /usr/bin/mbrola could not load the voice \"" + (corruptVoices / "pl1").string() +
             "\" (exit status ",
         "): Binary number format error\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunOptions options;
        options.set.insert(c.settings.begin(), c.settings.end());
        options.set["PATH"] = "/usr/bin:/bin";
        const ProcessResult run = Run("Kot pije.\n", options);
        EXPECT_EQ(run.status, c.status) << run.err;
        const std::string line = c.status == 255 ? run.out.substr(run.out.find("Blad")) : run.err;
        EXPECT_EQ(line.rfind(c.start, 0), 0u) << line;
        ASSERT_GE(line.size(), c.end.size());
        EXPECT_EQ(line.substr(line.size() - c.end.size()), c.end) << line;
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
        EXPECT_EQ(line.find(" more"), std::string::npos) << line;
        EXPECT_EQ(line.find("fonik.pho"), std::string::npos) << line;
        EXPECT_EQ(u8_check(reinterpret_cast<const std::uint8_t*>(line.data()), line.size()), nullptr) << line;
    }
}

TEST_F(Dialogue, WarnsWhenTheLineIsCut) {
    const ProcessResult longLine = Run(std::string(5000, 'a') + "\n");
    EXPECT_EQ(longLine.status, 0) << longLine.err;
    EXPECT_NE(longLine.err.find("3999"), std::string::npos) << longLine.err;

    const ProcessResult exact = Run(std::string(3999, 'a') + "\n");
    EXPECT_EQ(exact.status, 0) << exact.err;
    EXPECT_EQ(exact.err, "");
}

// Text piped into the dialogue is never lost without a word: more after the spoken line says,
// once, how to speak it all; the output stays the dialogue's.
TEST_F(Dialogue, SaysHowToSpeakAWholeTextWhenMoreFollowsItsLine) {
    const ProcessResult one = Run("Kot pije.\n");
    const ProcessResult more = Run("Kot pije.\nPies je.\nKoniec.\n");
    EXPECT_EQ(one.err, "");
    EXPECT_EQ(more.err, "mowa: only the first line is spoken; to speak a whole text, use mowa -f - (or mowa -f FILE)\n");
    EXPECT_EQ(more.out, one.out);
    EXPECT_EQ(more.status, 0);
}

// On a terminal the line is edited as it is typed: an arrow key moves the cursor and puts no
// escape sequence into the sentence, and the line is kept in the history.
TEST_F(Dialogue, OnATerminalTheLineIsEditedAsItIsTyped) {
    int master = -1;
    int slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) GTEST_SKIP() << "no pseudo-terminal can be opened here";
    const Descriptor terminal(master);
    RunOptions options;
    options.workDir = dir.path();
    options.set = {{"MBRPLAY_DEVICE", "null"}, {"HOME", dir.path().string()}, {"TERM", "dumb"}};
    options.unset = {"XDG_STATE_HOME"};
    options.inputFd = slave;
    options.outputFd = slave;
    RunningProgram mowa(options);
    close(slave);
    // "Kt", the left arrow, "o", Enter: "Kot".
    const std::string typed = "Kt\x1b[Do\r";
    ASSERT_EQ(write(master, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    for (char buffer[4096]; read(master, buffer, sizeof buffer) > 0;) {
    }
    EXPECT_EQ(mowa.Wait().status, 0);
    const std::vector<std::string> symbols = PhonemeSymbols(ReadFile(dir.path() / "fonik.pho"));
    EXPECT_EQ(symbols, (std::vector<std::string>{"_", "k", "o", "t", "_"}));
    EXPECT_NE(ReadFile(dir.path() / ".local/state/mowa/history").find("Kot"), std::string::npos);
}

TEST_F(Dialogue, EmptyInputIsAnEmptySentence) {
    for (const std::string input : {"", "\n"}) {
        const ProcessResult run = Run(input);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out.rfind(kBanner + kPrompt + "NUMBERS\n", 0), 0u) << run.out;
    }
}

// The test program has no application object, so the framework cannot start.
TEST(DialogueStart, EndsWithStatusOneWhenTheFrameworkCannotStart) {
    std::istringstream in("Kot pije.\n");
    const ConsoleCapture console;
    const int status = RunDialogue(in, "");
    EXPECT_EQ(console.Text(), "Fatal Error: MFC initialization failed\n");
    EXPECT_EQ(status, 1);
}

}  // namespace
