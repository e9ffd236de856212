#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/au_bytes.h"
#include "tests/support/polling.h"
#include "tests/support/process_runner.h"

namespace {

namespace fs = std::filesystem;

const char kTryHelp[] = "Try 'mowa --help'.\n";

// A run that sees the text mode's typical world: no terminal, the C locale, no sound card.
RunOptions Options(const TempDir& dir, std::vector<std::string> args, std::string input = "") {
    RunOptions options = OnTheNullDevice(std::move(args), dir.path());
    options.input = std::move(input);
    return options;
}

// The 16-bit samples of a WAV file, after its 44-byte header.
std::vector<int16_t> Samples(const std::string& wav) {
    std::vector<int16_t> samples;
    for (size_t at = 44; at + 1 < wav.size(); at += 2) {
        samples.push_back(static_cast<int16_t>(static_cast<unsigned char>(wav[at]) | (static_cast<unsigned char>(wav[at + 1]) << 8)));
    }
    return samples;
}

int Peak(const std::vector<int16_t>& samples) {
    int peak = 0;
    for (const int16_t sample : samples) peak = std::max(peak, std::abs(int{sample}));
    return peak;
}

struct UsageCase {
    std::vector<std::string> args;
    const char* problem;
};

TEST(CommandLineUsage, EachUsageErrorIsOneLineAndStatus64) {
    const UsageCase cases[] = {
        {{"--bogus", "Kot."}, "unknown option '--bogus'"},
        {{"-y", "Kot."}, "unknown option '-y'"},
        {{"--p", "x", "Kot."}, "ambiguous option '--p'"},
        {{"--list=yes", "Kot."}, "option '--list' takes no value"},
        {{"--quiet=1", "Kot."}, "option '--quiet' takes no value"},
        {{"Kot.", "-w"}, "option '-w' needs a value"},
        {{"Kot.", "--rate"}, "option '--rate' needs a value"},
        {{"Kot.", "--wav"}, "option '--wav' needs a value"},
        {{"--list", "-qy", "Kot."}, "unknown option '-y'"},
        {{"--list", "-yq", "Kot."}, "unknown option '-y'"},
        {{"-f"}, "option '-f' needs a value"},
        {{"--rate", "24", "Kot."}, "--rate takes a whole number from 25 to 400, not '24'"},
        {{"--rate=401", "Kot."}, "--rate takes a whole number from 25 to 400, not '401'"},
        {{"--rate", "150%", "Kot."}, "--rate takes a whole number from 25 to 400, not '150%'"},
        {{"--pitch", "", "Kot."}, "--pitch takes a whole number from 25 to 400, not ''"},
        {{"--pitch", "1e2", "Kot."}, "--pitch takes a whole number from 25 to 400, not '1e2'"},
        {{"--volume", "-1", "Kot."}, "--volume takes a whole number from 0 to 400, not '-1'"},
        {{"--volume", "401", "Kot."}, "--volume takes a whole number from 0 to 400, not '401'"},
        {{"-f", "text.txt", "Kot."}, "give either TEXT or -f FILE, not both"},
        {{"-f", "a.txt", "-f", "b.txt"}, "-f may be given only once"},
        {{"-q"}, "nothing to speak: give TEXT or -f FILE"},
        {{"-w", "a.wav", "-d", "null", "Kot."}, "give either -w or -d, not both"},
        {{"-w", "-", "--list", "Kot."}, "--list cannot go with -w -, which takes standard output"},
        {{"-w", "", "Kot."}, "-w needs a file name"},
        {{"--pho=", "Kot."}, "--pho needs a file name"},
    };
    const TempDir dir;
    for (const UsageCase& c : cases) {
        const ProcessResult run = RunProgram(Options(dir, c.args));
        EXPECT_EQ(run.status, 64) << c.problem;
        EXPECT_EQ(run.err, "mowa: " + std::string(c.problem) + "\n" + kTryHelp);
        EXPECT_EQ(run.out, "") << c.problem;
    }
    EXPECT_TRUE(fs::is_empty(dir.path())) << "a usage error writes nothing";
}

TEST(CommandLineUsage, HelpAndVersionGoToStandardOutput) {
    const TempDir dir;
    const ProcessResult help = RunProgram(Options(dir, {"--help"}));
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(help.out.rfind("Usage: mowa ", 0), 0u) << help.out;
    // Help wins over the rest of the line, even over what would be a usage error later on.
    EXPECT_EQ(RunProgram(Options(dir, {"-f", "x", "-h", "text"})).out, help.out);

    const ProcessResult version = RunProgram(Options(dir, {"-V"}));
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("mowa ", 0), 0u);
    EXPECT_NE(version.out.find("\nLicense GPL-3.0-or-later: GNU GPL version 3 or later"), std::string::npos) << version.out;
    EXPECT_EQ(RunProgram(Options(dir, {"--version"})).out, version.out);
}

