#include "mbrplay/mbrplay.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <charconv>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "mbrplay/au_stream.h"
#include "mbrplay/error_text.h"
#include "mbrplay/pcm.h"
#include "mbrplay/phoneme_stream.h"
#include "mbrplay/posix_handles.h"
#include "mbrplay/wav_writer.h"
#include "platform/ending_signals.h"

namespace mbrplay {

namespace {

// The engine's reason for failing, when quoted in an error.
constexpr std::size_t kQuotedMessageRoom = 100;
// Engine messages kept while it runs, the latest ones; one line of them may be shown.
constexpr std::size_t kKeptMessageBytes = 4096;
// The engine writes its audio in pieces of a page. A pipe that holds many of them lets the
// audio be taken in large blocks whenever the sink is busy, and the engine go on meanwhile.
constexpr int kAudioPipeBytes = 1 << 20;
// Audio taken in one go at most, so that the engine's messages and input are still seen to.
constexpr std::size_t kAudioTurnBytes = 1 << 20;
// Audio handed to the sink at a time, as a fraction of a second: a device takes it at the
// pace it plays, and a signal is seen to in between.
constexpr std::uint32_t kSinkSlicesPerSecond = 4;
// What an engine asked to stop gets before it is killed.
constexpr std::chrono::milliseconds kEngineGrace{500};
// Sample rates a WAV file and ALSA can both hold, and the engine may send.
constexpr std::uint32_t kLowestSampleRate = 1000;
constexpr std::uint32_t kHighestSampleRate = 384000;
// How long the engine's audio gathers in an emptied pipe before it is taken. The engine
// writes a page at a time, and waking for each costs more than the rest of the audio's way
// to the sink; a millisecond of speech synthesis fills a small part of the pipe.
constexpr int kAudioGatherMilliseconds = 1;

const char kDeviceAdvice[] = "; set MBRPLAY_DEVICE to an ALSA device (see aplay -L) or MBRPLAY_WAV to a file";

// A place listed where something was not found keeps at least this much of its name, or its
// whole name; fewer places are listed instead.
constexpr std::size_t kListedNameRoom = 40;

// An environment setting, with an empty value counting as unset.
const char* Setting(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

bool IsRegularFileWithAccess(const std::string& path, int mode) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && access(path.c_str(), mode) == 0;
}

// Empty entries are skipped: the current directory is searched only when named.
std::vector<std::string> SplitDirectoryList(std::string_view list) {
    std::vector<std::string> directories;
    while (!list.empty()) {
        const std::size_t colon = std::min(list.find(':'), list.size());
        if (colon > 0) directories.emplace_back(list.substr(0, colon));
        list.remove_prefix(std::min(colon + 1, list.size()));
    }
    return directories;
}

// `what`, the places joined with ", ", and `advice`: as many places as fit into an error
// text with enough of each name to tell them apart, the rest counted as "and N more".
ErrorText MissingSentence(const std::string& what, const std::vector<std::string>& places, const std::string& advice) {
    for (std::size_t listed = places.size(); listed > 0; --listed) {
        ErrorText text(what);
        for (std::size_t i = 0; i < listed; ++i) text.Add(i == 0 ? "" : ", ").AddName(places[i]);
        if (listed < places.size()) text.Add(" and " + std::to_string(places.size() - listed) + " more");
        text.Add(advice);
        std::size_t longest = 0;
        for (std::size_t i = 0; i < listed; ++i) longest = std::max(longest, places[i].size());
        if (listed == 1 || text.NameRoom(kErrorTextRoom) >= std::min(longest, kListedNameRoom)) return text;
    }
    return ErrorText(what + "no place" + advice);
}

bool IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

std::vector<std::string> VoiceCandidates(const std::string& name) {
    if (const char* voicePath = Setting("MBRPLAY_VOICE_PATH")) {
        std::vector<std::string> candidates;
        for (const std::string& directory : SplitDirectoryList(voicePath)) {
            candidates.push_back(directory + "/" + name + "/" + name);
            candidates.push_back(directory + "/" + name);
        }
        return candidates;
    }
    return {"/usr/share/mbrola/" + name + "/" + name, "/usr/share/mbrola/" + name,
            "/usr/local/share/mbrola/" + name + "/" + name};
}

std::string FindVoice(const std::string& name) {
    const std::vector<std::string> candidates = VoiceCandidates(name);
    for (const std::string& candidate : candidates) {
        if (IsRegularFileWithAccess(candidate, R_OK)) return candidate;
    }
    const std::string package = "mbrola-" + name;
    const std::string advice = Setting("MBRPLAY_VOICE_PATH")
                                   ? "; install the Debian package " + package + " or correct MBRPLAY_VOICE_PATH"
                                   : "; install the Debian package " + package;
    if (candidates.empty()) {
        throw PlayerError(ErrorText("voice \"").AddName(name).Add("\" not found: MBRPLAY_VOICE_PATH names no directory" + advice));
    }
    throw PlayerError(MissingSentence("voice " + QuotedName(name) + " not found in ", candidates, advice));
}

std::string FindEngine() {
    const char kEngine[] = "mbrola";
    const char kAdvice[] = "; install the Debian package mbrola";
    const char* path = std::getenv("PATH");
    const std::vector<std::string> directories = SplitDirectoryList(path ? path : "");
    for (const std::string& directory : directories) {
        const std::string candidate = directory + "/" + kEngine;
        if (IsRegularFileWithAccess(candidate, X_OK)) return candidate;
    }
    if (directories.empty()) {
        throw PlayerError(std::string("the speech engine mbrola was not found: ") +
                          (path ? "PATH names no directory" : "PATH is not set") + kAdvice);
    }
    throw PlayerError(MissingSentence("the speech engine mbrola was not found in ", directories, kAdvice));
}

// Keeps a file name that starts with "-" from being read as an engine option.
std::string AsOperand(const std::string& path) { return path.compare(0, 1, "-") == 0 ? "./" + path : path; }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trimmed(std::string_view line) {
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
    return line;
}

bool IsWarning(std::string_view line) {
    constexpr std::string_view kWarning = "warning";
    if (line.size() < kWarning.size()) return false;
    return std::equal(kWarning.begin(), kWarning.end(), line.begin(),
                      [](char expected, char c) { return expected == std::tolower(static_cast<unsigned char>(c)); });
}

// The engine's own reason for failing. Its warnings come first and its fatal message may be
// followed by lines of advice, so the reason is the first line that is not a warning. It is
// shown as a quote: the engine quotes the phoneme line it choked on, which may hold any byte
// of the typed text, and the reason must stay one line that a terminal shows as it is.
std::string_view EngineReason(std::string_view messages) {
    std::string_view reason;
    while (!messages.empty()) {
        const std::size_t newline = std::min(messages.find('\n'), messages.size());
        const std::string_view line = Trimmed(messages.substr(0, newline));
        messages.remove_prefix(std::min(newline + 1, messages.size()));
        if (line.empty()) continue;
        reason = line;
        if (!IsWarning(line)) break;
    }
    return reason;
}

std::string DescribeEnd(int status) {
    if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) {
        const int signalNumber = WTERMSIG(status);
        const char* name = strsignal(signalNumber);
        return "killed by signal " + std::to_string(signalNumber) + (name ? std::string(", ") + name : std::string());
    }
    return "wait status " + std::to_string(status);
}

// Takes the audio when MBR_PLAY_AUDIO_OUT is not asked for.
class DroppedAudio final : public SampleSink {
public:
    void Write(const std::int16_t*, std::size_t) override {}
    void Finish() override {}
    void Stop() noexcept override {}
};

// Where the audio goes; a choice left empty falls back on the settings in the environment.
struct Destination {
    bool audioOut = true;
    bool wavToStandardOutput = false;
    std::string wavFile;
    std::string device;
};

std::unique_ptr<SampleSink> OpenSink(std::uint32_t sampleRate, const Destination& destination,
                                     const EndingSignals& signals) {
    if (!destination.audioOut) return std::make_unique<DroppedAudio>();
    if (destination.wavToStandardOutput) {
        return std::make_unique<WavWriter>(WavWriter::ToStandardOutput(sampleRate, signals));
    }
    if (!destination.wavFile.empty()) return std::make_unique<WavWriter>(destination.wavFile, sampleRate, signals);
    const char* wavFile = destination.device.empty() ? Setting("MBRPLAY_WAV") : nullptr;
    if (wavFile) return std::make_unique<WavWriter>(wavFile, sampleRate, signals);
    const char* device = destination.device.empty() ? Setting("MBRPLAY_DEVICE") : destination.device.c_str();
    try {
        return std::make_unique<PcmPlayback>(device ? device : "default", sampleRate);
    } catch (const PlayerError& error) {
        throw PlayerError(ErrorText().Add(error.Text()).Add(kDeviceAdvice));
    }
}

// The engine's audio pipe: large where the system allows it (the default size still works,
// only in smaller pieces), and read without blocking so that it can be emptied in one turn.
Pipe MakeAudioPipe() {
    Pipe audio = MakePipe();
    (void)fcntl(audio.readEnd.Get(), F_SETPIPE_SZ, kAudioPipeBytes);
    if (fcntl(audio.readEnd.Get(), F_SETFL, O_NONBLOCK) != 0) {
        throw std::system_error(errno, std::generic_category(), "cannot set up the engine's audio");
    }
    return audio;
}

// The whole phoneme text as one piece.
class OnePiece final : public PhonemeSource {
public:
    explicit OnePiece(std::string text) : text_(std::move(text)) {}
    std::optional<std::string> NextPiece() override { return std::exchange(text_, std::string()); }

private:
    std::string text_;
};

// Follows each piece with the engine's flush command, which makes it synthesise all it holds
// instead of waiting for the phoneme that would follow.
class FlushedPieces final : public PhonemeSource {
public:
    explicit FlushedPieces(PhonemeSource& pieces) : pieces_(pieces) {}
    std::optional<std::string> NextPiece() override {
        std::optional<std::string> piece = pieces_.NextPiece();
        if (piece && !piece->empty()) *piece += "#\n";
        return piece;
    }
    int WaitFd() const override { return pieces_.WaitFd(); }

private:
    PhonemeSource& pieces_;
};

struct EngineRun {
    std::string enginePath;
    std::vector<std::string> arguments;  // argv[0] first
    PhonemeSource* phonemes = nullptr;   // fed to the engine's standard input, which is empty otherwise
    std::string voicePath;               // for error texts, as the next
    std::string inputDescription;
    Destination destination;
    bool silent = false;  // the samples are replaced by silence
};

// One run of the engine, from its start until its speech has been played. The audio is
// streamed to the sink as it comes, so that speech starts long before a long sentence has
// been synthesised; the engine's messages are collected meanwhile and shown only if it fails.
class EngineSession {
public:
    EngineSession(const EngineRun& run, const EndingSignals& signals)
        : run_(run), signals_(signals), phonemes_(Feeding() ? MakePipe() : Pipe{}), engine_(StartEngine()) {}

