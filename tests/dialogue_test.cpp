#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "console/dialogue.h"
#include "tests/support/au_bytes.h"
#include "tests/support/console_capture.h"
#include "tests/support/polish_text.h"
#include "tests/support/process_runner.h"

namespace {

namespace fs = std::filesystem;

const std::string kBanner =
    "+------------------------------------------+\n"
    "|                   WITAM                  |\n"
    "+------------------------------------------+\n";
const std::string kPrompt = "Wpisz zdanie:: \n";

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

// Reads a little-endian field of a WAV header.
uint32_t LittleEndian(const std::string& bytes, size_t at, size_t size) {
    uint32_t value = 0;
    for (size_t i = 0; i < size; ++i) value |= uint32_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

// The milliseconds a phoneme file asks for: every line's second field.
int PhonemeFileMilliseconds(const std::string& pho) {
    std::istringstream lines(pho);
    int total = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string symbol;
        int duration = 0;
        if (fields >> symbol >> duration) total += duration;
    }
    return total;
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
        WriteFile(bin / "mbrola", "#!/bin/sh\n" + PrintfCommand(c.stream) + "\n");
        fs::permissions(bin / "mbrola", fs::perms::owner_all);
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

TEST_F(Dialogue, WarnsWhenTheLineIsCut) {
    const ProcessResult longLine = Run(std::string(5000, 'a') + "\n");
    EXPECT_EQ(longLine.status, 0) << longLine.err;
    EXPECT_NE(longLine.err.find("3999"), std::string::npos) << longLine.err;

    const ProcessResult exact = Run(std::string(3999, 'a') + "\n");
    EXPECT_EQ(exact.status, 0) << exact.err;
    EXPECT_EQ(exact.err, "");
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
