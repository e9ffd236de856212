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

CSentence::CSentence(CString line, ProsodyChoice prosody) : CSentence(std::move(line), prosody, std::nullopt) {}

CSentence::CSentence(CString line, ProsodyChoice prosody, std::optional<Stage> last)
    : m_text(std::move(line)), m_prosody(prosody) {
    // The stages up to the voicing are the same for both prosodies; each then groups and times
    // the phones its own way.
    static constexpr Stage kTextStages[] = {
        Stage::kLowerText,    Stage::kExpandDigits, Stage::kReplaceUnspeakableMarks, Stage::kReplaceForeignLetters,
        Stage::kBuildPhones,  Stage::kElideL,       Stage::kTranscribe,              Stage::kAssimilateVoicing,
    };
    static constexpr Stage kDialogueProsody[] = {
        Stage::kSplitPhrases, Stage::kSplitNasals, Stage::kSetDurations, Stage::kSetStress, Stage::kSetIntonation,
    };
    static constexpr Stage kNaturalProsody[] = {
        Stage::kMarkWords, Stage::kSplitPhrases, Stage::kSplitNasals, Stage::kSetNaturalProsody,
    };
    const bool natural = m_prosody.model == ProsodyModel::kNatural;
    const Stage* const prosodyStages[] = {natural ? std::begin(kNaturalProsody) : std::begin(kDialogueProsody),
                                          natural ? std::end(kNaturalProsody) : std::end(kDialogueProsody)};
    // Whether the run stopped at `last`.
    const auto run = [this, last](const Stage* stage, const Stage* end) {
        for (; stage != end; ++stage) {
            Run(*stage);
            if (*stage == last) return true;
        }
        return false;
    };
    if (!run(std::begin(kTextStages), std::end(kTextStages))) run(prosodyStages[0], prosodyStages[1]);
}

std::unique_ptr<CSentence> CSentence::BuiltThrough(Stage last, CString line, ProsodyChoice prosody) {
    return std::unique_ptr<CSentence>(new CSentence(std::move(line), prosody, last));
}

std::unique_ptr<CSentence> CSentence::Made(CString text, OwnedList phones) {
    std::unique_ptr<CSentence> sentence = BuiltThrough(Stage::kLowerText, CString());
    sentence->m_text = std::move(text);
    while (!phones->IsEmpty()) MoveHead(*phones, sentence->m_list);
    return sentence;
}

void CSentence::Run(Stage stage) {
    switch (stage) {
        case Stage::kLowerText: return LowerText();
        case Stage::kExpandDigits: return ExpandDigits();
        case Stage::kReplaceUnspeakableMarks: return ReplaceUnspeakableMarks();
        case Stage::kReplaceForeignLetters: return ReplaceForeignLetters();
        case Stage::kBuildPhones: return BuildPhones();
        case Stage::kElideL: return ElideL();
        case Stage::kTranscribe: return Transcribe();
        case Stage::kAssimilateVoicing: return AssimilateVoicing();
        case Stage::kMarkWords: return MarkWords();
        case Stage::kSplitPhrases: return SplitPhrases();
        case Stage::kSplitNasals: return SplitNasals();
        case Stage::kSetDurations: return SetDurations();
        case Stage::kSetStress: return SetStress();
        case Stage::kSetIntonation: return SetIntonation();
        case Stage::kSetNaturalProsody: return SetNaturalProsody();
    }
}

CSentence::~CSentence() = default;

void CSentence::LowerText() { m_text.MakeLower(); }

void CSentence::BuildPhones() {
    for (int i = 0; i < m_text.GetLength(); ++i) {
        AppendOwned(m_list, std::make_unique<CTrans>(static_cast<char>(m_text[i]), kDefaultDuration, kDefaultPitch, 0));
    }
}
