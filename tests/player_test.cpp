#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <unistr.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/dialogue.h"
#include "mbrplay/mbrplay.h"
#include "tests/support/au_bytes.h"
#include "tests/support/process_runner.h"
#include "tests/support/processes.h"
#include "tests/support/test_files.h"
#include "tests/support/wav_file.h"

namespace {

namespace fs = std::filesystem;

const char kRealEngine[] = "/usr/bin/mbrola";
const char kRealVoice[] = "/usr/share/mbrola/pl1/pl1";
const char kMissingDevice[] = "mowa-no-such-device";
// The dialogue's call, and the same call with a phoneme file in place of the text.
constexpr int kTextFlags = kDialoguePlayFlags;
constexpr int kFileFlags = kDialoguePlayFlags | MBR_PLAY_FILE;

// 700 ms of speech in phonemes the voice has.
const char kPhonemes[] = "_ 100\np 80\na 200 50 120\nn 70\na 150\n_ 100\n";
constexpr double kPhonemesSeconds = 0.700;
// The same length with a phoneme the voice lacks in the middle.
const char kUnknownPhonemes[] = "_ 100\na 200\nQQ 200\na 100\n_ 100\n";
constexpr double kUnknownPhonemesSeconds = 0.700;

std::string LastError() {
    char text[200];
    MBR_LastError(text, sizeof text);
    return text;
}


std::string Sh(const std::string& body) { return "#!/bin/sh\n" + body + "\n"; }

// Runs a program with its output discarded and returns its wait status.
int RunQuietly(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = -1;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// Puts the named environment settings back as they were.
class SavedEnvironment {
public:
    explicit SavedEnvironment(std::vector<std::string> names) {
        for (std::string& name : names) {
            const char* value = std::getenv(name.c_str());
            saved_.push_back({std::move(name), value ? std::optional<std::string>(value) : std::nullopt});
        }
    }
    ~SavedEnvironment() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }
    SavedEnvironment(const SavedEnvironment&) = delete;
    SavedEnvironment& operator=(const SavedEnvironment&) = delete;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Sends this process's standard error to a file while it lives.
class CapturedStderr {
public:
    explicit CapturedStderr(fs::path file) : file_(std::move(file)) {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int capture = open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        dup2(capture, STDERR_FILENO);
        close(capture);
    }
    ~CapturedStderr() { Restore(); }
    CapturedStderr(const CapturedStderr&) = delete;
    CapturedStderr& operator=(const CapturedStderr&) = delete;

    std::string Text() {
        Restore();
        return ReadFile(file_);
    }

private:
    void Restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
    }
    fs::path file_;
    int saved_ = -1;
};

// Works in another directory while it lives.
class ScopedDirectory {
public:
    explicit ScopedDirectory(const fs::path& directory) : previous_(fs::current_path()) { fs::current_path(directory); }
    ~ScopedDirectory() {
        std::error_code ignored;
        fs::current_path(previous_, ignored);
    }
    ScopedDirectory(const ScopedDirectory&) = delete;
    ScopedDirectory& operator=(const ScopedDirectory&) = delete;

private:
    fs::path previous_;
};

// Each test starts with the voice found in the standard places, the real engine, and
// speech sent nowhere: the null device, no WAV file.
class PlayerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv("MBRPLAY_VOICE_PATH");
        unsetenv("MBRPLAY_WAV");
        setenv("MBRPLAY_DEVICE", "null", 1);
        setenv("PATH", "/usr/local/bin:/usr/bin:/bin", 1);
    }
    void TearDown() override { MBR_MBRUnload(); }

    fs::path Dir() const { return dir_.path(); }

    fs::path PhonemeFile(const std::string& content, const std::string& name = "fonik.pho") const {
        WriteFile(Dir() / name, content);
        return Dir() / name;
    }

    // Puts a stand-in for the engine first on PATH.
    void UseEngine(const std::string& script) const {
        const fs::path bin = Dir() / "bin";
        fs::create_directories(bin);
        WriteExecutable(bin / "mbrola", script);
        setenv("PATH", (bin.string() + ":/usr/bin:/bin").c_str(), 1);
    }

    // Plays `phonemes` into a WAV file as the dialogue would and reads it back.
    std::optional<Wav> SpeakToWav(const std::string& phonemes, int flags = kFileFlags) const {
        const fs::path wav = Dir() / "speech.wav";
        setenv("MBRPLAY_WAV", wav.c_str(), 1);
        EXPECT_EQ(MBR_SetDatabase("pl1"), 0) << LastError();
        const bool fromFile = (flags & MBR_PLAY_FILE) != 0;
        const std::string argument = fromFile ? PhonemeFile(phonemes).string() : phonemes;
        EXPECT_EQ(MBR_Play(argument.c_str(), flags, nullptr, nullptr), 0) << LastError();
        return ReadWav(wav);
    }

private:
    SavedEnvironment environment_{{"PATH", "MBRPLAY_VOICE_PATH", "MBRPLAY_DEVICE", "MBRPLAY_WAV"}};
    TempDir dir_;
};

// ---------------------------------------------------------------------------------------

class PlayerVoiceSearch : public PlayerFixture {};

