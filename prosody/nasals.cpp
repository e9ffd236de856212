#include "text/sentence.h"

#include <memory>

#include "phones/trans.h"
#include "prosody/syllables.h"

namespace {

// A vowel phone that transcription joined with its nasal consonant, and the two phones it
// becomes. Rows are tried in this order; symbols compare whole, so "en'" never matches "en".
struct NasalSplit {
    const char* joined;
    const char* vowel;
    const char* consonant;
};

constexpr NasalSplit kNasalSplits[] = {
    {"em", "e", "m"},
    {"en", "e", "n"},
    {"en'", "e", "n'"},
    {"eN", "e", "N"},
    {"om", "o", "m"},
    {"on", "o", "n"},
    {"on'", "o", "n'"},
    {"oN", "o", "N"},
};

constexpr int kConsonantDuration = 80;
constexpr int kConsonantPitch = 220;

const NasalSplit* FindSplit(const CString& symbol) {
    for (const NasalSplit& split : kNasalSplits) {
        if (symbol == split.joined) return &split;
    }
    return nullptr;
}

// Made like every phone, from its first byte; "n'" is then renamed.
std::unique_ptr<CTrans> MakeConsonant(const CString& symbol) {
    auto consonant = std::make_unique<CTrans>(static_cast<char>(symbol[0]), kConsonantDuration, kConsonantPitch, 0);
    if (symbol.GetLength() > 1) consonant->SetSymbol(symbol);
    return consonant;
}

// The syllable's count is read afresh at every step: after a split the walk steps onto the new
// consonant, which matches no row, and goes on with the phone that followed the vowel.
void SplitNasalsIn(CTransList& syllable) {
    for (int p = 0; p < syllable.GetCount(); ++p) {
        CTrans* phone = syllable.GetTransAtIndex(p);
        const NasalSplit* split = phone ? FindSplit(phone->GetSymbol()) : nullptr;
        if (!split) continue;
        phone->SetSymbol(split->vowel);
        std::unique_ptr<CTrans> consonant = MakeConsonant(split->consonant);
        syllable.InsertAfterIndex(p, consonant.get());
        consonant.release();
    }
}

}  // namespace

void CSentence::SplitNasals() { ForEachSyllable(m_list, SplitNasalsIn); }
