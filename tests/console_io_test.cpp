#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/codepage.h"
#include "tests/support/process_runner.h"

// The whole program at its console: what the typed line may hold, and what happens when the
// standard streams themselves fail.
namespace {

namespace fs = std::filesystem;

const std::string kNotUtf8 = "mowa: the line is not valid UTF-8; read as code page 852\n";

std::string Cp852(const std::string& utf8) { return Utf8ToCp852(utf8, '?').value(); }

bool HasControlByte(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\n') || byte == 0x7F;
    });
}

class ConsoleRun : public ::testing::Test {
protected:
    // One run in the test's directory on a terminal of the given locale, spoken to no device.
    ProcessResult Run(const std::string& input, const std::string& locale) {
        if (fs::is_regular_file(PhonemeFile())) fs::remove(PhonemeFile());
        RunOptions options;
        options.input = input;
        options.workDir = dir.path();
        options.set["LC_ALL"] = locale;
        options.set["MBRPLAY_DEVICE"] = "null";
        return RunProgram(options);
    }
    fs::path PhonemeFile() const { return dir.path() / "fonik.pho"; }

    TempDir dir;
};

// Each line must list, write and speak exactly as its plain form does.
TEST_F(ConsoleRun, TypedLinesAreMendedBeforeTheSentence) {
    struct Case {
        const char* name;
        std::string input;
        std::string sameAs;
        const char* locale;
    };
    const Case cases[] = {
        {"terminal escapes and controls", "Kot\x1B]0;x\x07pije\x1B[2J\x7Fmleko\x01.\n", "Kot ]0;x pije [2J mleko .\n", "C"},
        {"controls in UTF-8", u8"Gęś\x1B[31mi\x08wąż\n", u8"Gęś [31mi wąż\n", "C.UTF-8"},
        {"decomposed letters", u8"Z\u0307o\u0301łw z\u0307o\u0301łc\u0301 ge\u0328s\u0301\n", u8"Żółw żółć gęś\n",
         "C.UTF-8"},
        {"decomposed letters on another terminal", u8"z\u0307o\u0301łc\u0301\n", Cp852(u8"żółć\n"), "C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessResult expected = Run(c.sameAs, c.locale);
        const std::string expectedPho = ReadFile(PhonemeFile());
        const ProcessResult run = Run(c.input, c.locale);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, expected.out);
        EXPECT_FALSE(HasControlByte(run.out));
        EXPECT_EQ(ReadFile(PhonemeFile()), expectedPho);
        EXPECT_FALSE(HasControlByte(ReadFile(PhonemeFile())));
    }
}

TEST_F(ConsoleRun, ALineThatIsNotUtf8OnAUtf8TerminalIsReadAs852WithAWarning) {
    const std::string stray = u8"gęś \xFF\n";
    const ProcessResult utf8 = Run(stray, "C.UTF-8");
    EXPECT_EQ(utf8.status, 0) << utf8.err;
    EXPECT_EQ(utf8.err, kNotUtf8);
    const std::string pho = ReadFile(PhonemeFile());

    // Another terminal expects 852 bytes: the same reading, without a word.
    const ProcessResult other = Run(stray, "C");
    EXPECT_EQ(other.status, 0) << other.err;
    EXPECT_EQ(other.err, "");
    EXPECT_EQ(ReadFile(PhonemeFile()), pho);

    const ProcessResult valid = Run(u8"gęś\n", "C.UTF-8");
    EXPECT_EQ(valid.err, "");
    EXPECT_NE(ReadFile(PhonemeFile()), pho);
}

}  // namespace
