#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "tests/support/polish_text.h"
#include "tests/support/process_runner.h"
#include "tests/support/program_output.h"

// The whole program at its console: what the typed line may hold, and what happens when the
// standard streams themselves fail.
namespace {

namespace fs = std::filesystem;

const std::string kStart = kBanner + kPrompt;
const std::string kNotUtf8 = "mowa: the line is not valid UTF-8; read as code page 852\n";
const std::string kCutWarning = "mowa: the line is longer than 3999 bytes; only its first 3999 are used\n";

std::string Cp852(const std::string& utf8) { return Utf8ToCp852(utf8, '?').value(); }

bool HasControlByte(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\n') || byte == 0x7F;
    });
}

class ConsoleRun : public ::testing::Test {
protected:
    // One run in the test's directory on a terminal of the given locale, spoken into a WAV file
    // there. What an earlier run wrote is gone first.
    ProcessResult Run(const std::string& input, const std::string& locale, RunOptions options = {}) {
        fs::remove(Wav());
        if (fs::is_regular_file(PhonemeFile())) fs::remove(PhonemeFile());
        options.input = input;
        options.workDir = dir.path();
        options.set["LC_ALL"] = locale;
        options.set["MBRPLAY_WAV"] = Wav().string();
        return RunProgram(options);
    }
    fs::path PhonemeFile() const { return dir.path() / "fonik.pho"; }
    fs::path Wav() const { return dir.path() / "speech.wav"; }
    bool Spoke() const { return fs::exists(Wav()) && fs::file_size(Wav()) > 44; }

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

// The listing is lost, but the sentence is still written and spoken, and the status says so.
TEST_F(ConsoleRun, AStandardOutputThatCannotBeWrittenIsOneLineAndStatusFour) {
    const ProcessResult normal = Run("Kot pije.\n", "C");
    ASSERT_EQ(normal.status, 0) << normal.err;
    const std::string pho = ReadFile(PhonemeFile());

    struct Case {
        const char* name;
        std::string outputPath;
        std::vector<int> closed;
        const char* reason;
    };
    const Case cases[] = {
        {"a full device", "/dev/full", {}, "No space left on device"},
        {"closed", "", {1}, "Bad file descriptor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunOptions options;
        options.outputPath = c.outputPath;
        options.closed = c.closed;
        const ProcessResult run = Run("Kot pije.\n", "C", options);
        EXPECT_EQ(run.status, 4);
        EXPECT_EQ(run.err, std::string("mowa: cannot write to standard output: ") + c.reason + "\n");
        // Nothing the program opens takes the place of a closed standard output.
        EXPECT_EQ(ReadFile(PhonemeFile()), pho);
        EXPECT_TRUE(Spoke());
    }
}

TEST_F(ConsoleRun, AStandardInputThatCannotBeReadIsOneLineAndStatusFour) {
    struct Case {
        const char* name;
        std::string inputPath;
        std::vector<int> closed;
        const char* reason;
    };
    const Case cases[] = {
        {"a directory", dir.path().string(), {}, "Is a directory"},
        {"closed", "", {0}, "Bad file descriptor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunOptions options;
        options.inputPath = c.inputPath;
        options.closed = c.closed;
        const ProcessResult run = Run("Kot pije.\n", "C", options);
        EXPECT_EQ(run.status, 4);
        EXPECT_EQ(run.err, std::string("mowa: cannot read the sentence from standard input: ") + c.reason + "\n");
        EXPECT_EQ(run.out, kStart);
        EXPECT_FALSE(fs::exists(PhonemeFile()));
        EXPECT_FALSE(Spoke());
    }
}

// Without standard error the warnings go nowhere, and into no file the program writes.
TEST_F(ConsoleRun, AClosedStandardErrorTakesNothingElse) {
    const std::string line = std::string(4500, 'a') + "\n";
    const ProcessResult normal = Run(line, "C");
    ASSERT_EQ(normal.err, kCutWarning);
    const std::string pho = ReadFile(PhonemeFile());

    RunOptions options;
    options.closed = {2};
    const ProcessResult run = Run(line, "C", options);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, normal.out);
    EXPECT_EQ(ReadFile(PhonemeFile()), pho);
    EXPECT_TRUE(Spoke());
}

// With both outputs in one file, each message stands where it happened: the prompt before the
// line's warning, the listing before an error that follows it.
TEST_F(ConsoleRun, MessagesKeepTheirPlaceAmongTheListing) {
    RunOptions options;
    options.errorIntoOutput = true;
    const ProcessResult warned = Run(std::string(4500, 'a') + "\n", "C", options);
    EXPECT_EQ(warned.status, 0);
    EXPECT_EQ(warned.out.rfind(kStart + kCutWarning + "NUMBERS\n", 0), 0u) << warned.out.substr(0, 400);

    const ProcessResult listed = Run("Kot pije.\n", "C");
    fs::remove(PhonemeFile());
    fs::create_directory(PhonemeFile());
    const ProcessResult failed = Run("Kot pije.\n", "C", options);
    EXPECT_EQ(failed.status, 2);
    const std::string listing = listed.out.substr(0, listed.out.rfind("WRITE FINISHED\n"));
    EXPECT_EQ(failed.out.rfind(listing + "mowa: cannot write fonik.pho", 0), 0u) << failed.out;
    EXPECT_EQ(std::count(failed.out.begin() + listing.size(), failed.out.end(), '\n'), 1);
}

bool IsOneLine(const std::string& text) {
    return !text.empty() && text.back() == '\n' && std::count(text.begin(), text.end(), '\n') == 1;
}

// The address space is cut in fine steps, from where the loader can no longer map the program to
// where the run succeeds, so memory runs out at one place of the run after another: in the
// dialogue and in the command line's text mode. Each run ends with a status of the README's table
// and one line saying why, never with a crash.
TEST_F(ConsoleRun, RunningOutOfMemoryIsOneLineNeverACrash) {
#ifdef MOWA_SANITIZED
    GTEST_SKIP() << "the sanitizers reserve more address space than any limit here";
#endif
    // Failures before the program runs: the kernel that cannot map the program at all (it ends
    // the process by SIGSEGV before the loader has run at any limit tried), the loader, or the
    // C++ runtime that cannot even make the exception it would throw while starting up.
    bool loaderRan = false;
    const auto beforeTheProgram = [&loaderRan](const ProcessResult& run) {
        const bool loader = run.status == 127 && (run.err.find("loading shared libraries") != std::string::npos ||
                                                  run.err.find("TLS") != std::string::npos);
        loaderRan = loaderRan || loader;
        return loader || (run.status == 139 && run.err.empty() && run.out.empty() && !loaderRan) ||
               (run.status == 134 && run.err == "terminate called without an active exception\n");
    };
    const std::string text = PolishText(400);
    const struct {
        const char* name;
        std::string input;
        std::vector<std::string> args;
    } modes[] = {
        {"the dialogue", text + "\n", {}},
        {"the command line", "", {"-q", text}},
    };
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.name);
        loaderRan = false;
        RunOptions options;
        options.program = "/usr/bin/prlimit";
        const auto runWithin = [&](long bytes) {
            options.args = {"--as=" + std::to_string(bytes), fs::absolute(MOWA_BINARY).string()};
            options.args.insert(options.args.end(), mode.args.begin(), mode.args.end());
            return Run(mode.input, "C", options);
        };

        constexpr long kCoarseStep = 256 * 1024;
        constexpr long kFineStep = 4 * 1024;
        constexpr long kMost = 256 * 1024 * 1024;
        long limit = 2 * 1024 * 1024;
        while (limit < kMost && beforeTheProgram(runWithin(limit))) limit += kCoarseStep;
        int outOfMemory = 0;
        ProcessResult run;
        for (limit -= kCoarseStep; limit < kMost; limit += kFineStep) {
            run = runWithin(limit);
            if (run.status == 0) break;
            if (beforeTheProgram(run)) continue;
            SCOPED_TRACE(limit);
            ASSERT_TRUE(run.status >= 1 && (run.status <= 4 || run.status == 255)) << run.status << " " << run.err;
            // The dialogue reports a player that cannot start on standard output, after the banner.
            const bool onOutput = run.status == 255 && run.out.find("Blad Mbrplay: ") != std::string::npos;
            ASSERT_TRUE(onOutput ? run.err.empty() : IsOneLine(run.err)) << run.out << run.err;
            if (run.status == 1) {
                ASSERT_EQ(run.err, "mowa: out of memory\n");
                ++outOfMemory;
            }
        }
        EXPECT_EQ(run.status, 0) << "no limit up to " << limit << " let the run succeed";
        EXPECT_GT(outOfMemory, 0);
    }
}

}  // namespace