    // Throws PlayerError and friends, or Interrupted; the engine is stopped and reaped by then,
    // and a WAV file completed with the speech so far.
    void Speak() {
        try {
            SpeakToTheEnd();
        } catch (...) {
            StopSpeaking();
            throw;
        }
    }

private:
    enum Stream { kAudio, kMessages, kPhonemes, kSignals, kText };

    void SpeakToTheEnd() {
        while (watched_[kAudio].fd >= 0 || watched_[kMessages].fd >= 0) {
            // While the audio gathers, its pipe is watched only for its end, which poll reports
            // whatever is asked for; the other streams wake the loop at once as always.
            watched_[kAudio].events = gatheringAudio_ ? 0 : POLLIN;
            if (poll(watched_.data(), watched_.size(), gatheringAudio_ ? kAudioGatherMilliseconds : -1) < 0) {
                if (errno == EINTR) continue;
                throw std::system_error(errno, std::generic_category(), "cannot wait for the speech engine");
            }
            if (watched_[kPhonemes].revents != 0) SendPhonemes();
            if (watched_[kText].fd >= 0 && watched_[kText].revents != 0 && TakePiece()) SendPhonemes();
            if (watched_[kAudio].revents != 0 || gatheringAudio_) TakeAudio();
            if (watched_[kMessages].revents != 0) TakeMessages();
            if (watched_[kSignals].revents != 0) SeeToSignals();
        }
        // A signal from the terminal reaches the engine too, which may have ended by it.
        SeeToSignals();
        StopWatching(kPhonemes, phonemes_.writeEnd);
        CheckEngineEnd(engine_.Wait(signals_));
        CheckSampleRate();
        if (samplesTaken_ == 0) throw PlayerError("the engine produced no sound");
        sink_->Finish();
        sink_.reset();
    }

