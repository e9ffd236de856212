#pragma once

#include <string>
#include <vector>

#include "phones/pitch_points.h"

class CTrans;
class CTransList;

// The voice's silence: 50 ms, no pitch value.
inline constexpr const char* kSilenceLine = "_ 50";

// The lines, without line ends, that stand for one phone in the console listing and in the
// phoneme file alike: both pauses are 100 ms of silence, any other phone is one line of its
// symbol, duration, a fixed 0 percent position and pitch.
std::vector<std::string> PhoneLines(const CTrans& phone);

// Whether the output ends with one more silence line: it does when the last phone of the
// last syllable of the last group is not itself a "_" pause. A structure without such a
// phone (no group, a last group without syllables, a last syllable without phones) gets none.
bool TakesClosingSilence(const CTransList& groups);

// The natural prosody's line of a phone: a pause is the voice's silence for the pause's
// duration; any other phone its symbol, duration and pitch points ("a 96 20 212 80 208"), or
// its symbol and duration alone when it has none (a voiceless consonant inside a phrase).
std::string NaturalPhoneLine(const CTrans& phone, const PitchPoints* points);

// Phoneme text with its durations times `timeRatio` and its pitches times `frequencyRatio`, as
// the engine would speak it at those ratios, so that the text holds what is spoken; at ratios
// of 1, the text as it is.
std::string ScaledPhonemeText(const std::string& text, double timeRatio, double frequencyRatio);