TEST_F(PlayerVoiceSearch, FindsTheInstalledVoiceInTheStandardPlaces) {
    EXPECT_EQ(MBR_SetDatabase("pl1"), 0) << LastError();
    setenv("MBRPLAY_VOICE_PATH", "", 1);
    EXPECT_EQ(MBR_SetDatabase("pl1"), 0) << "an empty MBRPLAY_VOICE_PATH counts as unset: " << LastError();
}

TEST_F(PlayerVoiceSearch, FindsTheVoiceInEitherLayoutAnywhereOnTheVoicePath) {
    struct Case {
        const char* name;
        const char* voiceFile;   // relative to the voice directory
        const char* searchPath;  // "V" stands for the voice directory, "E" for an empty one
    };
    const Case cases[] = {
        {"nested", "pl1/pl1", "V"},
        {"flat", "pl1", "V"},
        {"second directory", "pl1", "E:V"},
        {"empty entries", "pl1/pl1", "::E::V:"},
    };
    for (const Case& c : cases) {
        const fs::path voices = Dir() / c.name;
        const fs::path empty = Dir() / (std::string(c.name) + " empty");
        fs::create_directories(empty);
        fs::create_directories((voices / c.voiceFile).parent_path());
        fs::create_symlink(kRealVoice, voices / c.voiceFile);
        std::string searchPath;
        for (const char* p = c.searchPath; *p; ++p) {
            searchPath += *p == 'V' ? voices.string() : *p == 'E' ? empty.string() : std::string(1, *p);
        }
        setenv("MBRPLAY_VOICE_PATH", searchPath.c_str(), 1);
        EXPECT_EQ(MBR_SetDatabase("pl1"), 0) << c.name << ": " << LastError();
        EXPECT_EQ(MBR_Play(PhonemeFile(kPhonemes).c_str(), kFileFlags, nullptr, nullptr), 0)
            << c.name << ": " << LastError();
    }
}

TEST_F(PlayerVoiceSearch, PlaysWithTheVoiceItFound) {
    WriteFile(Dir() / "pl1", "this is not a voice database");
    setenv("MBRPLAY_VOICE_PATH", Dir().c_str(), 1);
    ASSERT_EQ(MBR_SetDatabase("pl1"), 0) << LastError();
    EXPECT_LT(MBR_Play(PhonemeFile(kPhonemes).c_str(), kFileFlags, nullptr, nullptr), 0);
    EXPECT_EQ(LastError().rfind("the speech engine /usr/bin/mbrola could not load the voice \"" + (Dir() / "pl1").string() +
                                    "\" (exit status ",
                                0),
              0u)
        << LastError();
}

TEST_F(PlayerVoiceSearch, AMissingVoiceNamesThePlacesAndThePackage) {
    struct Case {
        const char* name;
        bool dirNamedLikeTheVoice;
    };
    // "dir-only" has a directory pl1, which is no voice.
    for (const Case c : {Case{"empty", false}, Case{"dir-only", true}}) {
        const fs::path voices = Dir() / c.name;
        fs::create_directories(c.dirNamedLikeTheVoice ? voices / "pl1" : voices);
        setenv("MBRPLAY_VOICE_PATH", voices.c_str(), 1);
        EXPECT_LT(MBR_SetDatabase("pl1"), 0) << c.name;
        const std::string expected = "voice \"pl1\" not found in " + voices.string() + "/pl1/pl1, " + voices.string() +
                                     "/pl1; install the Debian package mbrola-pl1 or correct MBRPLAY_VOICE_PATH";
        EXPECT_EQ(LastError(), expected) << c.name;
    }
}

TEST_F(PlayerVoiceSearch, ALongVoicePathIsShortenedToKeepTheAdviceInTheBuffer) {
    std::string searchPath;
    for (int i = 0; i < 20; ++i) searchPath += (Dir() / ("a-rather-long-directory-name-" + std::to_string(i))).string() + ":";
    setenv("MBRPLAY_VOICE_PATH", searchPath.c_str(), 1);
    EXPECT_LT(MBR_SetDatabase("pl1"), 0);
    char text[1000];
    MBR_LastError(text, sizeof text);
    const std::string error = text;
    const std::string advice = "; install the Debian package mbrola-pl1 or correct MBRPLAY_VOICE_PATH";
    EXPECT_LT(error.size(), 200u) << error;
    ASSERT_GE(error.size(), advice.size());
    EXPECT_EQ(error.substr(error.size() - advice.size()), advice) << error;
    EXPECT_NE(error.find(" more;"), std::string::npos) << error;
}

TEST_F(PlayerVoiceSearch, RefusesNamesThatAreNotPlain) {
    // Each of these would reach a file if it were joined to the search directory.
    fs::create_directories(Dir() / "sub" / "pl1");
    fs::create_symlink(kRealVoice, Dir() / "x");
    fs::create_symlink(kRealVoice, Dir() / "sub" / "pl1" / "pl1");
    setenv("MBRPLAY_VOICE_PATH", (Dir() / "sub").c_str(), 1);
    for (const char* name : {"../x", "pl1/pl1", "", ".", ".."}) {
        EXPECT_LT(MBR_SetDatabase(name), 0) << '"' << name << '"';
        EXPECT_EQ(LastError(), "voice name \"" + std::string(name) +
                                   "\" refused: a voice is a plain name such as pl1, without \"/\"");
    }
    EXPECT_LT(MBR_SetDatabase(nullptr), 0);
    EXPECT_EQ(LastError(), "no voice name given; name a voice such as pl1");
}