    // After a failure or a signal: the engine is asked to end and reaped, and the sink keeps
    // what it was given.
    void StopSpeaking() noexcept {
        engine_.Stop(kEngineGrace);
        if (sink_) sink_->Stop();
    }

    bool Feeding() const { return run_.phonemes != nullptr; }

    ChildProcess StartEngine() {
        UniqueFd input;
        if (Feeding()) {
            // Writes must never block: the engine may be waiting for us to read its audio.
            if (fcntl(phonemes_.writeEnd.Get(), F_SETFL, O_NONBLOCK) != 0) {
                throw std::system_error(errno, std::generic_category(), "cannot set up the engine's input");
            }
            input = std::move(phonemes_.readEnd);
        } else {
            input = OpenDevNull();
        }
        try {
            ChildProcess engine = ChildProcess::Spawn(run_.enginePath, run_.arguments, input.Get(),
                                                      audio_.writeEnd.Get(), messages_.writeEnd.Get());
            // Only the engine may hold these, or its end would never be seen.
            audio_.writeEnd.Reset();
            messages_.writeEnd.Reset();
            return engine;
        } catch (const std::system_error& error) {
            throw PlayerError(ErrorText("cannot start the speech engine ").AddName(run_.enginePath).Add(": " + error.code().message()));
        }
    }

