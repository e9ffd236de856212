#pragma once

#include "platform/cstring.h"

// What the stages ask of a phone's symbol, read from one table of the pl1 voice's phones
// (phone_set.cpp).

// How durations time a phone; the milliseconds of each class belong to that stage.
enum class DurationClass { kUnchanged, kVowel, kFricative, kStop, kNasal };

// What a mark of the text, still standing among the phones before grouping, means to it.
enum class Mark { kNone, kWordGap, kPhraseEnd, kSentenceEnd };

// How the listing and the phoneme file write a pause: the comma pause as the voice's
// silence, the voice's silence symbol by its own name.
enum class Pause { kNone, kComma, kSilence };

// An obstruent's voice and its partner of the other voice, which voicing assimilation turns it
// into; x has no voiced partner. Vowels, sonorants and marks have no voice of this kind.
enum class Voice { kNone, kVoiced, kVoiceless };
struct Voicing {
    Voice voice;
    const char* partner;  // null when there is none
};

// A combined nasal's vowel and the nasal consonant that follows it once it is split.
struct NasalSplit {
    const char* vowel;
    const char* consonant;
};

struct PhoneFacts {
    const char* symbol;
    bool vowel;  // a syllable ends with it
    DurationClass duration;
    Voicing voicing{Voice::kNone, nullptr};
    NasalSplit split{nullptr, nullptr};  // both null unless the symbol is a combined nasal
    Mark mark = Mark::kNone;
    Pause pause = Pause::kNone;

    bool IsCombinedNasal() const { return split.vowel != nullptr; }
    bool IsObstruent() const { return voicing.voice != Voice::kNone; }
};

// The facts of a symbol: its own row, or, for a symbol the table does not hold, the row of
// its first byte alone; a symbol of neither kind has none of the facts.
const PhoneFacts& FactsOf(const CString& symbol);

// The voice's own phones, which it can speak, in table order. The combined nasals are not
// among them: splitting takes those apart before they reach the voice.
struct PhoneRows {
    const PhoneFacts* first;
    const PhoneFacts* last;
    const PhoneFacts* begin() const { return first; }
    const PhoneFacts* end() const { return last; }
};
PhoneRows VoicePhones();

// The IPA of one of the voice's phones ("S" is "ʂ", "ts'" is "t͡ɕ"), or nothing for a symbol the
// voice does not have.
const char* IpaOf(const CString& symbol);
