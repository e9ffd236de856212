#include "mbrplay/warm_engine.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string_view>
#include <system_error>
#include <utility>

namespace mbrplay {

namespace {

// The probe's phone: a name no voice has, numbered so that the warnings of one probe are
// never taken for the next one's.
constexpr std::string_view kProbePrefix = "QQ";

ChildProcess StartEngine(const VoiceAndEngine& voice, double volumeRatio, Pipe& input, Pipe& audio, Pipe& messages) {
    SetNonBlocking(input.writeEnd.Get(), "cannot set up the speech engine's pipes");
    SetNonBlocking(messages.readEnd.Get(), "cannot set up the speech engine's pipes");
    return SpawnEngine(voice.enginePath, SpeakingArguments(voice.voicePath, 1.0, 1.0, volumeRatio), std::move(input.readEnd),
                       audio, messages);
}

std::string RatioLine(const char* command, double ratio) { return std::string(";; ") + command + "=" + RatioText(ratio) + "\n"; }

// The number of the probe a warning of the engine is about, or -1 when it is about no probe:
// "Warning: _-QQ12 unknown, replaced with _-_" and "Warning: QQ12-_ unknown, ..." are of 12.
long ProbeNumberIn(std::string_view line) {
    for (std::size_t at = line.find(kProbePrefix); at != std::string_view::npos; at = line.find(kProbePrefix, at + 1)) {
        const bool startsPhone = at == 0 || line[at - 1] == ' ' || line[at - 1] == '-';
        const char* digits = line.data() + at + kProbePrefix.size();
        const char* end = line.data() + line.size();
        unsigned long number = 0;
        const std::from_chars_result read = std::from_chars(digits, end, number);
        const bool endsPhone = read.ptr != digits && read.ptr != end && (*read.ptr == ' ' || *read.ptr == '-');
        if (startsPhone && endsPhone) return static_cast<long>(number);
    }
    return -1;
}

}  // namespace

WarmEngine::WarmEngine(const VoiceAndEngine& voice, double volumeRatio)
    : voice_(voice), volumeRatio_(volumeRatio), engine_(StartEngine(voice_, volumeRatio_, input_, audio_, messages_)) {}

WarmEngine::~WarmEngine() { engine_.Stop(kEngineGrace); }

void WarmEngine::Synthesise(const std::string& phonemes, const SegmentProsody& prosody) {
    probe_ = std::string(kProbePrefix) + std::to_string(++probeCount_);
    unsent_ += RatioLine("T", prosody.timeRatio);
    unsent_ += RatioLine("F", prosody.frequencyRatio);
    unsent_ += phonemes;
    unsent_ += "#\n" + probe_ + " 0\n#\n";
    busy_ = true;
    SendInput();
}

void WarmEngine::Watch(std::vector<pollfd>& watched) const {
    watched.push_back({audio_.readEnd.Get(), POLLIN, 0});
    watched.push_back({messages_.readEnd.Get(), POLLIN, 0});
    if (!unsent_.empty()) watched.push_back({input_.writeEnd.Get(), POLLOUT, 0});
}

bool WarmEngine::Collect(std::vector<std::int16_t>& samples) {
    SendInput();
    TakeAudio(samples);
    if (!TakeMessages()) return false;
    // The engine warned of the probe after it had written all of the segment's audio.
    TakeAudio(samples);
    busy_ = false;
    return true;
}

void WarmEngine::SendInput() {
    while (!unsent_.empty()) {
        const ssize_t sent = write(input_.writeEnd.Get(), unsent_.data(), unsent_.size());
        if (sent < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN) return;
            Ended();  // EPIPE: the engine stopped reading
        }
        unsent_.erase(0, static_cast<std::size_t>(sent));
    }
}

void WarmEngine::TakeAudio(std::vector<std::int16_t>& samples) {
    for (;;) {
        const ssize_t got = read(audio_.readEnd.Get(), buffer_.data(), buffer_.size());
        if (got == 0) Ended();
        if (got < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN) return;
            throw std::system_error(errno, std::generic_category(), "cannot read the speech engine's audio");
        }
        try {
            DecodeAudio(decoder_, buffer_.data(), static_cast<std::size_t>(got), samples, DecodedGain(volumeRatio_), voice_.enginePath);
        } catch (const PlayerError& error) {
            throw EngineEnded(error.Text());
        }
    }
}

// Whether the probe's warning has come.
bool WarmEngine::TakeMessages() {
    bool probed = false;
    for (;;) {
        const ssize_t got = read(messages_.readEnd.Get(), buffer_.data(), buffer_.size());
        if (got == 0) Ended();
        if (got < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN) return probed;
            throw std::system_error(errno, std::generic_category(), "cannot read the speech engine's messages");
        }
        probed = KeepMessages(reinterpret_cast<const char*>(buffer_.data()), static_cast<std::size_t>(got)) || probed;
    }
}

// Keeps the engine's messages but the probes' warnings; whether the current probe's has come.
bool WarmEngine::KeepMessages(const char* bytes, std::size_t size) {
    bool probed = false;
    messageLine_.append(bytes, size);
    std::size_t start = 0;
    for (std::size_t newline; (newline = messageLine_.find('\n', start)) != std::string::npos; start = newline + 1) {
        const std::string_view line(messageLine_.data() + start, newline - start);
        const long probe = ProbeNumberIn(line);
        if (probe == static_cast<long>(probeCount_)) {
            probed = busy_;
        } else if (probe < 0) {
            kept_.Append(std::string(line) + "\n");
        }
    }
    messageLine_.erase(0, start);
    return probed;
}

void WarmEngine::Ended() {
    // What it said last may still be in the pipe: it is the reason.
    char rest[4096];
    for (ssize_t got; (got = read(messages_.readEnd.Get(), rest, sizeof rest)) > 0;) {
        KeepMessages(rest, static_cast<std::size_t>(got));
    }
    if (ProbeNumberIn(messageLine_) < 0) kept_.Append(messageLine_);
    messageLine_.clear();
    input_.writeEnd.Reset();
    const int status = engine_.End(kEngineGrace);
    busy_ = false;
    throw EngineEnded(EngineFailure(voice_.enginePath, voice_.voicePath, decoder_, ErrorText(" ended"), status, kept_.Text()));
}

void WarmEngine::Quit() noexcept {
    input_.writeEnd.Reset();
    engine_.End(kEngineGrace);
}

}  // namespace mbrplay