    void StopWatching(Stream stream, UniqueFd& fd) {
        watched_[stream].fd = -1;
        fd.Reset();
    }

    // The next piece is asked for only when the pipe has room again, so a fast source waits
    // for the engine instead of piling up text.
    void SendPhonemes() {
        // While the source waits for its text the pipe is watched only for its end: the engine
        // stopped reading, and its exit status will tell why.
        if (watched_[kText].fd >= 0) {
            watched_[kText].fd = -1;
            return StopWatching(kPhonemes, phonemes_.writeEnd);
        }
        if (pieceSent_ == piece_.size()) {
            // A waiting signal is seen to in its turn, once the audio already sent is taken.
            if (signals_.Waiting() || !TakePiece()) return;
        }
        const ssize_t sent = write(phonemes_.writeEnd.Get(), piece_.data() + pieceSent_, piece_.size() - pieceSent_);
        if (sent > 0) pieceSent_ += static_cast<std::size_t>(sent);
        // EPIPE: the engine stopped reading; its exit status will tell why.
        if (sent < 0 && errno != EINTR && errno != EAGAIN) StopWatching(kPhonemes, phonemes_.writeEnd);
    }

    // Whether there is a piece to send. A source waiting for its text is watched for it
    // instead of the pipe, which would otherwise wake the loop at once.
    bool TakePiece() {
        std::optional<std::string> piece = run_.phonemes->NextPiece();
        const bool waiting = !piece;
        watched_[kText].fd = waiting ? run_.phonemes->WaitFd() : -1;
        watched_[kPhonemes].events = waiting ? 0 : POLLOUT;
        if (waiting) return false;
        piece_ = std::move(*piece);
        pieceSent_ = 0;
        if (piece_.empty()) StopWatching(kPhonemes, phonemes_.writeEnd);
        return !piece_.empty();
    }

