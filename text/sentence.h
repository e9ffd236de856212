#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "phones/ownership.h"
#include "phones/pitch_points.h"
#include "phones/translist.h"
#include "platform/cstring.h"

// The longest line a sentence is built from, in code page 852 bytes: what the dialogue takes,
// and what the text mode cuts longer sentences to.
constexpr int kMaxLineBytes = 3999;

// Which prosody times and pitches a sentence. The dialogue's has durations by
// class, one pitch, one contour by the final mark. The natural one (prosody/natural_*.cpp) is
// for whole texts: word stress, a duration model, a contour per phrase and real pauses.
enum class ProsodyModel { kDialogue, kNatural };

struct ProsodyChoice {
    ProsodyModel model = ProsodyModel::kDialogue;
    // The natural model's pace, 1 the normal one, 2 twice as fast: pauses give way first, then
    // unstressed syllables, and no phone goes below its floor.
    double speed = 1.0;
    // The natural model's: the sentence ends a paragraph, and the pause after it is longer; or
    // it goes on in the next piece (markup cut it), and ends with no pause of its own.
    bool endsParagraph = false;
    bool goesOn = false;
};

namespace transcription {
struct Outcome;
struct Condition;
}

// One typed sentence and its phones. The constructor runs the whole front end, so a sentence
// is transcribed, grouped, timed and pitched the moment it exists.
//
// m_list holds, stage by stage: one phone per text byte; then the transcribed phones; from
// grouping on, a list of groups, each a list of syllables, each a list of phones. The sentence
// owns every object reachable from m_list.
class CSentence {
public:
    // text/sentence.cpp: the constructor runs the pipeline, whose stages are listed in order
    // there (kTextStages, then the chosen prosody's).
    explicit CSentence(CString line, ProsodyChoice prosody = {});
    virtual ~CSentence();
    CSentence(const CSentence&) = delete;
    CSentence& operator=(const CSentence&) = delete;

    // output/listing.cpp: the console listing.
    void PrintPhones() const;

    // output/phoneme_file.cpp: the phoneme file "fonik.pho". WritePho returns the text it
    // wrote, so that what is spoken is this file even when another run replaces it at once;
    // it throws PhonemeFileError (output/phoneme_file.h) when the file cannot be written.
    std::string WritePho() const;
    // The lines of the phoneme file, each ending in a line end, as one text.
    std::string PhonemeText() const;

    // output/transcription.cpp: the sentence's pronunciation on one line, word by word, its
    // phrases parted by commas: in the voice's phoneme symbols with " before a stressed syllable
    // ("\"kot \"pije \"mleko"), or in the IPA with ˈ ("ˈkɔt ˈpijɛ ˈmlɛkɔ"). Stress is known to the
    // natural prosody; a sentence of the dialogue's shows none.
    enum class Notation { kVoiceSymbols, kIpa };
    std::string Transcription(Notation notation) const;

    // Stage by stage, for tests and tools that look at one stage's work. The stages, in the
    // order the pipeline runs them: the first eight are shared, then the dialogue's prosody
    // runs kSplitPhrases to kSetIntonation and the natural one kMarkWords, kSplitPhrases,
    // kSplitNasals and kSetNaturalProsody.
    enum class Stage {
        kLowerText,
        kExpandDigits,
        kReplaceUnspeakableMarks,
        kReplaceForeignLetters,
        kBuildPhones,
        kElideL,
        kTranscribe,
        kAssimilateVoicing,
        kMarkWords,
        kSplitPhrases,
        kSplitNasals,
        kSetDurations,
        kSetStress,
        kSetIntonation,
        kSetNaturalProsody,
    };
    // The sentence as the pipeline leaves it after `last` (the whole pipeline when the chosen
    // prosody does not run `last`).
    static std::unique_ptr<CSentence> BuiltThrough(Stage last, CString line, ProsodyChoice prosody = {});
    // A sentence whose text is exactly `text` (bytes that lowercasing would change included) and
    // whose list holds `phones`, flat or grouped as grouping leaves them; no stage has run.
    static std::unique_ptr<CSentence> Made(CString text, OwnedList phones = OwnedList(new CTransList));
    // Runs one stage on the sentence as it is.
    void Run(Stage stage);