TEST(CommandLineUsage, TheReadmeShowsTheHelpAsItIs) {
    const TempDir dir;
    const ProcessResult help = RunProgram(Options(dir, {"--help"}));
    std::istringstream lines(help.out);
    std::string indented;
    for (std::string line; std::getline(lines, line);) indented += (line.empty() ? "" : "    " + line) + "\n";
    const std::string readme = ReadFile(fs::path(MOWA_SOURCE_DIR) / "README.md");
    EXPECT_NE(readme.find(indented), std::string::npos) << "README.md should hold, indented by four spaces:\n"
                                                        << indented;
}

class CommandLineSpeech : public ::testing::Test {
protected:
    ProcessResult Run(std::vector<std::string> args, std::string input = "") const {
        return RunProgram(Options(dir, std::move(args), std::move(input)));
    }
    // The dialogue's run on one typed line: its standard output and its phoneme file.
    std::pair<std::string, std::string> Dialogue(const std::string& line) const {
        const TempDir own;
        const ProcessResult run = RunProgram(Options(own, {}, line + "\n"));
        EXPECT_EQ(run.status, 0) << line << ": " << run.err;
        return {run.out, ReadFile(own.path() / "fonik.pho")};
    }
    std::string Wav(std::vector<std::string> args) const {
        const fs::path wav = dir.path() / "speech.wav";
        fs::remove(wav);
        args.insert(args.begin(), {"-w", wav.string()});
        const ProcessResult run = Run(args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "");
        return ReadFile(wav);
    }
    fs::path Path(const std::string& name) const { return dir.path() / name; }

    TempDir dir;
};

TEST_F(CommandLineSpeech, EachSentenceOfAWholeTextIsSpokenAsIfTypedAlone) {
    const std::string text =
        u8"Kot pije\nmleko. Pies je?\n\nLitwo! Ojczyzno moja! ty jesteś jak zdrowie...\n"
        u8"\n\n  Co robisz teraz\n\nA 2 koty?! ";
    const std::vector<std::string> sentences = {u8"Kot pije mleko.", u8"Pies je?",         u8"Litwo!",
                                                u8"Ojczyzno moja!",  u8"ty jesteś jak zdrowie...", u8"Co robisz teraz",
                                                u8"A 2 koty?!"};
    std::string listings;
    std::string phonemes;
    const std::string before = "+\n" "Wpisz zdanie:: \n";
    for (const std::string& sentence : sentences) {
        const auto [out, pho] = Dialogue(sentence);
        const std::string listing = out.substr(out.find(before) + before.size());
        listings += listing.substr(0, listing.size() - std::string("WRITE FINISHED\n").size());
        phonemes += pho;
    }
    WriteFile(Path("text.txt"), text);
    const ProcessResult run =
        Run({"--plain-prosody", "--list", "--pho", Path("text.pho").string(), "-f", Path("text.txt").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, listings);
    EXPECT_EQ(ReadFile(Path("text.pho")), phonemes);
}

TEST_F(CommandLineSpeech, TextFileAndStandardInputGiveTheSameOneWav) {
    const std::string text = "Kot pije mleko. Pies je?";
    WriteFile(Path("text.txt"), text);
    const std::string fromWords = Wav({"Kot", "pije", "mleko.", "Pies", "je?"});
    ASSERT_GT(fromWords.size(), 44u);
    EXPECT_EQ(fromWords.substr(0, 4), "RIFF");
    EXPECT_EQ(fromWords.find("RIFF", 4), std::string::npos) << "one header for the whole text";
    EXPECT_EQ(Wav({"-f", Path("text.txt").string()}), fromWords);

    const fs::path wav = Path("stdin.wav");
    const ProcessResult run = Run({"-f", "-", "--wav=" + wav.string()}, text);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadFile(wav), fromWords);

    // With the plain prosody, the WAV of the whole is the WAV of its sentences, one after the
    // other (the natural prosody's contour carries the engine's pitch across a sentence's end).
    const std::vector<int16_t> first = Samples(Wav({"--plain-prosody", "Kot pije mleko."}));
    const std::vector<int16_t> second = Samples(Wav({"--plain-prosody", "Pies je?"}));
    std::vector<int16_t> both = first;
    both.insert(both.end(), second.begin(), second.end());
    EXPECT_EQ(Samples(Wav({"--plain-prosody", text})), both);
}

TEST_F(CommandLineSpeech, A852TextOnAUtf8TerminalIsWarnedOfOnceUnlessQuiet) {
    WriteFile(Path("852.txt"), "\xBE\xA2\x88w pije. Pies \xA9 je.\n\nKot.");
    for (const bool quiet : {false, true}) {
        RunOptions options = Options(dir, {"-f", Path("852.txt").string()});
        if (quiet) options.args.push_back("-q");
        options.set["LC_ALL"] = "C.UTF-8";
        const ProcessResult run = RunProgram(options);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, quiet ? "" : "mowa: the text is not valid UTF-8 throughout; those parts were read as code page 852\n");
    }
    EXPECT_EQ(Run({"-f", Path("852.txt").string()}).err, "") << "852 is what a terminal of another locale expects";
}

