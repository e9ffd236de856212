#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "phones/ownership.h"
#include "phones/phone_set.h"
#include "phones/structure.h"
#include "platform/codepage.h"
#include "prosody/natural_data.h"
#include "prosody/natural_timeline.h"
#include "text/sentence.h"

namespace {

using prosody::Phrase;
using prosody::PhraseEnd;
using prosody::TimedPhone;

// How many of a sentence's first words may come before its question word ("a gdzie", "no
// i co").
constexpr std::size_t kQuestionWordReach = 3;

bool IsPauseGroup(const CTransList& group) {
    if (group.GetCount() != 1) return false;
    const CTransList& syllable = *group.GetListAtIndex(0);
    return syllable.GetCount() == 1 && FactsOf(syllable.GetTransAtIndex(0)->GetSymbol()).pause != Pause::kNone;
}

CTrans* PauseOf(CTransList& group) { return group.GetListAtIndex(0)->GetTransAtIndex(0); }

// A phrase's words, in the order of the sentence, with the vowels that are their syllables.
struct PhraseWord {
    int word;
    std::vector<int> vowels;  // indices into the phrase's phones
    int first = 0;            // its first phone in the phrase
    int last = 0;             // its last phone
};

class PhraseBuilder {
public:
    PhraseBuilder(const std::unordered_map<const CTrans*, int>& wordOf, const std::vector<std::string>& words)
        : wordOf_(wordOf), words_(words) {}

    // The phones of a group, their words and syllables, and the stresses they carry.
    Phrase Build(CTransList& group) {
        Phrase phrase;
        int word = -1;
        for (CTransList& syllable : Syllables(group)) {
            for (CTrans& phone : Phones(syllable)) {
                // A consonant that nasal splitting added belongs to its vowel's word.
                if (const auto found = wordOf_.find(&phone); found != wordOf_.end()) word = found->second;
                TimedPhone timed;
                timed.phone = &phone;
                timed.vowel = FactsOf(phone.GetSymbol()).vowel;
                phrase.phones.push_back(timed);
                AddToWord(phrase, word);
            }
        }
        MarkLastSyllable(group, phrase);
        for (const PhraseWord& each : phraseWords_) {
            Stress(phrase, each);
            phrase.words.push_back({each.first, prosody::InvitesBreath(LettersOf(each.word))});
        }
        return phrase;
    }

    // The phrase's words, as UTF-8.
    std::vector<std::string> Words() const {
        std::vector<std::string> words;
        for (const PhraseWord& each : phraseWords_) words.push_back(LettersOf(each.word));
        return words;
    }
    const std::vector<PhraseWord>& PhraseWords() const { return phraseWords_; }

private:
    std::string LettersOf(int word) const {
        return word >= 0 && static_cast<std::size_t>(word) < words_.size() ? Cp852ToUtf8(words_[static_cast<std::size_t>(word)])
                                                                           : std::string();
    }

    void AddToWord(const Phrase& phrase, int word) {
        const int at = static_cast<int>(phrase.phones.size()) - 1;
        if (phraseWords_.empty() || phraseWords_.back().word != word) phraseWords_.push_back({word, {}, at, at});
        phraseWords_.back().last = at;
        if (phrase.phones.back().vowel) phraseWords_.back().vowels.push_back(at);
    }

    static void MarkLastSyllable(CTransList& group, Phrase& phrase) {
        const int count = group.GetCount() > 0 ? group.GetListAtIndex(group.GetCount() - 1)->GetCount() : 0;
        for (int k = 0; k < count; ++k) phrase.phones[phrase.phones.size() - 1 - static_cast<std::size_t>(k)].final = true;
    }

    // The stressed syllable is its vowel and the consonants before it in the word.
    void Stress(Phrase& phrase, const PhraseWord& word) const {
        const int syllables = static_cast<int>(word.vowels.size());
        const int fromEnd = prosody::StressFromEnd(LettersOf(word.word), syllables);
        for (int at = word.first; at <= word.last; ++at) {
            TimedPhone& timed = phrase.phones[static_cast<std::size_t>(at)];
            timed.wordSyllables = syllables;
            timed.functionWord = fromEnd == 0;
        }
        if (fromEnd == 0) return;
        const int vowel = word.vowels[static_cast<std::size_t>(syllables - fromEnd)];
        for (int at = vowel; at >= word.first; --at) {
            if (at < vowel && phrase.phones[static_cast<std::size_t>(at)].vowel) break;
            phrase.phones[static_cast<std::size_t>(at)].stressed = true;
        }
        phrase.accents.push_back(vowel);
    }

