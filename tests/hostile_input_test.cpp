#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "tests/support/polish_text.h"
#include "platform/codepage.h"
#include "tests/support/process_runner.h"
#include "tests/support/program_output.h"

// The whole program fed with what a careless or hostile user could type, and run where its
// voice, engine, sound device or phoneme file is missing. Under the sanitizer build this runs
// the sanitized program, whose reports land on stderr, which every test here checks.
namespace {

namespace fs = std::filesystem;

const std::string kStart = kBanner + kPrompt + "NUMBERS\n";
const std::string kWriteFinished = "WRITE FINISHED\n";
const std::string kCutWarning = "mowa: the line is longer than 3999 bytes; only its first 3999 are used\n";

bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string Tail(const std::string& text) { return text.substr(text.size() - std::min<size_t>(300, text.size())); }

int LineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// Exactly one line that a terminal shows as it is: no carriage return, escape or other control byte.
bool IsOneVisibleLine(const std::string& text) {
    return EndsWith(text, "\n") && std::none_of(text.begin(), text.end() - 1, [](char c) {
               const auto byte = static_cast<unsigned char>(c);
               return byte < 0x20 || byte == 0x7F;
           });
}

std::string Cp852(const std::string& utf8) { return Utf8ToCp852(utf8, '?').value(); }

class HostileInput : public ::testing::Test {
protected:
    // One run in the test's directory, spoken into a WAV file there unless the options name a
    // sound device. What an earlier run of the test wrote is gone first, so that it cannot stand
    // in for this one's.
    ProcessResult Run(const std::string& input, RunOptions options = {}) {
        fs::remove(Wav());
        if (fs::is_regular_file(PhonemeFilePath())) fs::remove(PhonemeFilePath());
        options.input = input;
        options.workDir = dir.path();
        options.set.emplace("LC_ALL", "C");
        if (!options.set.count("MBRPLAY_DEVICE")) options.set.emplace("MBRPLAY_WAV", Wav().string());
        return RunProgram(options);
    }

    // Banner to "WRITE FINISHED", the phoneme file opened by its silence, and speech in the WAV file.
    void ExpectFullRun(const ProcessResult& run) const {
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(StartsWith(run.out, kStart)) << run.out.substr(0, 300);
        EXPECT_TRUE(EndsWith(run.out, kWriteFinished)) << Tail(run.out);
        EXPECT_TRUE(StartsWith(PhonemeFile(), "_ 50\n"));
        EXPECT_TRUE(Spoke());
    }

    fs::path Wav() const { return dir.path() / "speech.wav"; }
    fs::path PhonemeFilePath() const { return dir.path() / "fonik.pho"; }
    std::string PhonemeFile() const { return ReadFile(PhonemeFilePath()); }
    bool Spoke() const { return fs::exists(Wav()) && fs::file_size(Wav()) > 44; }