// A Polish text from before UTF-8 is read in the code page its letters fit, with one line that
// says which, or in the one --encoding names.
TEST_F(CommandLineSpeech, AnOldPolishTextIsReadInItsCodePage) {
    const auto pho = [this](std::vector<std::string> args) {
        args.insert(args.begin(), {"-w", Path("e.wav").string(), "--pho", "-"});
        return Run(args);
    };
    const std::string spoken = pho({u8"Zażółć gęślą jaźń."}).out;
    const struct {
        const char* encoding;
        std::string bytes;
    } cases[] = {
        {"ISO-8859-2", "Za\xBF\xF3\xB3\xE6 g\xEA\xB6l\xB1 ja\xBC\xF1."},
        {"WINDOWS-1250", "Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoding);
        WriteFile(Path("old.txt"), c.bytes);
        const ProcessResult found = pho({"-f", Path("old.txt").string()});
        EXPECT_EQ(found.out, spoken);
        EXPECT_EQ(found.err, std::string("mowa: the text is not UTF-8; its letters are ") + c.encoding +
                                 "'s, so it is read so (name another with --encoding)\n");
        const ProcessResult named = pho({"--encoding", c.encoding, "-f", Path("old.txt").string()});
        EXPECT_EQ(named.out, spoken);
        EXPECT_EQ(named.err, "");
    }
    const ProcessResult unknown = Run({"--encoding=no-such", "Kot."});
    EXPECT_EQ(unknown.status, 64);
    EXPECT_EQ(unknown.err, "mowa: unknown encoding \"no-such\"; iconv -l lists the names\nTry 'mowa --help'.\n");
}

TEST_F(CommandLineSpeech, ATextWithoutSentencesIsSpokenAsAnEmptyLine) {
    const std::string silence = Dialogue("").second;
    ASSERT_EQ(silence, "_ 50\n");
    for (const std::string& text : {std::string(), std::string(" \n\t\n\n")}) {
        WriteFile(Path("empty.txt"), text);
        const std::string wav =
            Wav({"--plain-prosody", "--pho", Path("empty.pho").string(), "-f", Path("empty.txt").string()});
        const std::vector<int16_t> samples = Samples(wav);
        EXPECT_FALSE(samples.empty());
        EXPECT_EQ(Peak(samples), 0);
        EXPECT_EQ(ReadFile(Path("empty.pho")), silence);
    }
}

// Starts the program in `dir` with standard input empty, no setting of the player's but those
// of `set`, and standard output and error on the given descriptors, which are closed here once
// it has them; the caller reads what it needs and waits.
RunningProgram Start(const TempDir& dir, std::vector<std::string> args, int outFd, int errFd,
                     const std::map<std::string, std::string>& set = {}) {
    const Descriptor out(outFd);
    const Descriptor err(errFd != outFd ? errFd : -1);
    RunOptions options = Options(dir, std::move(args));
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("MBRPLAY_", 0) == 0) options.unset.push_back(entry.substr(0, entry.find('=')));
    }
    for (const auto& [name, value] : set) options.set[name] = value;
    options.inputPath = "/dev/null";
    options.outputFd = outFd;
    options.errorFd = errFd;
    return RunningProgram(options);
}

std::string ReadToEnd(int fd) {
    std::string bytes;
    char buffer[4096];
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<size_t>(got));
    close(fd);
    return bytes;
}

int OpenNull() { return open("/dev/null", O_WRONLY | O_CLOEXEC); }

// Text that comes slowly, as typed into a pipe: each sentence is spoken while the next has not
// come yet, not held back until it does.
TEST_F(CommandLineSpeech, ASentenceIsSpokenBeforeTheNextOneComes) {
    const fs::path text = Path("text.fifo");
    ASSERT_EQ(mkfifo(text.c_str(), 0600), 0);
    const fs::path wav = Path("speech.wav");
    RunningProgram mowa(Options(dir, {"-w", wav.string(), "-f", text.string()}));
    {
        const Descriptor writer(open(text.c_str(), O_WRONLY | O_CLOEXEC));
        ASSERT_GE(writer.get(), 0);
        // Some seconds of speech, more than the WAV writer keeps back.
        const std::string first = u8"Litwo, ojczyzno moja, ty jesteś jak zdrowie, ile cię trzeba cenić, ten tylko się dowie, kto cię stracił.\n";
        ASSERT_EQ(write(writer.get(), first.data(), first.size()), static_cast<ssize_t>(first.size()));
        ASSERT_TRUE(Eventually([&] { return fs::exists(wav) && fs::file_size(wav) >= 44 + 65536; }))
            << "the first sentence waited for the second";
        const std::string second = "Pies je.\n";
        ASSERT_EQ(write(writer.get(), second.data(), second.size()), static_cast<ssize_t>(second.size()));
    }
    const ProcessResult run = mowa.Wait();
    EXPECT_EQ(run.status, 0) << run.err;
}

