#include "sd_mowa/message.h"

#include <algorithm>

#include "front/ssml.h"
#include "front/ssml_pieces.h"
#include "front/text_input.h"
#include "front/text_pieces.h"
#include "output/phone_lines.h"
#include "platform/cstring.h"
#include "prosody/natural_data.h"
#include "text/sentence.h"

namespace {

constexpr std::chrono::milliseconds kSilenceMadeAtOnce{1000};

void AddText(std::vector<Step>& steps, std::vector<SpokenText> texts, const SsmlStyle& style = {}) {
    for (SpokenText& text : texts) steps.push_back({Step::Kind::kText, std::move(text), {}, {}, style});
}

}  // namespace

std::vector<Step> StepsOf(MessageKind kind, const std::string& data, const SpeechSettings& settings) {
    std::vector<Step> steps;
    switch (kind) {
        case MessageKind::kChar:
            AddText(steps, CharacterSpoken(data, settings.capitals));
            break;
        case MessageKind::kKey:
            AddText(steps, KeySpoken(data, settings.capitals));
            break;
        case MessageKind::kSoundIcon:
            break;
        case MessageKind::kSpeak:
            for (SsmlPart& part : ParseSsml(data)) {
                if (part.kind == SsmlPart::Kind::kMark) {
                    steps.push_back({Step::Kind::kMark, {}, std::move(part.text), {}, {}});
                } else if (part.kind == SsmlPart::Kind::kBreak) {
                    steps.push_back({Step::Kind::kBreak, {}, {}, part.pause, {}});
                } else if (settings.spelling || part.style.spell) {
                    AddText(steps, Spelled(part.text, settings.capitals), part.style);
                } else {
                    AddText(steps, {{WithPunctuationNamed(part.text, settings.MarksNamed()), false}}, part.style);
                }
            }
            break;
    }
    return steps;
}

// The phoneme text of a text, piece by piece, as the text mode makes it.
class Message::Reader {
public:
    Reader(std::string text, ProsodyChoice prosody, reading::Numbers numbers)
        : input_(TextInput::FromWords(std::move(text))), pieces_(input_, numbers), prosody_(prosody) {}

    // `more`: steps follow in the message, so that a sentence that a mark or a break cuts goes on.
    std::optional<std::string> Next(bool more) {
        const std::optional<std::string> piece = pieces_.Next();
        if (!piece) return std::nullopt;
        ProsodyChoice prosody = prosody_;
        prosody.endsParagraph = pieces_.EndsParagraph();
        prosody.goesOn = more && !SsmlPieces::EndsSentence(*piece);
        return CSentence(CString(*piece), prosody).PhonemeText();
    }

private:
    TextInput input_;
    TextPieces pieces_;
    ProsodyChoice prosody_;
};

// The rate goes to the natural prosody's duration model first, as in the text mode, and the
// engine's time ratio takes the rest.
Message::Message(std::vector<Step> steps, mbrplay::SegmentProsody prosody, std::uint32_t sampleRate)
    : steps_(std::make_move_iterator(steps.begin()), std::make_move_iterator(steps.end())),
      prosody_(prosody),
      sampleRate_(sampleRate) {
    const prosody::SpeedShare share = prosody::ShareSpeed(1.0 / prosody.timeRatio);
    sentenceProsody_ = {ProsodyModel::kNatural, share.model};
    prosody_.timeRatio = share.engineTimeRatio;
}

Message::~Message() = default;

std::optional<std::pair<std::string, mbrplay::SegmentProsody>> Message::NextPiece() {
    while (!pauseAt_) {
        if (reader_) {
            if (std::optional<std::string> piece = reader_->Next(!steps_.empty())) {
                // The ratios are laid on the text, as the text mode lays them.
                const double frequencyRatio = prosody_.frequencyRatio * style_.pitch * (raised_ ? kRaisedPitch : 1.0);
                return std::pair{ScaledPhonemeText(*piece, prosody_.timeRatio / style_.rate, frequencyRatio),
                                 mbrplay::SegmentProsody{}};
            }
            reader_.reset();
        }
        if (steps_.empty()) return std::nullopt;
        Step step = std::move(steps_.front());
        steps_.pop_front();
        switch (step.kind) {
            case Step::Kind::kText:
                reader_ = std::make_unique<Reader>(std::move(step.text.text), sentenceProsody_,
                                                   step.style.digits ? reading::Numbers::kDigitByDigit
                                                                     : reading::Numbers::kAsWords);
                raised_ = step.text.raised;
                style_ = step.style;
                break;
            case Step::Kind::kBreak: {
                // Silence is made as it is needed, a second at a time, as speech is: a message of
                // long breaks holds no more than one of text.
                const std::chrono::milliseconds chunk = std::min(step.pause, kSilenceMadeAtOnce);
                AddAudio(std::vector<std::int16_t>(static_cast<std::size_t>(chunk.count()) * sampleRate_ / 1000, 0));
                if (step.pause > chunk) {
                    step.pause -= chunk;
                    steps_.push_front(std::move(step));
                    return std::nullopt;
                }
                break;
            }
            case Step::Kind::kMark:
                marks_.emplace_back(made_, std::move(step.mark));
                if (pauseAsked_) pauseAt_ = made_;
                break;
        }
    }
    return std::nullopt;
}

void Message::AddAudio(const std::vector<std::int16_t>& samples) {
    // Taken-out samples go once they are half of what is held, so that memory stays with what waits.
    if (taken_ > 0 && taken_ >= audio_.size() / 2) {
        audio_.erase(audio_.begin(), audio_.begin() + static_cast<std::ptrdiff_t>(taken_));
        taken_ = 0;
    }
    audio_.insert(audio_.end(), samples.begin(), samples.end());
    made_ += samples.size();
}

std::size_t Message::Waiting() const {
    const std::uint64_t end = pauseAt_ ? std::min(*pauseAt_, made_) : made_;
    return static_cast<std::size_t>(end - given_);
}

std::size_t Message::WaitingBeforeMark() const {
    const std::size_t waiting = Waiting();
    if (marks_.empty() || marks_.front().first < given_) return waiting;
    return std::min<std::size_t>(waiting, static_cast<std::size_t>(marks_.front().first - given_));
}

void Message::TakeOut(std::size_t count) {
    taken_ += count;
    given_ += count;
}

std::vector<std::string> Message::MarksReached(std::uint64_t played) {
    std::vector<std::string> reached;
    while (!marks_.empty() && marks_.front().first <= played) {
        reached.push_back(std::move(marks_.front().second));
        marks_.pop_front();
    }
    return reached;
}

void Message::PauseAtNextMark() {
    pauseAsked_ = true;
    for (const auto& [at, name] : marks_) {
        if (at >= given_) {
            pauseAt_ = at;
            return;
        }
    }
}

bool Message::AllGiven(bool engineBusy) const {
    if (pauseAt_) return given_ >= *pauseAt_;
    return !engineBusy && !reader_ && steps_.empty() && given_ == made_;
}
