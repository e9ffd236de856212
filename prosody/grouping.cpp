#include "text/sentence.h"

#include <memory>
#include <utility>

#include "phones/ownership.h"
#include "phones/phone_set.h"
#include "phones/trans.h"

namespace {

OwnedList NewList() { return OwnedList(new CTransList); }

void DestroyHead(CTransList& list) {
    std::unique_ptr<CObject> head(list.GetHead());
    list.RemoveAt(list.GetHeadPosition());
}

const PhoneFacts& Facts(const CObject* phone) { return FactsOf(static_cast<const CTrans*>(phone)->GetSymbol()); }

// A mark at the very first position does not count.
bool HasSentenceFinalMarkAfterFirst(const CTransList& phones) {
    bool first = true;
    for (const CObject* phone : phones) {
        if (!first && Facts(phone).mark == Mark::kSentenceEnd) return true;
        first = false;
    }
    return false;
}

int CountVowelPhones(const CTransList& phones) {
    int vowels = 0;
    for (const CObject* phone : phones) vowels += Facts(phone).vowel ? 1 : 0;
    return vowels;
}

OwnedList NewPauseGroup(char pauseSymbol) {
    OwnedList syllable = NewList();
    AppendOwned(*syllable, std::make_unique<CBrake>(pauseSymbol));
    OwnedList group = NewList();
    AppendOwned(*group, std::move(syllable));
    return group;
}

}  // namespace

// The flat list is consumed from its head: each phone moves into the current phrase or is
// destroyed, so m_list keeps owning whatever has not been handled yet.
void CSentence::SplitPhrases() {
    const bool wasEmpty = m_list.IsEmpty();
    const bool endsAtSentenceMark = HasSentenceFinalMarkAfterFirst(m_list);
    OwnedList groups = NewList();
    OwnedList phrase = NewList();
    const auto closePhrase = [&] {
        SplitSyllables(*phrase);
        AppendOwned(*groups, std::move(phrase));
        phrase = NewList();
    };
    while (!m_list.IsEmpty()) {
        const Mark mark = Facts(m_list.GetHead()).mark;
        if (mark == Mark::kWordGap) {
            DestroyHead(m_list);
        } else if (mark == Mark::kNone) {
            MoveHead(m_list, *phrase);
        } else {
            closePhrase();
            AppendOwned(*groups, NewPauseGroup(mark == Mark::kPhraseEnd ? ' ' : '_'));
            DestroyHead(m_list);
        }
    }
    // An empty line has no phrase at all, not one empty phrase.
    if (!phrase->IsEmpty() || (!wasEmpty && !endsAtSentenceMark)) closePhrase();
    while (!groups->IsEmpty()) MoveHead(*groups, m_list);
}

// Each syllable ends with its vowel; the last vowel's syllable also takes the phones after it,
// and a phrase without a vowel is one syllable.
void CSentence::SplitSyllables(CTransList& phrase) {
    int vowelsAhead = CountVowelPhones(phrase);
    OwnedList syllables = NewList();
    OwnedList syllable = NewList();
    while (!phrase.IsEmpty()) {
        const bool vowel = Facts(phrase.GetHead()).vowel;
        MoveHead(phrase, *syllable);
        if (vowel && --vowelsAhead > 0) {
            AppendOwned(*syllables, std::move(syllable));
            syllable = NewList();
        }
    }
    if (!syllable->IsEmpty()) AppendOwned(*syllables, std::move(syllable));
    while (!syllables->IsEmpty()) MoveHead(*syllables, phrase);
}
