#include "text/sentence.h"

#include <memory>
#include <string_view>

#include "phones/trans.h"

namespace {

OwnedList NewList() { return OwnedList(new CTransList); }

void Append(CTransList& list, OwnedList element) {
    list.AddTail(element.get());
    element.release();
}

// The head element goes to the tail of `to`. It is added before it is taken out, so a failing
// AddTail leaves it where it was and every phone has exactly one owner on every path.
void MoveHead(CTransList& from, CTransList& to) {
    to.AddTail(from.GetHead());
    from.RemoveAt(from.GetHeadPosition());
}

void DestroyHead(CTransList& list) {
    std::unique_ptr<CObject> head(list.GetHead());
    list.RemoveAt(list.GetHeadPosition());
}

unsigned char FirstByte(const CObject* phone) { return static_cast<const CTrans*>(phone)->GetSymbol()[0]; }

// The first bytes of the vowel symbols, nasal vowels and "I" (the letter y) included.
constexpr std::string_view kVowelFirstBytes = "Iaeiou";

bool IsVowelPhone(const CObject* phone) {
    return kVowelFirstBytes.find(static_cast<char>(FirstByte(phone))) != std::string_view::npos;
}

bool IsSentenceFinalMark(unsigned char byte) { return byte == '.' || byte == '!' || byte == '?'; }

// A mark at the very first position does not count.
bool HasSentenceFinalMarkAfterFirst(const CTransList& phones) {
    bool first = true;
    for (const CObject* phone : phones) {
        if (!first && IsSentenceFinalMark(FirstByte(phone))) return true;
        first = false;
    }
    return false;
}

int CountVowelPhones(const CTransList& phones) {
    int vowels = 0;
    for (const CObject* phone : phones) vowels += IsVowelPhone(phone) ? 1 : 0;
    return vowels;
}

OwnedList NewPauseGroup(char pauseSymbol) {
    OwnedList syllable = NewList();
    auto pause = std::make_unique<CBrake>(pauseSymbol);
    syllable->AddTail(pause.get());
    pause.release();
    OwnedList group = NewList();
    Append(*group, std::move(syllable));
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
        Append(*groups, std::move(phrase));
        phrase = NewList();
    };
    while (!m_list.IsEmpty()) {
        const unsigned char byte = FirstByte(m_list.GetHead());
        if (byte == ' ') {
            DestroyHead(m_list);
        } else if (byte == ',' || IsSentenceFinalMark(byte)) {
            closePhrase();
            Append(*groups, NewPauseGroup(byte == ',' ? ' ' : '_'));
            DestroyHead(m_list);
        } else {
            MoveHead(m_list, *phrase);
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
        const bool vowel = IsVowelPhone(phrase.GetHead());
        MoveHead(phrase, *syllable);
        if (vowel && --vowelsAhead > 0) {
            Append(*syllables, std::move(syllable));
            syllable = NewList();
        }
    }
    if (!syllable->IsEmpty()) Append(*syllables, std::move(syllable));
    while (!syllables->IsEmpty()) MoveHead(*syllables, phrase);
}
