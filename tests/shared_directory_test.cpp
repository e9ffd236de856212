#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/process_runner.h"
#include "tests/support/program_output.h"
#include "tests/support/wav_file.h"

// The whole program in a working directory that others can write to: whatever another user or
// another run of mowa put under the name fonik.pho, each run writes its own file whole and
// speaks exactly that.
namespace {

namespace fs = std::filesystem;

const char kShortSentence[] = "Kot pije.\n";
const char kLongSentence[] = "Ala ma kota, a kot ma mleko i dobry ser z Krakowa.\n";
const std::string kWriteFinished = "WRITE FINISHED\n";
const std::string kUnwritableAdvice = "; run mowa in a directory where fonik.pho can be written\n";

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::set<std::string> Names(const fs::path& directory) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) names.insert(entry.path().filename().string());
    return names;
}


// The milliseconds of speech in a 16 kHz mono WAV file of ours, or -1 when its header does not
// describe the file.
double WavMilliseconds(const fs::path& path) {
    const std::string wav = ReadFile(path);
    if (wav.size() < 44 || wav.compare(0, 4, "RIFF") != 0 || LittleEndian(wav, 24, 4) != 16000) return -1;
    if (LittleEndian(wav, 40, 4) != wav.size() - 44 || LittleEndian(wav, 4, 4) != wav.size() - 8) return -1;
    return (wav.size() - 44) / 2 / 16.0;
}

bool LengthMatches(double spokenMs, int askedMs) {
    return spokenMs > 0.9 * askedMs && spokenMs < 1.1 * askedMs;
}

// Whether `run` says sh -c can mount a file system of its own here (root, or a user namespace).
bool CanMountPrivately() {
    const TempDir dir;
    RunOptions options;
    options.workDir = dir.path();
    options.program = "/usr/bin/unshare";
    options.args = {"-m", "/bin/sh", "-c", "mount -t tmpfs tmpfs \"$PWD\""};
    return RunProgram(options).status == 0;
}

class SharedDirectory : public ::testing::Test {
protected:
    // The run works in work/, out of which nothing but fonik.pho should be written; its speech
    // goes to a WAV file beside it.
    void SetUp() override { fs::create_directory(Work()); }

    RunOptions Options(const std::string& input, const std::string& wavName = "speech.wav") const {
        RunOptions options;
        options.input = input;
        options.workDir = Work();
        options.set["LC_ALL"] = "C";
        options.set["MBRPLAY_WAV"] = (dir.path() / wavName).string();
        return options;
    }

    // The same run started through `sh -c script`, which ends by running mowa as "$1".
    RunOptions ThroughShell(const std::string& input, const std::string& script) const {
        RunOptions options = Options(input);
        options.program = "/bin/sh";
        options.args = {"-c", script, "sh", fs::absolute(MOWA_BINARY).string()};
        return options;
    }

    // What a run in a directory of its own writes into fonik.pho.
    static std::string ReferencePhonemeFile(const std::string& input) {
        const TempDir alone;
        RunOptions options;
        options.input = input;
        options.workDir = alone.path();
        options.set["LC_ALL"] = "C";
        options.set["MBRPLAY_DEVICE"] = "null";
        const ProcessResult run = RunProgram(options);
        EXPECT_EQ(run.status, 0) << run.err;
        return ReadFile(alone.path() / "fonik.pho");
    }

    fs::path Work() const { return dir.path() / "work"; }
    fs::path PhonemeFile() const { return Work() / "fonik.pho"; }
    fs::path Wav() const { return dir.path() / "speech.wav"; }

    TempDir dir;
};

TEST_F(SharedDirectory, WhatIsPlantedAsFonikPhoIsReplacedNeverOpened) {
    const std::string expected = ReferencePhonemeFile(kShortSentence);
    struct Case {
        const char* name;
        // Plants fonik.pho in `work` and returns the file that must stay as it is, if any.
        fs::path (*plant)(const fs::path& work, const fs::path& outside);
        std::set<std::string> leftBehind;  // in work/, besides fonik.pho
    };
    const Case cases[] = {
        {"a link to the user's own file",
         [](const fs::path& work, const fs::path& outside) {
             WriteFile(outside / "precious", "precious\n");
             fs::create_symlink(outside / "precious", work / "fonik.pho");
             return outside / "precious";
         },
         {}},
        {"a dangling link",
         [](const fs::path& work, const fs::path& outside) {
             fs::create_symlink(outside / "created-through-the-link", work / "fonik.pho");
             return outside / "created-through-the-link";
         },
         {}},
        {"a link to a full device",
         [](const fs::path& work, const fs::path&) {
             fs::create_symlink("/dev/full", work / "fonik.pho");
             return fs::path();
         },
         {}},
        {"a FIFO",
         [](const fs::path& work, const fs::path&) {
             EXPECT_EQ(mkfifo((work / "fonik.pho").c_str(), 0666), 0);
             return fs::path();
         },
         {}},
        // Kept by a second name, to see that its content was not touched.
        {"another user's world-writable file",
         [](const fs::path& work, const fs::path&) {
             WriteFile(work / "fonik.pho", "x 1000\n");
             fs::permissions(work / "fonik.pho", fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec &
                                                     ~fs::perms::others_exec);
             if (geteuid() == 0) {
                 EXPECT_EQ(chown((work / "fonik.pho").c_str(), 65534, 65534), 0);
             }
             fs::create_hard_link(work / "fonik.pho", work / "other-user");
             return work / "other-user";
         },
         {"other-user"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Work());
        fs::create_directory(Work());
        fs::remove(Wav());
        const TempDir outside;
        const fs::path victim = c.plant(Work(), outside.path());
        const std::string victimBefore = victim.empty() ? "" : ReadFile(victim);
        const bool victimExisted = !victim.empty() && fs::exists(victim);

        const ProcessResult run = RunProgram(Options(kShortSentence));
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(EndsWith(run.out, kWriteFinished));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(PhonemeFile())));
        EXPECT_EQ(ReadFile(PhonemeFile()), expected);
        if (!victim.empty()) {
            EXPECT_EQ(fs::exists(victim), victimExisted);
            EXPECT_EQ(ReadFile(victim), victimBefore);
        }
        std::set<std::string> names = c.leftBehind;
        names.insert("fonik.pho");
        EXPECT_EQ(Names(Work()), names);
        EXPECT_TRUE(LengthMatches(WavMilliseconds(Wav()), PhonemeFileMilliseconds(expected))) << WavMilliseconds(Wav());
    }
}