// ---------------------------------------------------------------------------------------

class PlayerEngineSearch : public PlayerFixture {};

TEST_F(PlayerEngineSearch, AMissingEngineNamesWhereItLookedAndThePackage) {
    const fs::path empty = Dir() / "empty";
    const fs::path notExecutable = Dir() / "not-executable";
    const fs::path directory = Dir() / "directory";
    fs::create_directories(empty);
    fs::create_directories(notExecutable);
    fs::create_directories(directory / "mbrola");
    WriteFile(notExecutable / "mbrola", "#!/bin/sh\n");
    struct Case {
        const char* name;
        std::optional<std::string> path;
        std::string where;
    };
    const Case cases[] = {
        {"PATH unset", std::nullopt, "the speech engine mbrola was not found: PATH is not set"},
        {"PATH empty", "", "the speech engine mbrola was not found: PATH names no directory"},
        {"PATH of colons", ":::", "the speech engine mbrola was not found: PATH names no directory"},
        {"empty directory", empty.string(), "the speech engine mbrola was not found in " + empty.string()},
        {"not executable, a directory", notExecutable.string() + ":" + directory.string(),
         "the speech engine mbrola was not found in " + notExecutable.string() + ", " + directory.string()},
    };
    for (const Case& c : cases) {
        if (c.path) {
            setenv("PATH", c.path->c_str(), 1);
        } else {
            unsetenv("PATH");
        }
        EXPECT_LT(MBR_SetDatabase("pl1"), 0) << c.name;
        EXPECT_EQ(LastError(), c.where + "; install the Debian package mbrola") << c.name;
    }
}

TEST_F(PlayerEngineSearch, RunsTheFirstEngineOnPath) {
    const fs::path first = Dir() / "first";
    const fs::path second = Dir() / "second";
    fs::create_directories(first);
    fs::create_directories(second);
    WriteExecutable(first / "mbrola", Sh(PrintfCommand(AuStream(16000, {})) + "; echo 'the first engine ran' >&2; exit 1"));
    WriteExecutable(second / "mbrola", Sh(PrintfCommand(AuStream(16000, {})) + "; echo 'the second engine ran' >&2; exit 1"));
    setenv("PATH", (first.string() + ":" + second.string() + ":/usr/bin").c_str(), 1);
    ASSERT_EQ(MBR_SetDatabase("pl1"), 0) << LastError();
    EXPECT_LT(MBR_Play(PhonemeFile(kPhonemes).c_str(), kFileFlags, nullptr, nullptr), 0);
    EXPECT_EQ(LastError(), "the speech engine " + (first / "mbrola").string() + " failed on \"" +
                               (Dir() / "fonik.pho").string() + "\" (exit status 1): the first engine ran");
}

// ---------------------------------------------------------------------------------------

class PlayerPlayback : public PlayerFixture {};

TEST_F(PlayerPlayback, WritesTheEnginesSpeechAsAWavFile) {
    const std::optional<Wav> wav = SpeakToWav(kPhonemes);
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->format, 1);
    EXPECT_EQ(wav->channels, 1);
    EXPECT_EQ(wav->sampleRate, 16000u);
    EXPECT_EQ(wav->bitsPerSample, 16);
    EXPECT_EQ(wav->blockAlign, 2);
    EXPECT_EQ(wav->byteRate, 32000u);
    EXPECT_EQ(wav->dataOffset, 44u);
    EXPECT_EQ(wav->dataSize, wav->fileSize - 44);
    EXPECT_EQ(wav->riffSize, wav->fileSize - 8);
    EXPECT_NEAR(wav->Seconds(), kPhonemesSeconds, 0.1 * kPhonemesSeconds);

    // The engine's own WAV output of the same file is the reference, sample for sample.
    const fs::path reference = Dir() / "reference.wav";
    ASSERT_EQ(RunQuietly({kRealEngine, "-e", kRealVoice, (Dir() / "fonik.pho").string(), reference.string()}), 0);
    const std::optional<Wav> expected = ReadWav(reference);
    ASSERT_TRUE(expected);
    EXPECT_TRUE(wav->samples == expected->samples) << wav->samples.size() << " samples, expected "
                                                    << expected->samples.size();
}

TEST_F(PlayerPlayback, SpeaksPhonemeTextLikeAPhonemeFile) {
    const std::optional<Wav> fromFile = SpeakToWav(kPhonemes);
    const std::optional<Wav> fromText = SpeakToWav(kPhonemes, kTextFlags);
    ASSERT_TRUE(fromFile && fromText);
    EXPECT_FALSE(fromText->samples.empty());
    EXPECT_TRUE(fromText->samples == fromFile->samples);
}

TEST_F(PlayerPlayback, StreamsLongSpeechFromLongPhonemeTextWithoutDeadlock) {
    // Both the text and the audio are many times what a pipe holds.
    std::string phonemes = "_ 50\n";
    for (int i = 0; i < 4000; ++i) phonemes += "a 20 0 110\ne 20 50 120\n";
    phonemes += "_ 50\n";
    const std::optional<Wav> wav = SpeakToWav(phonemes, kTextFlags);
    ASSERT_TRUE(wav);
    EXPECT_NEAR(wav->Seconds(), 160.1, 16.0);
}

