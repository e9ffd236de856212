#pragma once

#include <string>
#include <string_view>

#include "platform/cstring.h"

// The natural prosody's data (prosody/*.txt), parsed the first time it is asked for.
namespace prosody {

struct PhoneDuration {
    double intrinsic;  // ms at the normal pace
    double floor;      // ms: no shortening goes below
};

// The row of `symbol`, or of its class (vowel or consonant) when it has none.
const PhoneDuration& DurationOf(const CString& symbol);

// The value of the parameter `name` of prosody_parameters.txt; a name without a row is a fault
// of the program (std::logic_error).
double Parameter(std::string_view name);

// The syllable that carries the stress of the word `word` (lower case UTF-8) of `syllables`
// syllables, counted from the end (1 is the last); 0 for a word with no stress of its own.
int StressFromEnd(std::string_view word, int syllables);

// Whether `word` (lower case UTF-8) opens a question asked for information (kto, gdzie ...);
// `next` is the word after it, for the questions of two words (po co).
bool IsQuestionWord(std::string_view word, std::string_view next);

// Whether a long phrase may take a breath before `word` (lower case UTF-8).
bool InvitesBreath(std::string_view word);

// A speed (1 the normal pace, 2 twice as fast) shared between the duration model, which takes
// it up to its top speed, and the engine's time ratio (2 twice as slow), which takes the rest.
struct SpeedShare {
    double model;
    double engineTimeRatio;
};
SpeedShare ShareSpeed(double speed);

}  // namespace prosody
