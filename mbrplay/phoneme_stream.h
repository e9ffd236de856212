#pragma once

#include <optional>
#include <string>

#include "platform/ending_signals.h"

// Speaking a long text through one run of the engine, for callers in C++. The dialogue's C
// functions (mbrplay.h) stay as they are; this uses the voice MBR_SetDatabase found.

namespace mbrplay {

// Gives the phoneme text to speak, piece after piece (whole lines, such as one sentence's).
class PhonemeSource {
public:
    virtual ~PhonemeSource() = default;
    // The next piece; an empty one ends the stream. Asked for only once the engine's input
    // pipe has taken all of the pieces before, so its back-pressure keeps the caller no more
    // than a pipe's worth of phoneme text (64 KiB) ahead of the engine.
    //
    // A source whose text is still coming (a pipe, a terminal) must not wait for it here: it
    // answers nothing instead, and is asked again once WaitFd() is readable. Meanwhile the
    // speech of the pieces before goes on, and a signal that ends the program is seen to.
    virtual std::optional<std::string> NextPiece() = 0;
    // What the source waits for after answering nothing.
    virtual int WaitFd() const { return -1; }
};

struct StreamSettings {
    double timeRatio = 1.0;       // phone durations: 2 is twice as slow
    double frequencyRatio = 1.0;  // pitch: 2 is an octave higher
    double volumeRatio = 1.0;     // 0 gives silence of the speech's length
    // Where the speech goes: the first that is set of these, then MBRPLAY_WAV, then
    // MBRPLAY_DEVICE, then the device "default".
    bool wavToStandardOutput = false;  // a WAV stream on standard output
    std::string wavFile;
    std::string device;
    // What to do when `device` cannot be opened, as the caller's user named it ("; give -d
    // ..."); by default the settings MBRPLAY_DEVICE and MBRPLAY_WAV are named.
    std::string deviceAdvice;
    // The caller's hold on the ending signals: with it, one that comes while the speech goes
    // on stops it as without it, and then throws Interrupted, the signal still waiting.
    const EndingSignals* signals = nullptr;
};

// The WAV file that speech goes to, when not to standard output: `wavFile` when named, else
// MBRPLAY_WAV unless a device is named; empty when the speech goes to a device.
std::string WavFileFor(const std::string& wavFile, const std::string& device);

// Speaks every piece, in order, into one sink: a WAV file gets one header, a device plays
// without gaps. Each piece is followed by the engine's flush command, so its speech comes out
// while the next piece is still being made. Throws std::runtime_error with one sentence when
// the speech fails; what the source throws passes through, after the engine is stopped.
void SpeakStream(PhonemeSource& source, const StreamSettings& settings);

}  // namespace mbrplay
