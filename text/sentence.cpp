#include "text/sentence.h"

#include <memory>
#include <utility>

#include "phones/ownership.h"
#include "phones/trans.h"

namespace {

constexpr int kDefaultDuration = 80;
constexpr int kDefaultPitch = 220;

}  // namespace

CSentence::CSentence(CString line) : CSentence(std::move(line), nullptr) {}

CSentence::CSentence(CString line, Stage last) : m_text(std::move(line)) {
    static constexpr Stage kPipeline[] = {
        &CSentence::LowerText,
        &CSentence::ExpandDigits,
        &CSentence::ReplaceUnspeakableMarks,
        &CSentence::ReplaceForeignLetters,
        &CSentence::BuildPhones,
        &CSentence::ElideL,
        &CSentence::Transcribe,
        &CSentence::AssimilateVoicing,
        &CSentence::SplitPhrases,
        &CSentence::SplitNasals,
        &CSentence::SetDurations,
        &CSentence::SetStress,
        &CSentence::SetIntonation,
    };
    for (Stage stage : kPipeline) {
        (this->*stage)();
        if (stage == last) break;
    }
}

CSentence::~CSentence() = default;

void CSentence::LowerText() { m_text.MakeLower(); }

void CSentence::BuildPhones() {
    for (int i = 0; i < m_text.GetLength(); ++i) {
        AppendOwned(m_list, std::make_unique<CTrans>(static_cast<char>(m_text[i]), kDefaultDuration, kDefaultPitch, 0));
    }
}