TEST_F(PlayerPlayback, AnUnknownPhonemeBecomesSilenceWhenAsked) {
    const std::optional<Wav> wav = SpeakToWav(kUnknownPhonemes);
    ASSERT_TRUE(wav);
    EXPECT_NEAR(wav->Seconds(), kUnknownPhonemesSeconds, 0.1 * kUnknownPhonemesSeconds);

    ASSERT_EQ(MBR_SetDatabase("pl1"), 0);
    EXPECT_LT(MBR_Play(PhonemeFile(kUnknownPhonemes).c_str(), kFileFlags & ~MBR_PLAY_SKIP_UNKNOWN_DIPHONES,
                       nullptr, nullptr),
              0);
    EXPECT_NE(LastError().find("Unknown recovery for"), std::string::npos) << LastError();
}

TEST_F(PlayerPlayback, KeepsTheEnginesWarningsAndAlsaOffTheConsole) {
    ASSERT_EQ(MBR_SetDatabase("pl1"), 0);
    const snd_lib_error_handler_t alsaHandler = snd_lib_error;
    const fs::path pho = PhonemeFile(kUnknownPhonemes);
    for (const char* device : {"null", kMissingDevice}) {
        setenv("MBRPLAY_DEVICE", device, 1);
        CapturedStderr console(Dir() / "console.txt");
        const bool played = MBR_Play(pho.c_str(), kFileFlags, nullptr, nullptr) == 0;
        EXPECT_EQ(played, std::string(device) == "null") << device << ": " << LastError();
        EXPECT_EQ(console.Text(), "") << device;
        EXPECT_EQ(snd_lib_error, alsaHandler) << device << ": ALSA's error handler was not put back";
    }
}

TEST_F(PlayerPlayback, PlaysOnTheNullDevice) {
    ASSERT_EQ(MBR_SetDatabase("pl1"), 0);
    EXPECT_EQ(MBR_Play(PhonemeFile(kPhonemes).c_str(), kFileFlags, nullptr, nullptr), 0) << LastError();
}

TEST_F(PlayerPlayback, TheDeviceGetsEverySampleInOrder) {
    // Short speech ends inside a period of the device; long speech comes in many blocks.
    std::string longPhonemes = "_ 50\n";
    for (int i = 0; i < 300; ++i) longPhonemes += "a 20 0 110\ne 20 50 120\n";
    longPhonemes += "_ 50\n";
    const fs::path played = Dir() / "played.raw";
    for (const std::string& phonemes : {std::string(kPhonemes), longPhonemes}) {
        const std::optional<Wav> wav = SpeakToWav(phonemes);
        ASSERT_TRUE(wav);
        unsetenv("MBRPLAY_WAV");
        // ALSA's file plugin stores what the device is given.
        setenv("MBRPLAY_DEVICE", ("file:'" + played.string() + "',raw").c_str(), 1);
        ASSERT_EQ(MBR_Play(PhonemeFile(phonemes).c_str(), kFileFlags, nullptr, nullptr), 0) << LastError();
        const std::string raw = ReadFile(played);
        ASSERT_EQ(raw.size() % 2, 0u);
        std::vector<std::int16_t> samples(raw.size() / 2);
        std::memcpy(samples.data(), raw.data(), raw.size());
        EXPECT_TRUE(samples == wav->samples) << samples.size() << " samples played of " << wav->samples.size();
    }
}

TEST_F(PlayerPlayback, AWavFileOrDroppedAudioLeavesTheDeviceClosed) {
    setenv("MBRPLAY_DEVICE", kMissingDevice, 1);
    const std::optional<Wav> wav = SpeakToWav(kPhonemes);
    ASSERT_TRUE(wav);
    EXPECT_FALSE(wav->samples.empty());

    const fs::path unwanted = Dir() / "unwanted.wav";
    setenv("MBRPLAY_WAV", unwanted.c_str(), 1);
    EXPECT_EQ(MBR_Play(PhonemeFile(kPhonemes).c_str(), kFileFlags & ~MBR_PLAY_AUDIO_OUT, nullptr, nullptr), 0)
        << LastError();
    EXPECT_FALSE(fs::exists(unwanted)) << "audio out was not asked for";
    unsetenv("MBRPLAY_WAV");
    EXPECT_EQ(MBR_Play(PhonemeFile(kPhonemes).c_str(), kFileFlags & ~MBR_PLAY_AUDIO_OUT, nullptr, nullptr), 0)
        << LastError();
}

TEST_F(PlayerPlayback, StreamsAWavIntoAPipeWithPlaceholderSizes) {
    std::vector<std::int16_t> samples;
    for (int i = 0; i < 5000; ++i) samples.push_back(static_cast<std::int16_t>(i * 7 - 16000));
    UseEngine(Sh(PrintfCommand(AuStream(16000, samples))));
    const std::optional<Wav> stored = SpeakToWav(kPhonemes);
    ASSERT_TRUE(stored);
    const std::string file = ReadFile(Dir() / "speech.wav");

    const fs::path fifo = Dir() / "speech.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    RunOptions reader;
    reader.workDir = Dir();
    reader.program = "/bin/sh";
    reader.args = {"-c", "exec cat speech.fifo > streamed.wav"};
    RunningProgram cat(reader);
    setenv("MBRPLAY_WAV", fifo.c_str(), 1);
    EXPECT_EQ(MBR_Play(kPhonemes, kTextFlags, nullptr, nullptr), 0) << LastError();
    EXPECT_EQ(cat.Wait().status, 0);

    // Only the sizes differ: the RIFF size and the data size are the customary placeholders.
    std::string expected = file;
    expected.replace(4, 4, std::string("\x24\xF0\xFF\x7F", 4));
    expected.replace(40, 4, std::string("\x00\xF0\xFF\x7F", 4));
    EXPECT_TRUE(ReadFile(Dir() / "streamed.wav") == expected);
}

