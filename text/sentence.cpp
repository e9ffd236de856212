#include "text/sentence.h"

#include <iterator>
#include <memory>
#include <utility>

#include "phones/ownership.h"
#include "phones/trans.h"

namespace {

constexpr int kDefaultDuration = 80;
constexpr int kDefaultPitch = 220;

}  // namespace

CSentence::CSentence(CString line, ProsodyChoice prosody) : CSentence(std::move(line), prosody, nullptr) {}

CSentence::CSentence(CString line, ProsodyChoice prosody, Stage last) : m_text(std::move(line)), m_prosody(prosody) {
    // The stages up to the voicing are the same for both prosodies; each then groups and times
    // the phones its own way.
    static constexpr Stage kTextStages[] = {
        &CSentence::LowerText,
        &CSentence::ExpandDigits,
        &CSentence::ReplaceUnspeakableMarks,
        &CSentence::ReplaceForeignLetters,
        &CSentence::BuildPhones,
        &CSentence::ElideL,
        &CSentence::Transcribe,
        &CSentence::AssimilateVoicing,
    };
    static constexpr Stage kDialogueProsody[] = {
        &CSentence::SplitPhrases,
        &CSentence::SplitNasals,
        &CSentence::SetDurations,
        &CSentence::SetStress,
        &CSentence::SetIntonation,
    };
    static constexpr Stage kNaturalProsody[] = {
        &CSentence::MarkWords,
        &CSentence::SplitPhrases,
        &CSentence::SplitNasals,
        &CSentence::SetNaturalProsody,
    };
    const bool natural = m_prosody.model == ProsodyModel::kNatural;
    const Stage* const prosodyStages[] = {natural ? std::begin(kNaturalProsody) : std::begin(kDialogueProsody),
                                          natural ? std::end(kNaturalProsody) : std::end(kDialogueProsody)};
    // Whether the run stopped at `last`.
    const auto run = [this, last](const Stage* stage, const Stage* end) {
        for (; stage != end; ++stage) {
            (this->*(*stage))();
            if (*stage == last) return true;
        }
        return false;
    };
    if (!run(std::begin(kTextStages), std::end(kTextStages))) run(prosodyStages[0], prosodyStages[1]);
}

CSentence::~CSentence() = default;

void CSentence::LowerText() { m_text.MakeLower(); }

void CSentence::BuildPhones() {
    for (int i = 0; i < m_text.GetLength(); ++i) {
        AppendOwned(m_list, std::make_unique<CTrans>(static_cast<char>(m_text[i]), kDefaultDuration, kDefaultPitch, 0));
    }
}
