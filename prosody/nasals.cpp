#include "text/sentence.h"

#include <memory>

#include "phones/phone_set.h"
#include "phones/structure.h"
#include "phones/trans.h"

namespace {

constexpr int kConsonantDuration = 80;
constexpr int kConsonantPitch = 220;

std::unique_ptr<CTrans> MakeConsonant(const char* symbol) {
    auto consonant = std::make_unique<CTrans>();
    consonant->SetSymbol(symbol);
    consonant->SetDuration(kConsonantDuration);
    consonant->SetPitch(kConsonantPitch);
    return consonant;
}

// The syllable's count is read afresh at every step: after a split the walk steps onto the new
// consonant, which matches no row, and goes on with the phone that followed the vowel.
void SplitNasalsIn(CTransList& syllable) {
    for (int p = 0; p < syllable.GetCount(); ++p) {
        CTrans& phone = *syllable.GetTransAtIndex(p);
        const PhoneFacts& facts = FactsOf(phone.GetSymbol());
        if (!facts.IsCombinedNasal()) continue;
        phone.SetSymbol(facts.split.vowel);
        InsertOwnedAfter(syllable, p, MakeConsonant(facts.split.consonant));
    }
}

}  // namespace

void CSentence::SplitNasals() { ForEachSyllable(m_list, SplitNasalsIn); }
