#include "mbrplay/engine_session.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "mbrplay/au_stream.h"
#include "mbrplay/engine.h"
#include "mbrplay/error_text.h"
#include "mbrplay/pcm.h"
#include "mbrplay/posix_handles.h"
#include "mbrplay/sound_file.h"
#include "mbrplay/voice_search.h"
#include "mbrplay/wav_writer.h"

namespace mbrplay {

namespace {

// Audio taken in one go at most, so that the engine's messages and input are still seen to.
constexpr std::size_t kAudioTurnBytes = 1 << 20;
// Audio handed to the sink at a time, as a fraction of a second: a device takes it at the
// pace it plays, and a signal is seen to in between.
constexpr std::uint32_t kSinkSlicesPerSecond = 4;
// Sample rates a WAV file and ALSA can both hold, and the engine may send.
constexpr std::uint32_t kLowestSampleRate = 1000;
constexpr std::uint32_t kHighestSampleRate = 384000;
// How long the engine's audio gathers in an emptied pipe before it is taken. The engine
// writes a page at a time, and waking for each costs more than the rest of the audio's way
// to the sink; a millisecond of speech synthesis fills a small part of the pipe.
constexpr int kAudioGatherMilliseconds = 1;

const char kDeviceAdvice[] = "; set MBRPLAY_DEVICE to an ALSA device (see aplay -L) or MBRPLAY_WAV to a file";

// Takes the audio when MBR_PLAY_AUDIO_OUT is not asked for.
class DroppedAudio final : public SampleSink {
public:
    void Write(const std::int16_t*, std::size_t) override {}
    void Finish() override {}
    void Stop() noexcept override {}
};

std::unique_ptr<SampleSink> OpenSink(std::uint32_t sampleRate, const Destination& destination,
                                     const EndingSignals& signals) {
    if (!destination.audioOut) return std::make_unique<DroppedAudio>();
    if (destination.wavToStandardOutput) {
        return std::make_unique<WavWriter>(WavWriter::ToStandardOutput(sampleRate, signals));
    }
    const std::string wavFile = WavFileFor(destination.wavFile, destination.device);
    if (!wavFile.empty()) {
        if (const std::optional<SoundFormat> format = SoundFormatOf(wavFile)) {
            return std::make_unique<SoundFileWriter>(wavFile, *format, sampleRate);
        }
        return std::make_unique<WavWriter>(wavFile, sampleRate, signals);
    }
    const char* device = destination.device.empty() ? Setting("MBRPLAY_DEVICE") : destination.device.c_str();
    try {
        return std::make_unique<PcmPlayback>(device ? device : "default", sampleRate);
    } catch (const PlayerError& error) {
        throw PlayerError(ErrorText().Add(error.Text()).Add(destination.deviceAdvice.empty() ? kDeviceAdvice
                                                                                              : destination.deviceAdvice));
    }
}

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
            SetNonBlocking(phonemes_.writeEnd.Get(), "cannot set up the engine's input");
            input = std::move(phonemes_.readEnd);
        } else {
            input = OpenDevNull();
        }
        return SpawnEngine(run_.enginePath, run_.arguments, std::move(input), audio_, messages_);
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
            DecodeAudio(decoder_, buffer_.data(), static_cast<std::size_t>(got), samples_, run_.gain, run_.enginePath);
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
        engineMessages_.Append(std::string_view(reinterpret_cast<const char*>(buffer_.data()), static_cast<std::size_t>(got)));
    }

    void CheckEngineEnd(int status) const {
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            throw PlayerError(EngineFailure(run_.enginePath, run_.voicePath, decoder_,
                                            ErrorText(" failed on ").AddName(run_.inputDescription), status,
                                            engineMessages_.Text()));
        }
        try {
            decoder_.CheckEnded();
        } catch (const std::runtime_error& error) {
            throw PlayerError(EngineName(run_.enginePath).Add(" gave no audio: " + std::string(error.what())));
        }
    }

    const EngineRun& run_;
    const EndingSignals& signals_;
    IgnoredSignal ignoredSigpipe_{SIGPIPE};  // the engine may close its input early
    IgnoredSignal ignoredSigxfsz_{SIGXFSZ};  // a WAV file too large is a write error
    ChildrenWaitable waitable_;
    Pipe audio_ = MakeAudioPipe();
    const bool roomyAudioPipe_ = IsRoomy(audio_);
    bool gatheringAudio_ = false;
    Pipe messages_ = MakePipe();
    Pipe phonemes_;
    ChildProcess engine_;  // started once the pipes exist
    AuStreamDecoder decoder_;
    std::unique_ptr<SampleSink> sink_;
    std::vector<std::int16_t> samples_;
    EngineMessages engineMessages_;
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

}  // namespace

std::string WavFileFor(const std::string& wavFile, const std::string& device) {
    if (!wavFile.empty()) return wavFile;
    const char* setting = device.empty() ? Setting("MBRPLAY_WAV") : nullptr;
    return setting ? setting : "";
}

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

}  // namespace mbrplay
