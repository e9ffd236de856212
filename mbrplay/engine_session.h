#pragma once

#include <string>
#include <vector>

#include "mbrplay/phoneme_stream.h"
#include "platform/ending_signals.h"

// One run of the engine, from its start until its speech has been played: what MBR_Play and
// SpeakStream do.

namespace mbrplay {

// Where the audio goes; a choice left empty falls back on the settings in the environment
// (MBRPLAY_WAV, MBRPLAY_DEVICE).
struct Destination {
    bool audioOut = true;  // false: the audio is dropped
    bool wavToStandardOutput = false;
    std::string wavFile;
    std::string device;
    // What a message says to do when `device` cannot be opened, in the words of the option
    // that named it; the settings' advice when empty.
    std::string deviceAdvice;
};

struct EngineRun {
    std::string enginePath;
    std::vector<std::string> arguments;  // argv[0] first
    PhonemeSource* phonemes = nullptr;   // fed to the engine's standard input, which is empty otherwise
    std::string voicePath;               // for error texts, as the next
    std::string inputDescription;
    Destination destination;
    double gain = 1.0;  // applied to the samples as they are decoded (DecodedGain)
};

// Speaks `run`: the audio is streamed to the sink as it comes, so that speech starts long
// before a long text has been synthesised; the engine's messages are collected meanwhile and
// shown only if it fails. Throws PlayerError and friends; the engine is stopped and reaped by
// then, and a WAV file completed with the speech so far. A signal that would end the program
// stops the speech: with the caller's signals, Interrupted then reaches the caller; with none,
// the signal arrives as it came once everything is released, and the call fails if the
// process lives on.
void SpeakUnlessSignalled(const EngineRun& run, const EndingSignals* callerSignals);

}  // namespace mbrplay
