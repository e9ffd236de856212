#include "text/transcription.h"

#include <memory>
#include <vector>

#include "phones/trans.h"
#include "text/polish_letters.h"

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
        const Outcome outcome = LetterOutcome(i);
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

// A voiced consonant loses its voice where a word or the text ends and before a voiceless one.
// The word's edge comes first, so a letter before a space is devoiced whatever the next word
// holds.
bool CSentence::DevoicingContextAt(int index) const { return IsWordEdgeAt(index) || IsVoicelessAt(index) == 1; }

// The voiceless consonant at letterIndex takes voice before a voiced one, which may be the next
// word's first letter, but never as the text's first byte or right after a space.
bool CSentence::VoicingContextAt(int index, int letterIndex) const {
    return IsVoicedAt(index) == 1 && letterIndex != 0 && IsCharAt(letterIndex - 1, ' ') != 1;
}

bool CSentence::IsWordEdgeAt(int index) const {
    return index < 0 || index >= m_text.GetLength() || polish::IsWordEdge(static_cast<char>(m_text[index]));
}
