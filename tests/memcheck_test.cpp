#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/module_process.h"
#include "tests/support/polish_text.h"
#include "tests/support/process_runner.h"

// Whole runs of the normal build under valgrind's memcheck, which sees what the sanitizer build
// cannot: the uninstrumented program with its real allocator, and reads of uninitialised memory.
namespace {

namespace fs = std::filesystem;

// Memcheck's status for an invalid access or a definite or indirect leak; mowa never exits so.
constexpr int kMemcheckError = 99;

class Memcheck : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef MOWA_SANITIZED
        GTEST_SKIP() << "the program is built with sanitizers, which valgrind cannot run";
#endif
        valgrind = FindOnPath("valgrind");
        if (valgrind.empty()) GTEST_SKIP() << "valgrind is not on PATH";
        options.program = valgrind.string();
        options.args = {"--quiet", "--error-exitcode=" + std::to_string(kMemcheckError), "--leak-check=full",
                        "--errors-for-leak-kinds=definite,indirect", "--trace-children=no",
                        fs::absolute(MOWA_BINARY).string()};
        options.workDir = dir.path();
        options.set["MBRPLAY_WAV"] = (dir.path() / "speech.wav").string();
        // The prose is 852 bytes, as a terminal of that code page sends them.
        options.set["LC_ALL"] = "C";
    }

    TempDir dir;
    fs::path valgrind;
    RunOptions options;
};

TEST_F(Memcheck, ALongPolishSentenceRunsCleanly) {
    options.input = PolishText(3999) + "\n";
    const ProcessResult run = RunProgram(options);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_GT(fs::file_size(dir.path() / "speech.wav"), 44u);
}

// The error paths leave early, with the sentence and the player's resources still to release.
TEST_F(Memcheck, FailingRunsReleaseEverything) {
    struct Case {
        const char* name;
        const char* device;  // empty: the WAV file
        bool phonemeFileBlocked;
        int status;
    };
    const Case cases[] = {
        {"no sound device", "nonexistent-device", false, 3},
        {"fonik.pho cannot be written", "", true, 2},
    };
    options.input = PolishText(500) + "\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir work;
        RunOptions run = options;
        run.workDir = work.path();
        if (*c.device) {
            run.set.erase("MBRPLAY_WAV");
            run.set["MBRPLAY_DEVICE"] = c.device;
        }
        if (c.phonemeFileBlocked) fs::create_directory(work.path() / "fonik.pho");
        const ProcessResult result = RunProgram(run);
        EXPECT_EQ(result.status, c.status) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
}

// A whole text through the command line: many sentences and a long one, each made and freed
// while the engine runs, and the early ends of that mode.
TEST_F(Memcheck, ATextSpokenFromAFileRunsCleanly) {
    WriteFile(dir.path() / "text.txt", PolishText(6000) + "\n\n" + std::string(5000, 'a'));
    options.set.erase("MBRPLAY_WAV");
    const RunOptions underValgrind = options;
    options.args.insert(options.args.end(), {"-w", "speech.wav", "--pho", "text.pho", "--list", "-f", "text.txt"});
    const ProcessResult run = RunProgram(options);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_GT(fs::file_size(dir.path() / "speech.wav"), 44u);

    struct Case {
        std::vector<std::string> args;
        int status;
    };
    const Case failing[] = {{{"-f", "missing.txt"}, 4}, {{"-d", "nonexistent-device", "Kot pije."}, 3}, {{"--rate", "9"}, 64}};
    for (const Case& c : failing) {
        RunOptions failingRun = underValgrind;
        failingRun.args.insert(failingRun.args.end(), c.args.begin(), c.args.end());
        const ProcessResult result = RunProgram(failingRun);
        EXPECT_EQ(result.status, c.status) << result.err;
    }
}

// The output module through a session of the server's: started, a message stopped in the
// middle, others to their end, and the engine ended at QUIT.
TEST_F(Memcheck, TheOutputModuleReleasesEverything) {
    std::vector<std::string> command(options.args.begin(), options.args.end() - 1);
    command.insert(command.begin(), valgrind.string());
    command.push_back(fs::absolute(SD_MOWA_BINARY).string());
    command.push_back((dir.path() / "mowa.conf").string());
    ModuleProcess module(command);
    module.Send("INIT\nAUDIO\naudio_output_method=server\n.\nSET\nrate=20\npunctuation_mode=all\n.\n");
    ASSERT_TRUE(module.UntilLine("203 OK SETTINGS RECEIVED", std::chrono::seconds(60))) << module.LogText();
    std::string text;
    while (text.size() < 2000) text += "Raz dwa trzy, cztery.<mark name=\"m\"/> ";
    module.Send("SPEAK\n<speak>" + text + "</speak>\n.\n");
    ASSERT_TRUE(module.UntilLine("701 BEGIN", std::chrono::seconds(60)));
    module.Send("STOP\n");
    ASSERT_TRUE(module.UntilLine("703 STOP", std::chrono::seconds(60)));
    module.Send("SPEAK\n<speak>Kot<break time=\"100ms\"/> pije.</speak>\n.\nCHAR\nż\n.\n");
    ASSERT_TRUE(module.UntilLine("702 END", std::chrono::seconds(60)));
    module.Send("KEY\nshift_kp-enter\n.\n");
    ASSERT_TRUE(module.UntilLine("702 END", std::chrono::seconds(60)));
    module.Send("QUIT\n");
    EXPECT_TRUE(module.UntilLine("210 OK QUIT", std::chrono::seconds(60)));
    EXPECT_EQ(module.Exit(std::chrono::seconds(60)), 0) << module.LogText();
    EXPECT_EQ(module.LogText(), "");
}

}  // namespace
