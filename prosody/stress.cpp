#include "text/sentence.h"

#include "phones/structure.h"
#include "phones/trans.h"

namespace {

constexpr int kFewestStressedSyllables = 3;
constexpr int kBeforePenultimateVowelRaise = 10;
constexpr int kPenultimateVowelRaise = 20;
constexpr int kAfterPenultimateVowelRaise = 10;

// A raise whose phone does not exist is skipped: a penultimate syllable of a lone vowel has no
// phone before its last one.
void Raise(CTrans* phone, int raise) {
    if (phone) phone->SetPitch(phone->GetPitch() + raise);
}

}  // namespace

// Raises the consonant before the penultimate vowel, that vowel, and the phone after it.
void CSentence::SetStress() {
    for (CTransList& group : Groups(m_list)) {
        const int count = group.GetCount();
        if (count < kFewestStressedSyllables) continue;
        const CTransList& penultimate = *group.GetListAtIndex(count - 2);
        const CTransList& last = *group.GetListAtIndex(count - 1);
        const int phones = penultimate.GetCount();
        Raise(penultimate.GetTransAtIndex(phones - 2), kBeforePenultimateVowelRaise);
        Raise(penultimate.GetTransAtIndex(phones - 1), kPenultimateVowelRaise);
        Raise(last.GetTransAtIndex(0), kAfterPenultimateVowelRaise);
    }
}