TEST_F(SharedDirectory, TheNewFileGetsTheModeOfAnyNewFile) {
    const ProcessResult run = RunProgram(ThroughShell(kShortSentence, "umask 027; exec \"$1\""));
    ASSERT_EQ(run.status, 0) << run.err;
    struct stat status {};
    ASSERT_EQ(lstat(PhonemeFile().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

// Each failure is one line, before "WRITE FINISHED", and nothing is spoken or left behind.
TEST_F(SharedDirectory, AFileThatCannotBeWrittenEndsTheRunWithStatusTwo) {
    struct Case {
        const char* name;
        std::string script;  // run by sh -c in work/; "$1" is mowa, "$2" a file for the names left in work/
        const char* reason;
        bool needsMount;
    };
    const std::string listAfter = "\"$1\"; status=$?; ls -A > \"$2\"; exit $status";
    const Case cases[] = {
        {"a directory of that name", "mkdir fonik.pho; " + listAfter, "Is a directory", false},
        {"a read-only directory", "mount -t tmpfs -o ro tmpfs \"$PWD\" && cd \"$PWD\" && " + listAfter,
         "Read-only file system", true},
        {"a full directory",
         "mount -t tmpfs -o size=16k tmpfs \"$PWD\" && cd \"$PWD\" && { cat /dev/zero > filler; } 2>/dev/null; " +
             listAfter,
         "No space left on device", true},
    };
    const bool canMount = CanMountPrivately();
    const std::set<std::string> expectedNames[] = {{"fonik.pho"}, {}, {"filler"}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        if (c.needsMount && !canMount) {
            std::cout << "skipped \"" << c.name << "\": cannot mount a file system here\n";
            continue;
        }
        fs::remove_all(Work());
        fs::create_directory(Work());
        RunOptions options = ThroughShell(std::string(kLongSentence), c.script);
        const fs::path names = dir.path() / "names";
        options.args.push_back(names.string());
        if (c.needsMount) {
            options.args.insert(options.args.begin(), {"-m", "/bin/sh"});
            options.program = "/usr/bin/unshare";
        }
        const ProcessResult run = RunProgram(options);
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_EQ(run.err, std::string("mowa: cannot write fonik.pho: ") + c.reason + kUnwritableAdvice);
        EXPECT_EQ(run.out.find("WRITE FINISHED"), std::string::npos);
        EXPECT_FALSE(fs::exists(Wav()));
        std::set<std::string> left;
        std::istringstream listed(ReadFile(names));
        for (std::string name; std::getline(listed, name);) left.insert(name);
        EXPECT_EQ(left, expectedNames[i]);
    }
}

// Pairs of runs in one directory at the same moment, each with a sentence of its own: each
// speaks as long as its own sentence asks, and the file left behind is one run's whole file.
TEST_F(SharedDirectory, RunsAtTheSameMomentEachSpeakTheirOwnSentence) {
    const std::string sentences[] = {kShortSentence, kLongSentence};
    const std::string files[] = {ReferencePhonemeFile(sentences[0]), ReferencePhonemeFile(sentences[1])};
    const int asked[] = {PhonemeFileMilliseconds(files[0]), PhonemeFileMilliseconds(files[1])};
    ASSERT_GT(asked[1], 2 * asked[0]);
    constexpr int kPairs = 25;
    for (int pair = 0; pair < kPairs; ++pair) {
        SCOPED_TRACE("pair " + std::to_string(pair));
        std::vector<std::unique_ptr<RunningProgram>> runs;
        for (int i = 0; i < 2; ++i) {
            runs.push_back(std::make_unique<RunningProgram>(Options(sentences[i], "speech" + std::to_string(i) + ".wav")));
        }
        for (int i = 0; i < 2; ++i) {
            const ProcessResult run = runs[i]->Wait();
            EXPECT_EQ(run.status, 0) << run.err;
            const double spoken = WavMilliseconds(dir.path() / ("speech" + std::to_string(i) + ".wav"));
            EXPECT_TRUE(LengthMatches(spoken, asked[i])) << "run " << i << " spoke " << spoken << " ms of " << asked[i];
        }
        const std::string left = ReadFile(PhonemeFile());
        EXPECT_TRUE(left == files[0] || left == files[1]) << left;
        EXPECT_EQ(Names(Work()), std::set<std::string>{"fonik.pho"});
    }
}

}  // namespace