TEST_F(PlayerPlayback, ACallerIgnoringChildSignalsStillSeesTheEngineEnd) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous {};
    sigaction(SIGCHLD, &ignore, &previous);
    ASSERT_EQ(MBR_SetDatabase("pl1"), 0);
    const int result = MBR_Play(kPhonemes, kTextFlags, nullptr, nullptr);
    const std::string error = LastError();
    struct sigaction after {};
    sigaction(SIGCHLD, &previous, &after);
    EXPECT_EQ(result, 0) << error;
    EXPECT_EQ(after.sa_handler, SIG_IGN) << "the caller's disposition was not put back";
}

// A caller with a handler of its own gets the signal once the speech is stopped, and the
// call then fails; the signal comes from the engine, which then waits for ever.
int& SignalsHandled() {
    static int handled = 0;
    return handled;
}

void CountSignal(int) { ++SignalsHandled(); }

TEST_F(PlayerPlayback, ASignalStopsTheEngineKeepsTheSpeechSoFarAndReachesTheCallersHandler) {
    const std::vector<std::int16_t> samples(1000, 300);
    const fs::path never = Dir() / "never-written";
    ASSERT_EQ(mkfifo(never.c_str(), 0600), 0);
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signalNumber));
        for (const char* engineTrap : {"", "trap '' TERM; "}) {
            SCOPED_TRACE(engineTrap);
            UseEngine(Sh(std::string(engineTrap) + PrintfCommand(AuStream(16000, samples)) + "; kill -" +
                         std::to_string(signalNumber) + " $PPID; read line < '" + never.string() + "'"));
            struct sigaction handler {};
            handler.sa_handler = CountSignal;
            sigemptyset(&handler.sa_mask);
            struct sigaction previous {};
            sigaction(signalNumber, &handler, &previous);
            SignalsHandled() = 0;

            const std::optional<Wav> wav = [&] {
                const fs::path path = Dir() / "speech.wav";
                setenv("MBRPLAY_WAV", path.c_str(), 1);
                EXPECT_EQ(MBR_SetDatabase("pl1"), 0) << LastError();
                EXPECT_LT(MBR_Play(kPhonemes, kTextFlags, nullptr, nullptr), 0);
                return ReadWav(path);
            }();
            sigaction(signalNumber, &previous, nullptr);
            EXPECT_EQ(LastError(), "the speech was cut short by signal " + std::to_string(signalNumber) + ", " +
                                       strsignal(signalNumber));
            EXPECT_EQ(SignalsHandled(), 1);
            EXPECT_TRUE(NoChildLeft());
            ASSERT_TRUE(wav);
            EXPECT_EQ(wav->samples, samples);
            EXPECT_EQ(wav->dataSize, wav->fileSize - 44);
            EXPECT_EQ(wav->riffSize, wav->fileSize - 8);
        }
    }
}

TEST_F(PlayerPlayback, TakesRateAndDataOffsetFromTheAuHeader) {
    const std::vector<std::int16_t> samples = {0x0102, -2, 0x7FFF, -32768, 12345};
    UseEngine(Sh(PrintfCommand(AuStream(22050, samples, 40))));
    const std::optional<Wav> wav = SpeakToWav(kPhonemes);
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->sampleRate, 22050u);
    EXPECT_EQ(wav->byteRate, 44100u);
    EXPECT_EQ(wav->samples, samples);
}

TEST_F(PlayerPlayback, GivesTheEngineItsArgumentsWithoutAShell) {
    const fs::path recorded = Dir() / "arguments";
    UseEngine(Sh("printf '%s\\n' \"$@\" > '" + recorded.string() + "'; " + PrintfCommand(AuStream(16000, {1}))));
    const std::string voice = kRealVoice;
    const std::string file = (Dir() / "it's $HOME; a `file`.pho").string();
    struct Case {
        const char* name;
        int flags;
        std::string argument;
        std::string expected;
    };
    const Case cases[] = {
        {"a phoneme file", kFileFlags, file, "-e\n" + voice + "\n" + file + "\n-.au\n"},
        {"unknown diphones fatal", kFileFlags & ~MBR_PLAY_SKIP_UNKNOWN_DIPHONES, file,
         voice + "\n" + file + "\n-.au\n"},
        {"the dialogue's call, phoneme text", kTextFlags, kPhonemes, "-e\n" + voice + "\n-\n-.au\n"},
        {"file named like an option", kFileFlags, "-x.pho", "-e\n" + voice + "\n./-x.pho\n-.au\n"},
    };
    ASSERT_EQ(MBR_SetDatabase("pl1"), 0) << LastError();
    for (const Case& c : cases) {
        EXPECT_EQ(MBR_Play(c.argument.c_str(), c.flags, nullptr, nullptr), 0) << c.name << ": " << LastError();
        EXPECT_EQ(ReadFile(recorded), c.expected) << c.name;
    }
}

