#pragma once

#include <initializer_list>
#include <string>

#include "phones/ownership.h"
#include "phones/translist.h"
#include "platform/cstring.h"

namespace transcription {
struct Outcome;
}

// One typed sentence and its phones. The constructor runs the whole front end, so a sentence
// is transcribed, grouped, timed and pitched the moment it exists.
//
// m_list holds, stage by stage: one phone per text byte; then the transcribed phones; from
// grouping on, a list of groups, each a list of syllables, each a list of phones. The sentence
// owns every object reachable from m_list.
class CSentence {
public:
    explicit CSentence(CString line);
    virtual ~CSentence();
    CSentence(const CSentence&) = delete;
    CSentence& operator=(const CSentence&) = delete;

    // The console listing, and the phoneme file "fonik.pho". WritePho returns the text it
    // wrote, so that what is spoken is this file even when another run replaces it at once;
    // it throws PhonemeFileError (output/phoneme_file.h) when the file cannot be written.
    void PrintPhones() const;
    std::string WritePho() const;
    // The lines of the phoneme file, each ending in a line end, as one text.
    std::string PhonemeText() const;

private:
    friend class SentenceProbe;  // tests build sentences stage by stage
    using Stage = void (CSentence::*)();

    // Runs the pipeline up to and including `last` (all of it when `last` is null).
    CSentence(CString line, Stage last);

    // Stages, in pipeline order.
    void LowerText();
    void ExpandDigits();
    void BuildPhones();
    void ElideL();
    void Transcribe();
    void SplitPhrases();
    void SplitNasals();
    void SetDurations();
    void SetStress();
    void SetIntonation();

    // Letter tests on m_text: 1 yes, 0 no, -1 index outside the text.
    int IsCharAt(int index, CString letter) const;
    int IsCharAt(int index, char letter) const;
    int IsVoicelessAt(int index) const;
    int IsVoicedAt(int index) const;
    int IsVowelAt(int index) const;
    int IsVowelLetterAt(int index) const;  // IsVowelAt with o-acute too
    int IsPlosiveAt(int index) const;

    // Transcription: the rule of each letter decides the outcome for the phone of the letter at i.
    using LetterRule = transcription::Outcome (CSentence::*)(int i) const;
    static LetterRule RuleFor(unsigned char letter);  // null: the byte keeps its symbol
    bool DevoicingContextAt(int index) const;
    bool VoicingContextAt(int index, int letterIndex) const;
    bool IsAnyCharAt(int index, std::initializer_list<char> letters) const;
    bool IsTextEndAt(int index) const;
    transcription::Outcome RuleB(int i) const;
    transcription::Outcome RuleG(int i) const;
    transcription::Outcome RuleZDot(int i) const;
    transcription::Outcome RuleF(int i) const;
    transcription::Outcome RuleK(int i) const;
    transcription::Outcome RuleP(int i) const;
    transcription::Outcome RuleT(int i) const;
    transcription::Outcome RuleH(int i) const;
    transcription::Outcome RuleN(int i) const;
    transcription::Outcome RuleNAcute(int i) const;
    transcription::Outcome RuleLStroke(int i) const;
    transcription::Outcome RuleY(int i) const;
    transcription::Outcome RuleU(int i) const;
    transcription::Outcome RuleW(int i) const;
    transcription::Outcome RuleC(int i) const;
    transcription::Outcome RuleCAcute(int i) const;
    transcription::Outcome RuleD(int i) const;
    transcription::Outcome RuleR(int i) const;
    transcription::Outcome RuleS(int i) const;
    transcription::Outcome RuleSAcute(int i) const;
    transcription::Outcome RuleZ(int i) const;
    transcription::Outcome RuleZAcute(int i) const;
    transcription::Outcome RuleI(int i) const;
    transcription::Outcome RuleEOgonek(int i) const;
    transcription::Outcome RuleAOgonek(int i) const;

    void SplitSyllables(CTransList& phrase);
    int CountSyllables() const;
    int CountPhonesFrom(int syllableIndex, int groupIndex) const;

    CString m_text;
    CTransList m_list;
    OwnedContents m_owner{m_list};
};