    // Takes all the audio the pipe holds, up to a turn's worth, a pipe buffer at a time: the
    // samples of one read go on before the next, so that the same memory serves every read.
    // Once the pipe is empty, the next audio is left to gather in it, if the pipe is large.
    void TakeAudio() {
        gatheringAudio_ = false;
        for (std::size_t taken = 0; taken < kAudioTurnBytes;) {
            const ssize_t got = read(audio_.readEnd.Get(), buffer_.data(), buffer_.size());
            if (got == 0) return StopWatching(kAudio, audio_.readEnd);
            if (got < 0) {
                if (errno == EINTR) continue;
                if (errno == EAGAIN) {
                    // Nothing came while the audio gathered: the engine has given all it has
                    // for now, and is waited for until it writes again.
                    gatheringAudio_ = roomyAudioPipe_ && taken > 0;
                    if (taken == 0 && sink_) sink_->Flush();
                    return;
                }
                throw std::system_error(errno, std::generic_category(), "cannot read the speech engine's audio");
            }
            try {
                decoder_.Feed(buffer_.data(), static_cast<std::size_t>(got), samples_);
            } catch (const std::runtime_error& error) {
                throw PlayerError(Engine().Add(" gave unusable audio: " + std::string(error.what())));
            }
            taken += static_cast<std::size_t>(got);
            PassOnSamples();
        }
    }

    void PassOnSamples() {
        if (samples_.empty()) return;
        CheckSampleRate();
        // Opened at the first samples, not at the header: an engine that fails on its input
        // writes the header first, and its failure is the one to report.
        if (!sink_) sink_ = OpenSink(decoder_.SampleRate(), run_.destination, signals_);
        if (run_.silent) std::fill(samples_.begin(), samples_.end(), std::int16_t{0});
        const std::size_t slice = std::max<std::size_t>(decoder_.SampleRate() / kSinkSlicesPerSecond, 1);
        for (std::size_t at = 0; at < samples_.size(); at += slice) {
            sink_->Write(samples_.data() + at, std::min(slice, samples_.size() - at));
            SeeToSignals();
        }
        samplesTaken_ += samples_.size();
        samples_.clear();
    }

    void CheckSampleRate() const {
        const std::uint32_t rate = decoder_.SampleRate();
        if (decoder_.HeaderComplete() && (rate < kLowestSampleRate || rate > kHighestSampleRate)) {
            throw PlayerError("the engine sent a sample rate of " + std::to_string(rate) + " Hz");
        }
    }

    // A signal that ends the program stops the engine and keeps what was spoken so far.
    void SeeToSignals() const { signals_.Check(); }

    void TakeMessages() {
        const ssize_t got = read(messages_.readEnd.Get(), buffer_.data(), buffer_.size());
        if (got <= 0) {
            if (got == 0 || errno != EINTR) StopWatching(kMessages, messages_.readEnd);
            return;
        }
        engineMessages_.append(reinterpret_cast<const char*>(buffer_.data()), static_cast<std::size_t>(got));
        if (engineMessages_.size() > kKeptMessageBytes) {
            // Keep whole lines only, so that no line's tail passes for a line.
            const std::size_t cut = engineMessages_.find('\n', engineMessages_.size() - kKeptMessageBytes);
            engineMessages_.erase(0, cut == std::string::npos ? engineMessages_.size() : cut + 1);
        }
    }

    ErrorText Engine() const { return ErrorText("the speech engine ").AddName(run_.enginePath); }

    // The engine loads the voice before it writes anything: a failure before the first byte of
    // audio is the voice's, one after it the input's.
    void CheckEngineEnd(int status) const {
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            ErrorText text = Engine();
            if (decoder_.BytesSeen() == 0) {
                text.Add(" could not load the voice \"").AddName(run_.voicePath).Add("\"");
            } else {
                text.Add(" failed on ").AddName(run_.inputDescription);
            }
            text.Add(" (" + DescribeEnd(status) + ")");
            const std::string_view reason = EngineReason(engineMessages_);
            if (!reason.empty()) text.Add(": ").AddQuote(std::string(reason), kQuotedMessageRoom);
            throw PlayerError(text);
        }
        try {
            decoder_.CheckEnded();
        } catch (const std::runtime_error& error) {
            throw PlayerError(Engine().Add(" gave no audio: " + std::string(error.what())));
        }
    }