TEST_F(PlayerPlayback, TheEngineStartsWithDefaultSignalsWhateverTheCallerIgnores) {
    UseEngine(Sh(
        "while read -r key value; do\n"
        "  case $key in SigIgn:) ignored=$value;; SigBlk:) blocked=$value;; esac\n"
        "done < /proc/$$/status\n"
        // Signals 1-31; posix_spawn leaves glibc's own 32 and 33 ignored.
        "low() { echo $(( 0x${1#????????} & 0x7fffffff )); }\n"
        "if [ \"$(low $ignored)\" != 0 ] || [ \"$(low $blocked)\" != 0 ]; then\n"
        "  echo \"inherited ignored $ignored blocked $blocked\" >&2; exit 3\n"
        "fi\n"
        "exec /usr/bin/mbrola \"$@\""));
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previousInt {}, previousTerm {};
    sigaction(SIGINT, &ignore, &previousInt);
    sigaction(SIGTERM, &ignore, &previousTerm);
    sigset_t blocked, previousMask;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    sigprocmask(SIG_BLOCK, &blocked, &previousMask);

    ASSERT_EQ(MBR_SetDatabase("pl1"), 0);
    const int result = MBR_Play(PhonemeFile(kPhonemes).c_str(), kFileFlags, nullptr, nullptr);

    sigprocmask(SIG_SETMASK, &previousMask, nullptr);
    sigaction(SIGTERM, &previousTerm, nullptr);
    sigaction(SIGINT, &previousInt, nullptr);
    EXPECT_EQ(result, 0) << LastError();
}

// ---------------------------------------------------------------------------------------

class PlayerFailures : public PlayerFixture {};

TEST_F(PlayerFailures, AMissingDeviceIsNamedWithAdvice) {
    setenv("MBRPLAY_DEVICE", kMissingDevice, 1);
    ASSERT_EQ(MBR_SetDatabase("pl1"), 0);
    EXPECT_LT(MBR_Play(PhonemeFile(kPhonemes).c_str(), kFileFlags, nullptr, nullptr), 0);
    EXPECT_EQ(LastError(), std::string("cannot open sound device \"") + kMissingDevice +
                               "\": No such file or directory; set MBRPLAY_DEVICE to an ALSA device (see aplay -L) "
                               "or MBRPLAY_WAV to a file");
}

TEST_F(PlayerFailures, AWavFileThatCannotBeWrittenIsNamed) {
    const fs::path wav = Dir() / "no-such-directory" / "speech.wav";
    setenv("MBRPLAY_WAV", wav.c_str(), 1);
    ASSERT_EQ(MBR_SetDatabase("pl1"), 0);
    EXPECT_LT(MBR_Play(PhonemeFile(kPhonemes).c_str(), kFileFlags, nullptr, nullptr), 0);
    EXPECT_EQ(LastError(), "cannot write WAV file \"" + wav.string() + "\": No such file or directory");
}

TEST_F(PlayerFailures, AnEngineThatFailsIsReportedWithItsReason) {
    struct Case {
        const char* name;
        std::string engine;  // the stand-in's script, or empty for the real engine
        std::string expected;
        bool cutShort = false;
    };
    // An engine fails on its input after its header, on the voice before it.
    const std::string header = PrintfCommand(AuStream(16000, {})) + "; ";
    std::string longReason;
    for (int i = 0; i < 60; ++i) longReason += "\xC5\xBC";  // z with a dot above, two bytes in UTF-8
    const Case cases[] = {
        {"real engine, missing phoneme file", "", "failed on \"missing.pho\" (exit status 216): Error with "},
        {"exit 1 after warnings", Sh(header + "echo 'Warning: a-b unknown' >&2; echo 'database damaged' >&2; exit 1"),
         "fonik.pho\" (exit status 1): database damaged"},
        {"a failure before any audio", Sh("echo 'Binary number format error' >&2; exit 215"),
         "could not load the voice \"/usr/share/mbrola/pl1/pl1\" (exit status 215): Binary number format error"},
        {"killed by a signal", Sh("echo 'about to die' >&2; kill -KILL $$"),
         "(killed by signal 9, Killed): about to die"},
        {"silent failure", Sh("exit 4"), "(exit status 4)"},
        {"control characters and bytes that are not UTF-8 in the reason",
         Sh("printf 'line:\\r 80\\033[2J\\tx\\177 \\302\\233 \\377\\245 \\305\\274\\n' >&2; exit 1"),
         "(exit status 1): line:^M 80^[[2J^Ix^? \\u009B \\xFF\\xA5 \xC5\xBC"},
        {"a long reason, cut after a whole character", Sh("echo '" + longReason + "' >&2; exit 1"),
         "(exit status 1): \xC5\xBC\xC5\xBC\xC5\xBC", true},
        {"output that is not audio", Sh("echo hello"), "gave unusable audio: its output is not Sun .au audio"},
        {"no output at all", Sh("exit 0"),
         "gave no audio: its output ended after 0 bytes, before the end of the .au header"},
        {"header cut short", Sh("printf '.snd'"), "gave no audio: its output ended after 4 bytes"},
        {"mu-law audio", Sh(PrintfCommand(AuStream(8000, {1, 2, 3}, 4, 1))),
         "gave unusable audio: its .au audio has encoding 1"},
        {"cannot be executed", "#!/no/such/interpreter\n", "cannot start the speech engine "},
    };
    const std::string missing = "missing.pho";
    const ScopedDirectory inDir(Dir());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.engine.empty()) {
            setenv("PATH", "/usr/bin:/bin", 1);
        } else {
            UseEngine(c.engine);
        }
        ASSERT_EQ(MBR_SetDatabase("pl1"), 0) << LastError();
        EXPECT_LT(MBR_Play(c.engine.empty() ? missing.c_str() : PhonemeFile(kPhonemes).c_str(), kFileFlags,
                           nullptr, nullptr),
                  0);
        const std::string error = LastError();
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_EQ(u8_check(reinterpret_cast<const std::uint8_t*>(error.data()), error.size()), nullptr) << error;
        EXPECT_LT(error.size(), 200u) << error;
        if (c.cutShort) {
            EXPECT_EQ(error.substr(error.size() - 5), "\xC5\xBC...");
        }
    }
}