TEST_F(CommandLineSpeech, AWavStreamsIntoAPipe) {
    const std::string file = Wav({"Kot pije mleko. Pies je?"});
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    RunningProgram mowa = Start(dir, {"-w", "-", "Kot pije mleko. Pies je?"}, fds[1], OpenNull());
    const std::string piped = ReadToEnd(fds[0]);
    ASSERT_EQ(mowa.Wait().status, 0);
    ASSERT_GT(piped.size(), 44u);
    EXPECT_EQ(piped.substr(0, 4), "RIFF");
    EXPECT_EQ(piped.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(piped.substr(36, 4), "data");
    EXPECT_EQ(Samples(piped), Samples(file)) << "nothing but the WAV goes to standard output";
}

// Standard output that already holds bytes keeps them: the WAV follows, its header completed
// where it was written, or with the stream's placeholder sizes where every write appends.
TEST_F(CommandLineSpeech, AWavOnStandardOutputFollowsWhatTheFileHeld) {
    const std::string file = Wav({"Kot pije."});
    ASSERT_GT(file.size(), 44u);
    std::string streamed = file;
    streamed.replace(4, 4, std::string("\x24\xF0\xFF\x7F", 4));
    streamed.replace(40, 4, std::string("\x00\xF0\xFF\x7F", 4));
    for (const bool append : {false, true}) {
        const fs::path out = Path(append ? "appended.wav" : "after.wav");
        const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | (append ? O_APPEND : 0), 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(write(fd, "HEAD", 4), 4);
        ASSERT_EQ(Start(dir, {"-w", "-", "Kot pije."}, fd, OpenNull()).Wait().status, 0);
        EXPECT_TRUE(ReadFile(out) == "HEAD" + (append ? streamed : file)) << out;
    }
}

TEST_F(CommandLineSpeech, AListingThatCannotBeWrittenIsStatus4) {
    int errors[2];
    ASSERT_EQ(pipe2(errors, O_CLOEXEC), 0);
    std::string text;
    for (int i = 0; i < 500; ++i) text += "Kot pije mleko. ";  // a listing far beyond one buffer
    RunningProgram mowa = Start(dir, {"--list", text}, open("/dev/full", O_WRONLY | O_CLOEXEC), errors[1]);
    EXPECT_EQ(ReadToEnd(errors[0]), "mowa: cannot write to standard output: No space left on device\n");
    EXPECT_EQ(mowa.Wait().status, 4);
}

// Without standard output, only a run that has something for it fails.
TEST_F(CommandLineSpeech, AMissingStandardOutputFailsOnlyWhatWritesThere) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* err;
    };
    const Case cases[] = {
        {{"Kot pije."}, 0, ""},
        {{"--list", "Kot pije."}, 4, "mowa: cannot write to standard output: Bad file descriptor\n"},
        {{"-w", "-", "Kot pije."}, 3,
         "mowa: cannot speak: cannot write the WAV stream on standard output: Bad file descriptor\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        RunOptions options = Options(dir, c.args);
        options.closed = {1};
        const ProcessResult run = RunProgram(options);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.err);
    }
}