    const EngineRun& run_;
    const EndingSignals& signals_;
    IgnoredSignal ignoredSigpipe_{SIGPIPE};  // the engine may close its input early
    IgnoredSignal ignoredSigxfsz_{SIGXFSZ};  // a WAV file too large is a write error
    ChildrenWaitable waitable_;
    Pipe audio_ = MakeAudioPipe();
    // A pipe of the default size would fill while the audio gathers and hold up the engine.
    const bool roomyAudioPipe_ = fcntl(audio_.readEnd.Get(), F_GETPIPE_SZ) >= kAudioPipeBytes;
    bool gatheringAudio_ = false;
    Pipe messages_ = MakePipe();
    Pipe phonemes_;
    ChildProcess engine_;  // started once the pipes exist
    AuStreamDecoder decoder_;
    std::unique_ptr<SampleSink> sink_;
    std::vector<std::int16_t> samples_;
    std::string engineMessages_;
    std::string piece_;
    std::size_t pieceSent_ = 0;
    std::size_t samplesTaken_ = 0;
    std::vector<std::uint8_t> buffer_ = std::vector<std::uint8_t>(65536);
    std::array<pollfd, 5> watched_ = {{{audio_.readEnd.Get(), POLLIN, 0},
                                       {messages_.readEnd.Get(), POLLIN, 0},
                                       {phonemes_.writeEnd.Get(), POLLOUT, 0},
                                       {signals_.Fd(), POLLIN, 0},
                                       {-1, POLLIN, 0}}};  // the source's text, while it waits
};

// Speaks `run`. A signal that would end the program stops the speech. With the caller's
// signals, Interrupted then reaches the caller; with none, the signal arrives as it came once
// everything is released, and the call fails if the process lives on.
void SpeakUnlessSignalled(const EngineRun& run, const EndingSignals* callerSignals) {
    if (callerSignals) return EngineSession(run, *callerSignals).Speak();
    int caught = 0;
    {
        const EndingSignals signals;
        try {
            EngineSession(run, signals).Speak();
        } catch (const Interrupted& interrupted) {
            caught = interrupted.signalNumber;
        }
    }
    if (caught != 0) {
        throw PlayerError("the speech was cut short by signal " + std::to_string(caught) + ", " + strsignal(caught));
    }
}

// The library's whole state: the voice and engine MBR_SetDatabase found, and the last failure.
class Player {
public:
    void SetDatabase(const char* voiceName) {
        voicePath_.clear();
        enginePath_.clear();
        if (!voiceName) throw PlayerError("no voice name given; name a voice such as pl1");
        const std::string name = voiceName;
        if (!IsPlainName(name)) {
            throw PlayerError(ErrorText("voice name \"").AddName(name).Add("\" refused: a voice is a plain name such as pl1, without \"/\""));
        }
        std::string voicePath = FindVoice(name);
        enginePath_ = FindEngine();
        voicePath_ = std::move(voicePath);
    }

    void Play(const char* text, int flags, const char* outputFile, MBR_PlayCallback callback) const {
        if (!text) throw PlayerError("nothing to speak: MBR_Play was given no phoneme file or text");
        if (outputFile) throw PlayerError("MBR_Play cannot write to an output file argument; set MBRPLAY_WAV instead");
        if (callback) throw PlayerError("MBR_Play does not support a progress callback; pass null");
        if (voicePath_.empty()) throw PlayerError("no voice is loaded; call MBR_SetDatabase first");

        const bool fromFile = (flags & MBR_PLAY_FILE) != 0;
        EngineRun run;
        run.enginePath = enginePath_;
        run.arguments = {"mbrola"};
        if (flags & MBR_PLAY_SKIP_UNKNOWN_DIPHONES) run.arguments.push_back("-e");
        run.arguments.push_back(AsOperand(voicePath_));
        run.arguments.push_back(fromFile ? AsOperand(text) : "-");
        run.arguments.push_back("-.au");
        OnePiece phonemeText(fromFile ? "" : text);
        if (!fromFile) run.phonemes = &phonemeText;
        run.voicePath = voicePath_;
        run.inputDescription = fromFile ? QuotedName(text) : "the phoneme text";
        run.destination.audioOut = (flags & MBR_PLAY_AUDIO_OUT) != 0;
        SpeakUnlessSignalled(run, nullptr);
    }