TEST_F(PlayerFailures, AnEngineThatStopsReadingItsTextDoesNotKillTheCaller) {
    UseEngine(Sh(PrintfCommand(AuStream(16000, {})) + "; exit 1"));
    std::string phonemes;
    while (phonemes.size() < 1000000) phonemes += "a 100\n";
    struct sigaction before {};
    sigaction(SIGPIPE, nullptr, &before);
    ASSERT_EQ(MBR_SetDatabase("pl1"), 0);
    EXPECT_LT(MBR_Play(phonemes.c_str(), kTextFlags, nullptr, nullptr), 0);
    EXPECT_NE(LastError().find("failed on the phoneme text (exit status 1)"), std::string::npos) << LastError();
    struct sigaction after {};
    sigaction(SIGPIPE, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler) << "SIGPIPE's disposition was not put back";
}

// ---------------------------------------------------------------------------------------

TEST_F(PlayerFailures, SpeechWithoutSoundOrAtARateNoFileOrDeviceHoldsIsAnError) {
    struct Case {
        const char* name;
        std::string stream;
        const char* wav;  // null: the null device
        std::string expected;
    };
    const std::vector<std::int16_t> samples(100, 7);
    const Case cases[] = {
        {"a header and no samples, into a WAV file", AuStream(16000, {}), "speech.wav", "the engine produced no sound"},
        {"a header and no samples, on a device", AuStream(16000, {}), nullptr, "the engine produced no sound"},
        {"rate 0", AuStream(0, samples), "speech.wav", "the engine sent a sample rate of 0 Hz"},
        {"rate 999", AuStream(999, samples), "speech.wav", "the engine sent a sample rate of 999 Hz"},
        {"rate 384001", AuStream(384001, samples), "speech.wav", "the engine sent a sample rate of 384001 Hz"},
        {"the largest rate, on a device", AuStream(4294967295u, samples), nullptr,
         "the engine sent a sample rate of 4294967295 Hz"},
        {"the largest rate and no samples", AuStream(4294967295u, {}), "speech.wav",
         "the engine sent a sample rate of 4294967295 Hz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseEngine(Sh(PrintfCommand(c.stream)));
        if (c.wav) {
            setenv("MBRPLAY_WAV", (Dir() / c.wav).c_str(), 1);
        } else {
            unsetenv("MBRPLAY_WAV");
        }
        ASSERT_EQ(MBR_SetDatabase("pl1"), 0) << LastError();
        EXPECT_LT(MBR_Play(kPhonemes, kTextFlags, nullptr, nullptr), 0);
        EXPECT_EQ(LastError(), c.expected);
        EXPECT_FALSE(fs::exists(Dir() / "speech.wav"));
    }
    for (const std::uint32_t rate : {1000u, 384000u}) {
        UseEngine(Sh(PrintfCommand(AuStream(rate, samples))));
        const std::optional<Wav> wav = SpeakToWav(kPhonemes);
        ASSERT_TRUE(wav) << rate;
        EXPECT_EQ(wav->sampleRate, rate);
        EXPECT_EQ(wav->byteRate, 2 * rate);
        EXPECT_EQ(wav->samples, samples);
    }
}

class PlayerResources : public PlayerFixture {};

TEST_F(PlayerResources, NoDescriptorOrProcessOutlivesAPlay) {
    std::string longSpeech;
    for (int i = 0; i < 2000; ++i) longSpeech += "a 100\ne 100\n";
    struct Case {
        const char* name;
        std::string phonemes;
        const char* device;
        const char* wav;
        bool succeeds;
    };
    const Case cases[] = {
        {"null device", kPhonemes, "null", nullptr, true},
        {"WAV file", kPhonemes, kMissingDevice, "speech.wav", true},
        {"missing device, engine still speaking", longSpeech, kMissingDevice, nullptr, false},
        {"unwritable WAV file", kPhonemes, "null", "missing/speech.wav", false},
        {"engine fails", "", "null", nullptr, false},
    };
    ASSERT_EQ(MBR_SetDatabase("pl1"), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setenv("MBRPLAY_DEVICE", c.device, 1);
        if (c.wav) {
            setenv("MBRPLAY_WAV", (Dir() / c.wav).c_str(), 1);
        } else {
            unsetenv("MBRPLAY_WAV");
        }
        const std::string pho = c.phonemes.empty() ? (Dir() / "missing.pho").string() : PhonemeFile(c.phonemes).string();
        const std::set<int> fdsBefore = OpenFds();
        EXPECT_EQ(MBR_Play(pho.c_str(), kFileFlags, nullptr, nullptr) == 0, c.succeeds) << LastError();
        EXPECT_EQ(OpenFds(), fdsBefore);
        EXPECT_TRUE(NoChildLeft());
    }
}

TEST_F(PlayerResources, TheEngineInheritsOnlyItsStandardStreams) {
    const fs::path listing = Dir() / "pipes";
    // Lists the engine's descriptors that are pipes, without the shell opening any.
    UseEngine(Sh("exec find /proc/self/fd -mindepth 1 -lname 'pipe:*' -fprint '" + listing.string() + "'"));
    std::set<std::string> expected;
    for (const int fd : OpenFds()) {
        char target[64] = {};
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        const bool isPipe = readlink(link.c_str(), target, sizeof target - 1) > 0 && std::strncmp(target, "pipe:", 5) == 0;
        if (fd > 2 && isPipe && (fcntl(fd, F_GETFD) & FD_CLOEXEC) == 0) expected.insert(link);
    }
    expected.insert({"/proc/self/fd/1", "/proc/self/fd/2"});
    ASSERT_EQ(MBR_SetDatabase("pl1"), 0);
    EXPECT_LT(MBR_Play(PhonemeFile(kPhonemes).c_str(), kFileFlags, nullptr, nullptr), 0);
    EXPECT_NE(LastError().find("gave no audio"), std::string::npos) << LastError();
    std::set<std::string> inherited;
    std::istringstream lines(ReadFile(listing));
    for (std::string line; std::getline(lines, line);) inherited.insert(line);
    EXPECT_EQ(inherited, expected);
}

// ---------------------------------------------------------------------------------------

class PlayerCalls : public PlayerFixture {};

TEST_F(PlayerCalls, PlayNeedsALoadedVoice) {
    const fs::path pho = PhonemeFile(kPhonemes);
    EXPECT_LT(MBR_Play(pho.c_str(), kFileFlags, nullptr, nullptr), 0);
    EXPECT_EQ(LastError(), "no voice is loaded; call MBR_SetDatabase first");

    ASSERT_EQ(MBR_SetDatabase("pl1"), 0);
    EXPECT_EQ(MBR_Play(pho.c_str(), kFileFlags, nullptr, nullptr), 0);
    EXPECT_LT(MBR_SetDatabase("pl9"), 0) << "a failed search forgets the voice found before";
    EXPECT_LT(MBR_Play(pho.c_str(), kFileFlags, nullptr, nullptr), 0);
    EXPECT_EQ(LastError(), "no voice is loaded; call MBR_SetDatabase first");

    ASSERT_EQ(MBR_SetDatabase("pl1"), 0);
    MBR_MBRUnload();
    EXPECT_LT(MBR_Play(pho.c_str(), kFileFlags, nullptr, nullptr), 0);
    EXPECT_EQ(LastError(), "no voice is loaded; call MBR_SetDatabase first");
}

void NoProgress() {}

TEST_F(PlayerCalls, RefusesWhatItCannotDo) {
    ASSERT_EQ(MBR_SetDatabase("pl1"), 0);
    const fs::path pho = PhonemeFile(kPhonemes);
    EXPECT_LT(MBR_Play(nullptr, kFileFlags, nullptr, nullptr), 0);
    EXPECT_EQ(LastError(), "nothing to speak: MBR_Play was given no phoneme file or text");
    EXPECT_LT(MBR_Play(pho.c_str(), kFileFlags, (Dir() / "out.wav").c_str(), nullptr), 0);
    EXPECT_EQ(LastError(), "MBR_Play cannot write to an output file argument; set MBRPLAY_WAV instead");
    EXPECT_FALSE(fs::exists(Dir() / "out.wav"));
    EXPECT_LT(MBR_Play(pho.c_str(), kFileFlags, nullptr, NoProgress), 0);
    EXPECT_EQ(LastError(), "MBR_Play does not support a progress callback; pass null");
}

TEST_F(PlayerCalls, LastErrorFitsAnyBuffer) {
    MBR_SetDatabase("../x");
    const std::string error = LastError();
    ASSERT_GT(error.size(), 10u);
    struct Case {
        int size;
        std::string expected;  // "#" marks a buffer left untouched
    };
    const Case cases[] = {
        {-5, "#"}, {0, "#"}, {1, ""}, {2, error.substr(0, 1)}, {11, error.substr(0, 10)},
        {static_cast<int>(error.size()) + 1, error}, {500, error},
    };
    for (const Case& c : cases) {
        std::vector<char> buffer(600, '#');
        MBR_LastError(buffer.data(), c.size);
        const std::string copied = c.expected == "#" ? std::string(1, buffer[0]) : std::string(buffer.data());
        EXPECT_EQ(copied, c.expected) << "size " << c.size;
    }
    // A cut never splits a character: "\xC5\xBC" is one.
    MBR_SetDatabase("\xC5\xBC/x");
    std::vector<char> buffer(20, '#');
    MBR_LastError(buffer.data(), 14);
    EXPECT_STREQ(buffer.data(), "voice name \"");
    MBR_LastError(nullptr, 200);
    MBR_MBRUnload();
    EXPECT_EQ(LastError(), "") << "unloading forgets the error";
}

}  // namespace
