#include "text/transcription.h"

#include <memory>
#include <vector>

#include "phones/trans.h"

using transcription::Outcome;

namespace {

// Puts the kept phones back into `list`, in their order, and destroys the dropped ones. While
// the phones are out of `list`, `kept` and `doomed` own them, so a failing AddTail leaks none.
void Refill(CTransList& list, CTransList& kept, const std::vector<CObject*>& dropped) {
    std::vector<std::unique_ptr<CObject>> doomed;
    doomed.reserve(dropped.size());
    list.RemoveAll();
    for (CObject* phone : dropped) doomed.emplace_back(phone);
    OwnedContents keptOwner(kept);
    while (!kept.IsEmpty()) {
        list.AddTail(kept.GetHead());
        kept.RemoveAt(kept.GetHeadPosition());
    }
}

}  // namespace

// Every rule reads the text, which stays as it is, never another rule's outcome: the h of ch
// goes because the byte before it is c, whatever the c became. m_list is left alone until the
// walk is over, so phone i is always the phone of byte i.
void CSentence::Transcribe() {
    CTransList kept;
    std::vector<CObject*> dropped;
    for (int i = 0; i < m_text.GetLength(); ++i) {
        CTrans* phone = m_list.GetTransAtIndex(i);
        const LetterRule rule = RuleFor(m_text[i]);
        const Outcome outcome = rule != nullptr ? (this->*rule)(i) : transcription::Kept();
        switch (outcome.kind) {
            case Outcome::Kind::kNewSymbol:
                phone->SetSymbol(outcome.symbol);
                kept.AddTail(phone);
                break;
            case Outcome::Kind::kKept:
                kept.AddTail(phone);
                break;
            case Outcome::Kind::kDropped:
                dropped.push_back(phone);
                break;
        }
    }
    Refill(m_list, kept, dropped);
}

// Exact bytes, no case folding: a capital that lowercasing left alone has no rule.
CSentence::LetterRule CSentence::RuleFor(unsigned char letter) {
    struct Dispatch {
        unsigned char letter;
        LetterRule rule;
    };
    static constexpr Dispatch kRules[] = {
        {'b', &CSentence::RuleB},
        {'f', &CSentence::RuleF},
        {'g', &CSentence::RuleG},
        {'h', &CSentence::RuleH},
        {'k', &CSentence::RuleK},
        {'n', &CSentence::RuleN},
        {'p', &CSentence::RuleP},
        {'t', &CSentence::RuleT},
        {'w', &CSentence::RuleW},
        {'y', &CSentence::RuleY},
        {'u', &CSentence::RuleU},
        {0x88, &CSentence::RuleLStroke},
        {0xA2, &CSentence::RuleU},  // o-acute sounds as u
        {0xBE, &CSentence::RuleZDot},
        {0xE4, &CSentence::RuleNAcute},
        {'c', &CSentence::RuleC},
        {'d', &CSentence::RuleD},
        {'i', &CSentence::RuleI},
        {'r', &CSentence::RuleR},
        {'s', &CSentence::RuleS},
        {'z', &CSentence::RuleZ},
        {0x86, &CSentence::RuleCAcute},
        {0x98, &CSentence::RuleSAcute},
        {0xA9, &CSentence::RuleEOgonek},
        {0xAB, &CSentence::RuleZAcute},
        {0xB9, &CSentence::RuleAOgonek},
    };
    for (const Dispatch& entry : kRules) {
        if (entry.letter == letter) return entry.rule;
    }
    return nullptr;
}

// A voiced consonant loses its voice where a word or the text ends and before a voiceless one.
// The space comes first, so a letter before a space is devoiced whatever the next word holds.
bool CSentence::DevoicingContextAt(int index) const {
    return IsCharAt(index, " ") == 1 || IsTextEndAt(index) || IsVoicelessAt(index) == 1;
}

// The voiceless consonant at letterIndex takes voice before a voiced one, which may be the next
// word's first letter, but never as the text's first byte or right after a space.
bool CSentence::VoicingContextAt(int index, int letterIndex) const {
    return IsVoicedAt(index) == 1 && letterIndex != 0 && IsCharAt(letterIndex - 1, " ") != 1;
}

bool CSentence::IsAnyCharAt(int index, std::initializer_list<const char*> letters) const {
    for (const char* letter : letters) {
        if (IsCharAt(index, letter) == 1) return true;
    }
    return false;
}

bool CSentence::IsTextEndAt(int index) const { return index == m_text.GetLength(); }