    const std::unordered_map<const CTrans*, int>& wordOf_;
    const std::vector<std::string>& words_;
    std::vector<PhraseWord> phraseWords_;
};

// The first of a sentence's first words that is a question word, or -1; "czy" first makes it a
// yes/no question.
int QuestionWordAmong(const std::vector<std::string>& words) {
    for (std::size_t k = 0; k < words.size() && k < kQuestionWordReach; ++k) {
        if (words[k] == "czy") return -1;
        if (prosody::IsQuestionWord(words[k], k + 1 < words.size() ? words[k + 1] : std::string())) {
            return static_cast<int>(k);
        }
    }
    return -1;
}

// The question word's accent is its stressed vowel's, or its last vowel's when it has no stress
// of its own (the po of "po co").
void MarkQuestionWord(Phrase& phrase, const PhraseWord& word) {
    for (int accent : phrase.accents) {
        if (accent >= word.first && accent <= word.last) phrase.questionWord = accent;
    }
    if (phrase.questionWord >= 0 || word.vowels.empty()) return;
    phrase.questionWord = word.vowels.back();
    phrase.accents.push_back(word.vowels.back());
    std::sort(phrase.accents.begin(), phrase.accents.end());
}

// A run of marks ("?!", "...", a row of commas) pauses once, as long as its longest pause; the
// others of the run last nothing and are not written.
void MergePauseRuns(CTransList& groups) {
    CTrans* runFirst = nullptr;
    for (CTransList& group : Groups(groups)) {
        if (group.GetCount() == 0) continue;  // the empty phrase between two marks
        if (!IsPauseGroup(group)) {
            runFirst = nullptr;
            continue;
        }
        CTrans* pause = PauseOf(group);
        if (!runFirst) {
            runFirst = pause;
            continue;
        }
        runFirst->SetDuration(std::max(runFirst->GetDuration(), pause->GetDuration()));
        pause->SetDuration(0);
    }
}

PhraseEnd EndOf(char mark) {
    switch (mark) {
        case ',': return PhraseEnd::kContinuation;
        case '.': return PhraseEnd::kStatement;
        case '!': return PhraseEnd::kExclamation;
        case '?': return PhraseEnd::kYesNoQuestion;
        default: return PhraseEnd::kOpen;
    }
}

}  // namespace

// A sentence without a final mark gets the pause of one, so that the next sentence of a text
// does not run into it; but one that goes on in the next piece (text that a mark or a break of
// the markup cuts) ends as a phrase that goes on, with no pause of its own.
void CSentence::SetNaturalProsody() {
    const bool open = m_list.GetCount() == 0 || !IsPauseGroup(*m_list.GetListAtIndex(m_list.GetCount() - 1));
    if (open && !m_prosody.goesOn) {
        OwnedList syllable(new CTransList);
        AppendOwned(*syllable, std::make_unique<CBrake>('_'));
        OwnedList group(new CTransList);
        AppendOwned(*group, std::move(syllable));
        AppendOwned(m_list, std::move(group));
    }
    std::vector<Phrase> phrases;
    std::vector<std::string> sentenceWords;  // since the last sentence-final mark
    bool asksForInformation = false;
    std::size_t mark = 0;
    for (CTransList& group : Groups(m_list)) {
        if (IsPauseGroup(group)) {
            PhraseEnd end = mark < m_marks.size() ? EndOf(m_marks[mark++]) : PhraseEnd::kOpen;
            if (end == PhraseEnd::kYesNoQuestion && asksForInformation) end = PhraseEnd::kInformationQuestion;
            // A pause with no phrase before it (", ," or a mark first) still takes its time.
            if (phrases.empty() || phrases.back().pause) phrases.emplace_back();
            phrases.back().pause = PauseOf(group);
            phrases.back().end = end;
            if (end != PhraseEnd::kContinuation) {
                sentenceWords.clear();
                asksForInformation = false;
            }
            continue;
        }
        PhraseBuilder builder(m_wordOf, m_words);
        Phrase& phrase = phrases.emplace_back(builder.Build(group));
        const std::size_t before = sentenceWords.size();
        for (std::string& word : builder.Words()) sentenceWords.push_back(std::move(word));
        const int questionWord = QuestionWordAmong(sentenceWords);
        asksForInformation = questionWord >= 0;
        if (questionWord >= 0 && static_cast<std::size_t>(questionWord) >= before) {
            MarkQuestionWord(phrase, builder.PhraseWords()[static_cast<std::size_t>(questionWord) - before]);
        }
    }
    if (open && m_prosody.goesOn && !phrases.empty()) phrases.back().end = PhraseEnd::kContinuation;
    prosody::TimePhrases(phrases, m_prosody.speed, m_prosody.endsParagraph);
    prosody::PlaceBreaths(phrases, m_prosody.speed);
    for (const Phrase& phrase : phrases) {
        if (phrase.breathBefore) m_breaths[phrase.breathBefore] = phrase.breath;
        // The accents are the stressed vowels of the content words, which a transcription marks.
        for (int accent : phrase.accents) m_stressed.insert(phrase.phones[static_cast<std::size_t>(accent)].phone);
    }
    MergePauseRuns(m_list);
    prosody::LayContours(phrases, m_pitchPoints);
}