TEST_F(CommandLineSpeech, RateAndVolumeScaleTheSpeechAndPitchKeepsItsLength) {
    const std::string text = "Litwo! Ojczyzno moja! ty jestes jak zdrowie.";
    const std::vector<int16_t> plain = Samples(Wav({text}));
    ASSERT_FALSE(plain.empty());
    const double length = static_cast<double>(plain.size());
    EXPECT_NEAR(Samples(Wav({"--rate", "200", text})).size() / length, 0.5, 0.05);
    EXPECT_NEAR(Samples(Wav({"--rate=50", text})).size() / length, 2.0, 0.2);

    const std::vector<int16_t> high = Samples(Wav({"--pitch", "200", text}));
    EXPECT_NEAR(high.size() / length, 1.0, 0.05);
    EXPECT_NE(high, plain);

    const std::vector<int16_t> quieter = Samples(Wav({"--volume", "50", text}));
    ASSERT_EQ(quieter.size(), plain.size());
    EXPECT_NEAR(Peak(quieter), Peak(plain) / 2.0, Peak(plain) * 0.02);
    const std::vector<int16_t> silent = Samples(Wav({"--volume", "0", text}));
    EXPECT_EQ(silent.size(), plain.size()) << "silence as long as the speech";
    EXPECT_EQ(Peak(silent), 0);
    EXPECT_EQ(Samples(Wav({"--rate", "100", "--pitch", "100", "--volume", "100", text})), plain);

    // The phoneme file holds what was spoken: its durations add up to the speech's length at
    // every rate, and its pitches follow --pitch.
    for (const char* rate : {"50", "100", "400"}) {
        SCOPED_TRACE(rate);
        const std::vector<int16_t> spoken = Samples(Wav({"--rate", rate, "--pitch", "200", "--pho", Path("r.pho").string(), text}));
        std::istringstream lines(ReadFile(Path("r.pho")));
        double milliseconds = 0;
        int highest = 0;
        for (std::string line; std::getline(lines, line);) {
            std::istringstream fields(line);
            std::string symbol;
            int duration = 0;
            fields >> symbol >> duration;
            milliseconds += duration;
            for (int percent = 0, hertz = 0; fields >> percent >> hertz;) highest = std::max(highest, hertz);
        }
        EXPECT_NEAR(spoken.size() / (milliseconds * 16), 1.0, 0.03);
        EXPECT_GT(highest, 500) << "the voice's pitch twice over";
    }

    // The top of the scale is as loud as it gets without clipping.
    const std::vector<int16_t> loudest = Samples(Wav({"--volume", "400", "Uwaga! Pali się! Wszyscy na zewnątrz!"}));
    const std::vector<int16_t> loud = Samples(Wav({"Uwaga! Pali się! Wszyscy na zewnątrz!"}));
    EXPECT_GT(Peak(loudest), 2 * Peak(loud));
    EXPECT_EQ(std::count_if(loudest.begin(), loudest.end(), [](int16_t s) { return s == 32767 || s <= -32767; }), 0);
}

TEST_F(CommandLineSpeech, WithoutPhoNoFileIsWrittenAndTheDirectoryMayBeReadOnly) {
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    const ProcessResult run = Run({"Kot pije mleko."});
    const ProcessResult fromStdin = Run({"-q", "-f", "-"}, "Pies je.");
    fs::permissions(dir.path(), fs::perms::owner_all);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out + run.err, "");
    EXPECT_EQ(fromStdin.status, 0) << fromStdin.err;
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST_F(CommandLineSpeech, ALongSentenceIsCutAtSpacesIntoPiecesAndNoWordIsLost) {
    std::string words;
    for (int i = 0; words.size() < 9000; ++i) words += std::string(i % 2 ? "kot " : "pies ");
    const ProcessResult run = Run({"--plain-prosody", "--list", "--pho", Path("long.pho").string(), words});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> pieces;
    for (std::string rest = words.substr(0, words.size() - 1); !rest.empty();) {
        const size_t cut = rest.size() <= 3999 ? rest.size() : rest.rfind(' ', 3999);
        pieces.push_back(rest.substr(0, cut));
        rest = cut == rest.size() ? "" : rest.substr(cut + 1);
    }
    ASSERT_EQ(pieces.size(), 3u);
    std::string phonemes;
    for (const std::string& piece : pieces) phonemes += Dialogue(piece).second;
    EXPECT_EQ(ReadFile(Path("long.pho")), phonemes);
    EXPECT_EQ(run.err, "") << "no warning for a cut";
}