    // The text (code page 852) and the list: flat up to grouping, then groups of syllables of
    // phones, which phones/structure.h walks.
    const CString& Text() const { return m_text; }
    const CTransList& List() const { return m_list; }

    // text/letter_tests.cpp: letter tests on the text: 1 yes, 0 no, -1 index outside the text.
    int IsCharAt(int index, CString letter) const;
    int IsCharAt(int index, char letter) const;
    int IsVoicelessAt(int index) const;
    int IsVoicedAt(int index) const;
    int IsVowelAt(int index) const;
    int IsVowelLetterAt(int index) const;  // IsVowelAt with o-acute too, and no look through a space
    int IsPlosiveAt(int index) const;
    int IsConsonantLetterAt(int index) const;  // no look through a space

    // prosody/counting.cpp: the counts the contours are chosen and laid by.
    int CountSyllables() const;
    int CountPhonesFrom(int syllableIndex, int groupIndex) const;

private:
    // text/sentence.cpp
    // Runs the pipeline up to and including `last` (all of it when `last` is empty).
    CSentence(CString line, ProsodyChoice prosody, std::optional<Stage> last);
    void LowerText();
    void BuildPhones();

    // text/digits.cpp
    void ExpandDigits();

    // text/unspeakable_marks.cpp
    void ReplaceUnspeakableMarks();

    // text/foreign_letters.cpp
    void ReplaceForeignLetters();

    // text/elide_l.cpp
    void ElideL();

    // text/transcribe.cpp and letter_rules.cpp: the rows of text/letter_rules.txt decide the
    // outcome for the phone of the letter at i, by the contexts and tests below.
    void Transcribe();
    transcription::Outcome LetterOutcome(int i) const;
    bool Holds(const transcription::Condition& condition, int i) const;
    bool DevoicingContextAt(int index) const;
    bool VoicingContextAt(int index, int letterIndex) const;
    // A space, one of . , ? ! or the text's start or end.
    bool IsWordEdgeAt(int index) const;

    // text/voicing.cpp
    void AssimilateVoicing();

    // prosody/grouping.cpp
    void SplitPhrases();
    void SplitSyllables(CTransList& phrase);

    // prosody/nasals.cpp
    void SplitNasals();

    // prosody/durations.cpp
    void SetDurations();

    // prosody/stress.cpp
    void SetStress();

    // prosody/intonation.cpp
    void SetIntonation();

    // prosody/natural_words.cpp: before grouping, the word of each phone and the marks in
    // their order, which the natural prosody asks of the phones once they are grouped.
    void MarkWords();

    // prosody/natural_prosody.cpp: durations, pauses and pitch points of the natural model.
    void SetNaturalProsody();

    // output/phoneme_file.cpp: the natural model's lines.
    std::string NaturalPhonemeText() const;
    std::vector<std::string> NaturalLinesOf(const CTrans& phone) const;

    CString m_text;
    CTransList m_list;
    OwnedContents m_owner{m_list};
    ProsodyChoice m_prosody;
    // The natural model's: each phone's word (an index into m_words, code page 852 letters),
    // the marks of the text in order (one for each pause), the pitch points of each phone, and
    // the breaths of long phrases.
    std::unordered_map<const CTrans*, int> m_wordOf;
    std::vector<std::string> m_words;
    std::string m_marks;
    std::unordered_map<const CTrans*, PitchPoints> m_pitchPoints;
    std::unordered_map<const CTrans*, int> m_breaths;  // ms of breath before a phone of a long phrase
    std::unordered_set<const CTrans*> m_stressed;      // the stressed vowels of the content words
};
