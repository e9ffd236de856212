#pragma once

#include <unordered_map>
#include <vector>

#include "phones/pitch_points.h"
#include "phones/trans.h"

// What the natural prosody knows of a sentence once its phones are grouped: its phrases (the
// words between two pauses), each phone with the word, syllable and stress it belongs to. The
// duration model times the phones, then the intonation model lays the phrases' contours.
namespace prosody {

// How a phrase ends, which shapes its last accent and its end.
enum class PhraseEnd {
    kContinuation,         // a comma: the sentence goes on
    kStatement,            // a full stop
    kExclamation,          // an exclamation mark
    kYesNoQuestion,        // a question mark, with "czy" or no question word
    kInformationQuestion,  // a question mark after a question word (kto, gdzie ...)
    kOpen,                 // no mark: a title, a line of a list
};

struct TimedPhone {
    CTrans* phone = nullptr;
    bool vowel = false;
    bool stressed = false;      // in the stressed syllable of a word that has a stress
    bool final = false;         // in the last syllable of its phrase
    bool functionWord = false;  // in a word without a stress of its own
    int wordSyllables = 0;
    double duration = 0;  // ms
    double start = 0;     // ms from the start of the phrase
};

struct Phrase {
    std::vector<TimedPhone> phones;
    PhraseEnd end = PhraseEnd::kOpen;
    CTrans* pause = nullptr;          // the pause after the phrase, if one follows
    std::vector<int> accents;         // the vowels of the stressed syllables of its content words
    int questionWord = -1;            // the accented vowel of its question word, if it has one
    struct WordStart {
        int phone;           // the word's first phone
        bool invitesBreath;  // a long phrase may breathe before it
    };
    std::vector<WordStart> words;
    CTrans* breathBefore = nullptr;  // a long phrase's breath comes before this phone
    int breath = 0;                  // ms
    double Length() const { return phones.empty() ? 0 : phones.back().start + phones.back().duration; }
};

// natural_durations.cpp: the duration of each phone and pause at `speed` (1 the normal
// pace), and each phone's start in its phrase.
// The last pause is a paragraph's when `endsParagraph`.
void TimePhrases(std::vector<Phrase>& phrases, double speed, bool endsParagraph);

// natural_durations.cpp: a phrase longer than a breath lasts takes one near its middle, before
// a word that invites it where one is near, else at the word boundary nearest the middle.
void PlaceBreaths(std::vector<Phrase>& phrases, double speed);

// natural_intonation.cpp: the pitch points of every phone of the phrases.
void LayContours(const std::vector<Phrase>& phrases, std::unordered_map<const CTrans*, PitchPoints>& points);

}  // namespace prosody