// -x and --ipa print the pronunciation sentence by sentence, stress marked, and speak nothing.
TEST_F(CommandLineSpeech, PhonemesAndIpaPrintThePronunciationOfEachSentence) {
    const std::string text = u8"Kot pije mleko, a matematyka jest trudna. Byliśmy w 2 miastach?";
    const struct {
        const char* option;
        const char* printed;
    } cases[] = {
        {"-x", u8"\"kot \"pije \"mleko, a mate\"matIka \"jest \"trudna\n\"bIlis'mI v \"dvux \"mjastax\n"},
        {"--ipa", u8"ˈkɔt ˈpijɛ ˈmlɛkɔ, a matɛˈmatɨka ˈjɛst ˈtrudna\nˈbɨliɕmɨ v ˈdvux ˈmjastax\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        const ProcessResult run = Run({c.option, text});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.printed);
        EXPECT_EQ(run.err, "");
    }
    const ProcessResult both = Run({"--ipa", "-w", Path("x.wav").string(), "Kot."});
    EXPECT_EQ(both.status, 64);
    EXPECT_FALSE(fs::exists(Path("x.wav")));
}

// -m reads SSML as the speech service does: a break is its pause, say-as, sub, prosody and
// emphasis say their text as they ask, other tags say nothing.
TEST_F(CommandLineSpeech, SsmlIsReadAsTheSpeechServiceReadsIt) {
    const auto pho = [this](std::vector<std::string> args) {
        args.insert(args.begin(), {"-w", Path("m.wav").string(), "--pho", "-"});
        const ProcessResult run = Run(args);
        EXPECT_EQ(run.status, 0) << run.err;
        return run.out;
    };
    EXPECT_EQ(pho({"-m", "<speak>Kot pije.<break time=\"300ms\"/>Pies je.</speak>"}),
              pho({"Kot pije."}) + "_ 300\n" + pho({"Pies je."}));
    EXPECT_EQ(pho({"--ssml", "<speak><p><s>Kot <b>pije</b> &amp; je.</s></p><mark name=\"a\"/></speak>"}),
              pho({"Kot pije & je."}));
    EXPECT_EQ(pho({"-m", "<say-as interpret-as=\"characters\">PZU</say-as>"}), pho({"pe zet u"}));
    // A mark inside a sentence makes no pause of a sentence.
    const std::string marked = pho({"-m", "<speak>Kot pije<mark name=\"a\"/> mleko.</speak>"});
    EXPECT_EQ(marked.find("\n_ 550\n"), marked.rfind("\n_ 550\n")) << marked;
    EXPECT_EQ(pho({"-m", "<say-as interpret-as=\"digits\">123</say-as>"}), pho({"jeden dwa trzy"}));
    EXPECT_EQ(pho({"-m", "<sub alias=\"kropka\">.</sub>"}), pho({"kropka"}));
    // <prosody rate="50%"> is said twice as long.
    const auto length = [](const std::string& lines) {
        std::istringstream rows(lines);
        int total = 0;
        for (std::string row; std::getline(rows, row);) total += std::stoi(row.substr(row.find(' ') + 1));
        return total;
    };
    EXPECT_NEAR(length(pho({"-m", "<prosody rate=\"50%\">Kot pije mleko.</prosody>"})),
                2.0 * length(pho({"Kot pije mleko."})), 10.0);
}

// --punct, --spell and --capitals say the text as the speech service's settings do.
TEST_F(CommandLineSpeech, PunctuationAndSpellingAreSaidAsTheSpeechServiceSaysThem) {
    const struct {
        std::vector<std::string> options;
        const char* text;
        const char* sameAs;
    } cases[] = {
        {{"--punct"}, "Kot, pies; dom.", "Kot przecinek, pies średnik; dom kropka."},
        {{"--punct=@%"}, "Kot, 5% @ dom.", "Kot, 5 procent małpa dom."},
        {{"--spell"}, "Ala ma", "a el a, em a"},
        {{"--spell", "--capitals"}, "Ala", "duże a el a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> args = c.options;
        args.insert(args.end(), {"-x", c.text});
        EXPECT_EQ(Run(args).out, Run({"-x", c.sameAs}).out);
    }
    const ProcessResult alone = Run({"--capitals", "Ala."});
    EXPECT_EQ(alone.status, 64);
}

// -w by the file's extension: FLAC, Ogg Vorbis, Opus and MP3 through libsndfile, WAV otherwise.
TEST_F(CommandLineSpeech, TheWavOptionWritesTheFormatItsExtensionNames) {
    const struct {
        const char* name;
        std::string starts;  // the format's magic bytes (an MP3 frame's sync)
    } cases[] = {
        {"book.flac", "fLaC"}, {"book.ogg", "OggS"}, {"book.opus", "OggS"}, {"BOOK.MP3", "\xFF"}, {"book.wave", "RIFF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessResult run = Run({"-q", "-w", Path(c.name).string(), "Kot pije mleko z miski."});
        EXPECT_EQ(run.status, 0) << run.err;
        const std::string file = ReadFile(Path(c.name));
        EXPECT_GT(file.size(), 1000u);
        EXPECT_EQ(file.substr(0, c.starts.size()), c.starts);
    }
    const ProcessResult failed = Run({"-q", "-w", Path("no-such-folder/book.ogg").string(), "Kot."});
    EXPECT_EQ(failed.status, 3);
    EXPECT_EQ(failed.err.rfind("mowa: cannot speak: cannot write sound file \"" + Path("no-such-folder/book.ogg").string() + "\": ", 0), 0u)
        << failed.err;
}

// A failure names what the user gave: the device of -d is to be mended with -d, not with the
// player's settings.
TEST_F(CommandLineSpeech, ADeviceThatCannotOpenNamesTheOptionThatNamedIt) {
    const ProcessResult run = Run({"-q", "-d", "no-such-device", "Kot."});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err, "mowa: cannot speak: cannot open sound device \"no-such-device\": No such file or directory; give -d an "
                       "ALSA device that exists (aplay -L lists them), or -w a WAV file\n");
}

// A file that is no text (a program, an image) is refused before a word is spoken, unless the
// user insists.
TEST_F(CommandLineSpeech, AFileThatIsNotTextIsRefusedUnlessForced) {
    std::string controls = "Kot pije mleko.";
    for (int i = 0; i < 4; ++i) controls += "\x01\x02\x1b\x7f";
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> options;
        int status;
        std::string err;
    } cases[] = {
        {"NUL bytes", std::string("Kot\0pije.", 10), {}, 4, "mowa: \"" + Path("t.bin").string() + "\" is not text (it holds NUL bytes); to speak it anyway, add --force\n"},
        {"mostly control bytes", controls, {}, 4, "mowa: \"" + Path("t.bin").string() + "\" is not text (it holds mostly control bytes); to speak it anyway, add --force\n"},
        {"a text with an escape and form feeds", "Kot pije.\f\x1b[0m Pies je.\f\n", {}, 0, ""},
        {"NUL bytes, forced", std::string("Kot\0pije.", 10), {"--force"}, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(Path("t.bin"), c.bytes);
        fs::remove(Path("t.wav"));
        std::vector<std::string> args = c.options;
        args.insert(args.end(), {"-q", "-w", Path("t.wav").string(), "-f", Path("t.bin").string()});
        const ProcessResult run = Run(args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(fs::exists(Path("t.wav")), c.status == 0) << "a refused file speaks nothing";
    }
    const ProcessResult zero = Run({"-q", "-w", Path("z.wav").string(), "-f", "/dev/zero"});
    EXPECT_EQ(zero.status, 4);
    EXPECT_EQ(zero.err, "mowa: \"/dev/zero\" is not text (it holds NUL bytes); to speak it anyway, add --force\n");
}

TEST_F(CommandLineSpeech, ATextThatCannotBeReadIsStatus4) {
    fs::create_directory(Path("folder"));
    const std::string dir = Path("").string();
    const struct {
        std::string name;
        std::string shown;
        const char* reason;
    } cases[] = {
        {dir + "missing.txt", dir + "missing.txt", "No such file or directory"},
        {dir + "folder", dir + "folder", "Is a directory"},
        // No name can forge a line of its own or reach the terminal as a command.
        {dir + "x\nmowa: fake line", dir + "x^Jmowa: fake line", "No such file or directory"},
        {dir + "\x1b]0;title\a", dir + "^[]0;title^G", "No such file or directory"},
    };
    for (const auto& c : cases) {
        const ProcessResult run = Run({"-f", c.name});
        EXPECT_EQ(run.status, 4) << c.name;
        EXPECT_EQ(run.err, "mowa: cannot read \"" + c.shown + "\": " + c.reason + "\n");
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(CommandLineSpeech, FailuresOfPhonemeFileDeviceAndVoiceKeepTheirStatus) {
    const std::string unwritable = Path("no/such.pho").string();
    const ProcessResult pho = Run({"--pho", unwritable, "Kot."});
    EXPECT_EQ(pho.status, 2);
    EXPECT_EQ(pho.err, "mowa: cannot write \"" + unwritable + "\": No such file or directory\n");
    const ProcessResult forged = Run({"--pho", Path("no/\x1b[2J\n.pho").string(), "Kot."});
    EXPECT_EQ(forged.err, "mowa: cannot write \"" + Path("no/^[[2J^J.pho").string() + "\": No such file or directory\n");

    const ProcessResult device = Run({"-d", "nonexistent-device", "Kot."});
    EXPECT_EQ(device.status, 3);
    EXPECT_EQ(device.err.rfind("mowa: cannot speak: cannot open sound device \"nonexistent-device\"", 0), 0u) << device.err;
    EXPECT_EQ(std::count(device.err.begin(), device.err.end(), '\n'), 1) << device.err;
    for (const auto& [option, name, shown] :
         {std::tuple{"-d", "bad\ndevice", "\"bad^Jdevice\""}, {"-w", "no/\x1b[1mx.wav", "^[[1mx.wav\": No such file"}}) {
        const ProcessResult run = Run({option, option == std::string("-w") ? Path(name).string() : name, "Kot."});
        EXPECT_EQ(run.status, 3) << option;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(shown), std::string::npos) << run.err;
    }

    RunOptions noVoice = Options(dir, {"Kot."});
    noVoice.set["MBRPLAY_VOICE_PATH"] = dir.path().string();
    const ProcessResult voice = RunProgram(noVoice);
    EXPECT_EQ(voice.status, 255);
    EXPECT_EQ(voice.out, "");
    EXPECT_EQ(voice.err.rfind("mowa: voice \"pl1\" not found", 0), 0u) << voice.err;
    EXPECT_FALSE(fs::exists(Path("no")));
}

// Whether this machine can open a pseudo-terminal (a chroot without /dev/pts cannot).
bool TerminalsOpen() {
    int master = -1;
    int slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return false;
    close(master);
    close(slave);
    return true;
}

// Standard error as a terminal: the progress line and its absence with -q.
std::string ProgressOnTerminal(const TempDir& dir, std::vector<std::string> args) {
    int master = -1;
    int slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return "no terminal";
    RunningProgram mowa = Start(dir, std::move(args), OpenNull(), slave);
    const std::string shown = ReadToEnd(master);  // ends with EIO once the program has gone
    EXPECT_EQ(mowa.Wait().status, 0);
    return shown;
}

// The progress line without the time left, which depends on the machine's pace, and without
// the clearing of the line's rest.
std::string WithoutTimeLeft(std::string shown) {
    for (std::size_t at; (at = shown.find("\x1b[K")) != std::string::npos;) shown.erase(at, 3);
    for (std::size_t left; (left = shown.find(" s left")) != std::string::npos;) {
        const std::size_t start = shown.rfind(", ", left);
        shown.erase(start, left + 7 - start);
    }
    return shown;
}

TEST_F(CommandLineSpeech, ProgressShowsOnATerminalUnlessQuiet) {
    if (!TerminalsOpen()) GTEST_SKIP() << "no pseudo-terminal can be opened here (is /dev/pts mounted?)";
    WriteFile(Path("text.txt"), "Kot pije. Pies je.\n\nAla ma kota.");
    const std::string wav = Path("out.wav").string();
    const std::string shown = ProgressOnTerminal(dir, {"-w", wav, "-f", Path("text.txt").string()});
    EXPECT_EQ(WithoutTimeLeft(shown),
              "\rmowa: 0 of 3 sentences (0%)\rmowa: 1 of 3 sentences (33%)\rmowa: 2 of 3 sentences (66%)"
              "\rmowa: 3 of 3 sentences (100%)\r\n");
    EXPECT_NE(shown.find("mowa: 2 of 3 sentences (66%, "), std::string::npos) << "the time left is not shown: " << shown;
    // An empty text is one moment of silence, one sentence.
    WriteFile(Path("empty.txt"), "");
    EXPECT_EQ(WithoutTimeLeft(ProgressOnTerminal(dir, {"-w", wav, "-f", Path("empty.txt").string()})),
              "\rmowa: 0 of 1 sentence (0%)\rmowa: 1 of 1 sentence (100%)\r\n");
    EXPECT_EQ(ProgressOnTerminal(dir, {"-q", "-w", wav, "-f", Path("text.txt").string()}), "");
    EXPECT_EQ(ProgressOnTerminal(dir, {"-d", "null", "-f", Path("text.txt").string()}), "") << "only for a file";
}

// A text that grows while it is spoken outgrows the count made at the start: the count is then
// dropped, and no line shows more sentences done than it says there are.
TEST_F(CommandLineSpeech, ProgressDropsTheTotalOfATextThatOutgrewIt) {
    if (!TerminalsOpen()) GTEST_SKIP() << "no pseudo-terminal can be opened here (is /dev/pts mounted?)";
    // An engine of the test's that takes its input only once told to, so that the text can
    // grow while the first sentences wait in its pipe.
    const fs::path bin = Path("bin");
    fs::create_directories(bin);
    const fs::path go = Path("go");
    ASSERT_EQ(mkfifo(go.c_str(), 0600), 0);
    WriteExecutable(bin / "mbrola", "#!/bin/sh\n" + PrintfCommand(AuStream(16000, {1, 2, 3})) + "\nread line < '" +
                                        go.string() + "'\nexec cat > /dev/null\n");
    std::string sentences;
    for (int i = 0; i < 1000; ++i) sentences += "Kot pije. ";
    const fs::path text = Path("text.txt");
    WriteFile(text, sentences);
    int master = -1;
    int slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    RunningProgram mowa = Start(dir, {"-w", Path("out.wav").string(), "-f", text.string()}, OpenNull(), slave,
                                {{"PATH", bin.string() + ":" + std::getenv("PATH")}});

    std::string shown;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (shown.find("mowa: 0 of 1000 sentences (0%)") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd readable{master, POLLIN, 0};
        if (poll(&readable, 1, 100) != 1) continue;
        char buffer[4096];
        const ssize_t got = read(master, buffer, sizeof buffer);
        if (got <= 0) break;
        shown.append(buffer, static_cast<std::size_t>(got));
    }
    ASSERT_NE(shown.find("mowa: 0 of 1000"), std::string::npos) << shown;
    std::ofstream(text, std::ios::app) << sentences;
    {
        const Descriptor release(open(go.c_str(), O_WRONLY | O_CLOEXEC));
        ASSERT_EQ(write(release.get(), "\n", 1), 1);
    }
    shown += ReadToEnd(master);
    EXPECT_EQ(mowa.Wait().status, 0);

    EXPECT_NE(shown.find("\rmowa: 2000 sentences"), std::string::npos) << "the grown text was not all spoken";
    for (std::size_t at = shown.find(" of "); at != std::string::npos; at = shown.find(" of ", at + 1)) {
        const std::size_t start = shown.rfind("mowa: ", at) + 6;
        const unsigned long done = std::stoul(shown.substr(start, at - start));
        const unsigned long total = std::stoul(shown.substr(at + 4));
        ASSERT_LE(done, total) << shown.substr(start - 6, 40);
    }
}

}  // namespace