    void Stream(PhonemeSource& source, const StreamSettings& settings) const {
        if (voicePath_.empty()) throw PlayerError("no voice is loaded; call MBR_SetDatabase first");
        EngineRun run;
        run.enginePath = enginePath_;
        run.arguments = {"mbrola", "-e"};
        AddRatio(run.arguments, "-t", settings.timeRatio);
        AddRatio(run.arguments, "-f", settings.frequencyRatio);
        // The engine refuses a volume of 0, so silence is made here.
        run.silent = settings.volumeRatio == 0.0;
        if (!run.silent) AddRatio(run.arguments, "-v", settings.volumeRatio);
        run.arguments.push_back(AsOperand(voicePath_));
        run.arguments.push_back("-");
        run.arguments.push_back("-.au");
        FlushedPieces pieces(source);
        run.phonemes = &pieces;
        run.voicePath = voicePath_;
        run.inputDescription = "the phoneme text";
        run.destination.wavToStandardOutput = settings.wavToStandardOutput;
        run.destination.wavFile = settings.wavFile;
        run.destination.device = settings.device;
        SpeakUnlessSignalled(run, settings.signals);
    }

    void Unload() noexcept {
        voicePath_.clear();
        enginePath_.clear();
        lastError_.clear();
        FreeAlsaCache();
    }

    void CopyLastError(char* buffer, int size) const noexcept {
        if (!buffer || size <= 0) return;
        const std::size_t length = CharacterBoundary(lastError_, static_cast<std::size_t>(size) - 1);
        std::memcpy(buffer, lastError_.data(), length);
        buffer[length] = '\0';
    }

    // Runs one entry point's work, turning whatever it throws into a negative result and
    // the text for MBR_LastError.
    template <typename Work>
    int Guard(Work work) noexcept {
        try {
            work();
            return 0;
        } catch (const std::bad_alloc&) {
            Remember("out of memory");
        } catch (const PlayerError& error) {
            Remember(error.Text().Fitted(kErrorTextRoom).c_str());
        } catch (const std::exception& error) {
            Remember(error.what());
        } catch (...) {
            Remember("unexpected failure");
        }
        return -1;
    }

private:
    // The voice as it is needs no option. The number is written the same in every locale.
    static void AddRatio(std::vector<std::string>& arguments, const char* option, double ratio) {
        if (ratio == 1.0) return;
        char text[32];
        const std::to_chars_result written = std::to_chars(text, text + sizeof text, ratio, std::chars_format::general, 6);
        arguments.push_back(option);
        arguments.emplace_back(text, written.ptr);
    }

    void Remember(const char* text) noexcept {
        try {
            lastError_ = text;
        } catch (...) {
            lastError_ = "out of memory";  // short enough to need no allocation
        }
    }

    std::string voicePath_;
    std::string enginePath_;
    std::string lastError_;
};

// The one instance behind the C functions, made at their first call.
Player& TheLibrary() {
    static Player library;
    return library;
}

}  // namespace

}  // namespace mbrplay

extern "C" int MBR_SetDatabase(const char* voiceName) {
    mbrplay::Player& library = mbrplay::TheLibrary();
    return library.Guard([&] { library.SetDatabase(voiceName); });
}

extern "C" void MBR_LastError(char* buffer, int size) { mbrplay::TheLibrary().CopyLastError(buffer, size); }

extern "C" int MBR_Play(const char* text, int flags, const char* outputFile, MBR_PlayCallback callback) {
    mbrplay::Player& library = mbrplay::TheLibrary();
    return library.Guard([&] { library.Play(text, flags, outputFile, callback); });
}

extern "C" void MBR_MBRUnload(void) { mbrplay::TheLibrary().Unload(); }

void mbrplay::SpeakStream(PhonemeSource& source, const StreamSettings& settings) {
    TheLibrary().Stream(source, settings);
}
