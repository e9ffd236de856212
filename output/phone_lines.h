#pragma once

#include <string>
#include <vector>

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
