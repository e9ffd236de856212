#include "text/sentence.h"

#include <memory>

#include "phones/phone_set.h"
#include "phones/trans.h"
#include "prosody/syllables.h"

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
        CTrans* phone = syllable.GetTransAtIndex(p);
        const PhoneFacts* facts = phone ? &FactsOf(phone->GetSymbol()) : nullptr;
        if (!facts || !facts->IsCombinedNasal()) continue;
        phone->SetSymbol(facts->split.vowel);
        std::unique_ptr<CTrans> consonant = MakeConsonant(facts->split.consonant);
        syllable.InsertAfterIndex(p, consonant.get());
        consonant.release();
    }
}

}  // namespace

void CSentence::SplitNasals() { ForEachSyllable(m_list, SplitNasalsIn); }