    TempDir dir;
};

TEST_F(HostileInput, ALineIsTakenWholeUpTo3999BytesAndCutWithOneWarningBeyond) {
    const std::string line = PolishText(3999);
    const ProcessResult exact = Run(line + "\n");
    ExpectFullRun(exact);
    EXPECT_EQ(exact.err, "");
    const std::string exactPho = PhonemeFile();

    for (const std::string& rest : {std::string("x\n"), PolishText(2000) + "\n", PolishText(30000)}) {
        SCOPED_TRACE(rest.size());
        const ProcessResult cut = Run(line + rest);
        ExpectFullRun(cut);
        EXPECT_EQ(cut.err, kCutWarning);
        EXPECT_EQ(cut.out, exact.out);
        EXPECT_EQ(PhonemeFile(), exactPho);
    }
}

TEST_F(HostileInput, ALineOf3999DigitsIsSpokenWordForWord) {
    std::string digits;
    while (digits.size() < 3999) digits += "0123456789";
    digits.resize(3999);
    const ProcessResult run = Run(digits + "\n");
    ExpectFullRun(run);
    EXPECT_EQ(run.err, "");
    // The shortest digit word, "zero", still gives four phones.
    EXPECT_GT(LineCount(PhonemeFile()), 4 * 3999);
}

TEST_F(HostileInput, EquivalentFormsOfALineGiveTheSameListingAndPhonemeFile) {
    struct Case {
        const char* name;
        std::string input;
        std::string sameAs;
    };
    const Case cases[] = {
        {"a NUL byte ends the line", std::string("Kot pije\0 mleko.\n", 17), "Kot pije\n"},
        {"NUL bytes at once: an empty line", std::string("\0\0Kot.\n", 7), "\n"},
        {"a carriage return is part of the line end", "Kot pije.\r\n", "Kot pije.\n"},
        {"the end of input ends the line", "Kot pije.", "Kot pije.\n"},
        {"UTF-8 is read as code page 852", u8"Gęś i wąż, źrebię! Żółw?\n", Cp852(u8"Gęś i wąż, źrebię! Żółw?\n")},
        {"a character 852 lacks is a space", u8"Kot€pije.\n", Cp852(u8"Kot pije.\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessResult expected = Run(c.sameAs);
        const std::string expectedPho = PhonemeFile();
        const ProcessResult run = Run(c.input);
        ExpectFullRun(run);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, expected.out);
        EXPECT_EQ(PhonemeFile(), expectedPho);
    }
}

// Any bytes but the two that end a line, in a fixed random order, at and past the line limit.
TEST_F(HostileInput, BinaryGarbageIsListedWrittenAndSpoken) {
    std::string alphabet;
    for (int byte = 1; byte < 256; ++byte) {
        if (byte != '\n') alphabet += static_cast<char>(byte);
    }
    std::mt19937 random(852);
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    for (const size_t size : {size_t{1}, size_t{255}, size_t{3999}, size_t{9000}}) {
        SCOPED_TRACE(size);
        std::string garbage;
        while (garbage.size() < size) garbage += alphabet[pick(random)];
        const ProcessResult run = Run(garbage);
        ExpectFullRun(run);
        // 852's sharp s is read as ss, so a line of 3999 bytes may be longer once mended.
        EXPECT_EQ(run.err, TypedTextToCp852(garbage).bytes.size() > 3999 ? kCutWarning : "");
    }
}

TEST_F(HostileInput, AMissingVoiceOrEngineEndsAfterTheBannerNamesItsPackageAndTouchesNothing) {
    const TempDir empty;
    const struct {
        const char* name;
        const char* setting;
        const char* advice;  // the engine's package ends the line, or the voice's would pass for it
    } cases[] = {
        {"no voice", "MBRPLAY_VOICE_PATH", "install the Debian package mbrola-pl1"},
        {"no engine", "PATH", "install the Debian package mbrola\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunOptions options;
        options.set[c.setting] = empty.path().string();
        const ProcessResult run = Run("Kot pije.\n", options);
        EXPECT_EQ(run.status, 255);
        EXPECT_TRUE(StartsWith(run.out, kBanner + "Blad Mbrplay: ")) << run.out;
        EXPECT_EQ(LineCount(run.out), 4) << run.out;
        EXPECT_NE(run.out.find(c.advice), std::string::npos) << run.out;
        EXPECT_EQ(run.err, "");
        EXPECT_FALSE(fs::exists(PhonemeFilePath()));
        EXPECT_FALSE(fs::exists(Wav()));
    }
}

TEST_F(HostileInput, AMissingSoundDeviceIsOneLineAfterTheWholeListing) {
    RunOptions options;
    options.set["MBRPLAY_DEVICE"] = "nonexistent-device";
    const ProcessResult run = Run("Kot pije.\n", options);
    EXPECT_EQ(run.status, 3);
    EXPECT_TRUE(EndsWith(run.out, kWriteFinished)) << run.out;
    EXPECT_TRUE(StartsWith(run.err, "cannot speak: ")) << run.err;
    EXPECT_TRUE(IsOneVisibleLine(run.err)) << run.err;
    EXPECT_NE(run.err.find("nonexistent-device"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("ALSA lib"), std::string::npos) << run.err;
}

TEST_F(HostileInput, APhonemeFileThatCannotBeWrittenIsOneLineAndNothingIsSpoken) {
    fs::create_directory(PhonemeFilePath());
    const ProcessResult run = Run("Kot pije.\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err,
              "mowa: cannot write fonik.pho: Is a directory; run mowa in a directory where fonik.pho can be written\n");
    EXPECT_TRUE(StartsWith(run.out, kStart)) << run.out;
    EXPECT_EQ(run.out.find("WRITE FINISHED"), std::string::npos) << run.out;
    EXPECT_FALSE(fs::exists(Wav()));
}

// Each file in tests/crash-vectors is the standard input of one run that once misbehaved or
// sits on an edge; each must run to the end and be spoken.
const fs::path kCrashVectorDir = fs::path(MOWA_SOURCE_DIR) / "tests" / "crash-vectors";

std::vector<std::string> CrashVectors() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(kCrashVectorDir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class CrashVector : public HostileInput, public ::testing::WithParamInterface<std::string> {};

TEST_P(CrashVector, RunsToTheEndAndIsSpoken) {
    const ProcessResult run = Run(ReadFile(kCrashVectorDir / GetParam()));
    ExpectFullRun(run);
    EXPECT_TRUE(run.err.empty() || run.err == kCutWarning) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Files, CrashVector, ::testing::ValuesIn(CrashVectors()), [](const auto& info) {
    std::string name = info.param;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
});

}  // namespace
