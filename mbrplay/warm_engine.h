#pragma once

#include <poll.h>
#include <signal.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "mbrplay/au_stream.h"
#include "mbrplay/engine.h"
#include "mbrplay/error_text.h"
#include "mbrplay/posix_handles.h"
#include "mbrplay/voice_search.h"

// One engine kept running with its voice loaded, which speaks one segment of phoneme text
// after another: a message then costs its synthesis, not a start of the engine and a load of
// the voice.

namespace mbrplay {

// How a segment is spoken, as the engine's -t and -f options would have it.
struct SegmentProsody {
    double timeRatio = 1.0;       // phone durations: 2 is twice as slow
    double frequencyRatio = 1.0;  // pitch: 2 is an octave higher
};

// The engine has ended or failed: what() says how, with its own reason.
class EngineEnded : public PlayerError {
public:
    using PlayerError::PlayerError;
};

// Each segment is followed by the engine's flush command and a probe: a phone the voice lacks,
// of no length. The engine writes the whole segment's audio before it reads the probe, then
// warns on its standard error that the probe's diphones are unknown, and makes no sound of
// them. So once that warning has come, all of the segment's audio is in the audio pipe, and
// where the segment ends is known exactly, without counting samples (the engine's output is
// not exactly the sum of the phones' durations). The probe changes nothing the engine keeps
// from one segment to the next: segments sound as the same text does in one run.
//
// Driven by its owner's poll: watch Watched(), then Collect. Use from one thread.
class WarmEngine {
public:
    // Starts `mbrola -e [-v VOLUME] VOICE - -.au`. A volume of 0 gives silence of the speech's
    // length (the engine refuses 0). Throws PlayerError when the engine cannot be started.
    WarmEngine(const VoiceAndEngine& voice, double volumeRatio);
    // The engine is asked to end, given a grace, and reaped.
    ~WarmEngine();
    WarmEngine(const WarmEngine&) = delete;
    WarmEngine& operator=(const WarmEngine&) = delete;

    double VolumeRatio() const { return volumeRatio_; }
    // Whether a segment is on its way: given, and its end not yet seen.
    bool Busy() const { return busy_; }
    // Starts on a segment of whole phoneme lines (each ending in a line end); only when not
    // Busy. Throws EngineEnded as Collect does.
    void Synthesise(const std::string& phonemes, const SegmentProsody& prosody);
    // What to wait for while Busy: the engine's audio, its messages, and its input while the
    // segment is not all written. Appended to `watched`.
    void Watch(std::vector<pollfd>& watched) const;
    // Takes what the engine has given, without waiting: the segment's samples are appended to
    // `samples`. True once the segment's end has come and all of its samples are taken; the
    // engine is then no longer Busy. Throws EngineEnded when the engine has ended or failed:
    // it is reaped by then, and a new WarmEngine takes its place.
    bool Collect(std::vector<std::int16_t>& samples);
    // The voice's sample rate, known once the first segment has given audio; 0 before.
    std::uint32_t SampleRate() const { return decoder_.HeaderComplete() ? decoder_.SampleRate() : 0; }

    // Closes the engine's input, so that it ends once it has finished, and reaps it.
    void Quit() noexcept;
    // Kills the engine at once and reaps it: one that has stopped answering.
    void Kill() noexcept { engine_.Kill(); }

private:
    void SendInput();
    void TakeAudio(std::vector<std::int16_t>& samples);
    bool TakeMessages();
    bool KeepMessages(const char* bytes, std::size_t size);
    [[noreturn]] void Ended();

    VoiceAndEngine voice_;
    double volumeRatio_;
    IgnoredSignal ignoredSigpipe_{SIGPIPE};  // the engine may close its input early
    ChildrenWaitable waitable_;
    Pipe input_ = MakePipe();
    Pipe audio_ = MakeAudioPipe();
    Pipe messages_ = MakePipe();
    ChildProcess engine_;  // started once the pipes exist
    AuStreamDecoder decoder_;
    EngineMessages kept_;
    std::string unsent_;
    std::string messageLine_;  // a message line not yet ended
    std::string probe_;        // the current segment's probe phone
    unsigned probeCount_ = 0;
    bool busy_ = false;
    std::vector<std::uint8_t> buffer_ = std::vector<std::uint8_t>(65536);
};

}  // namespace mbrplay
