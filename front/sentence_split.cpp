#include "front/sentence_split.h"

#include <algorithm>
#include <optional>

#include "platform/codepage.h"
#include "platform/utf8.h"
#include "reading/reading.h"
#include "reading/tokens.h"

namespace {

bool IsFinalMark(char c) { return c == '.' || c == '?' || c == '!'; }

bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

constexpr std::string_view kEllipsis = "\u2026";

bool EndsInEllipsis(std::string_view text) {
    return text.size() >= kEllipsis.size() && text.substr(text.size() - kEllipsis.size()) == kEllipsis;
}

// Whether the character `text` begins with is a capital letter, or nothing while the bytes of
// a UTF-8 character are still coming: a lead byte with only continuation bytes after it waits
// for as many as it announces. Bytes that are no UTF-8 are a code page 852 character.
std::optional<bool> IsCapitalAt(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t announced = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 1;
    if (text.size() < announced && std::all_of(text.begin() + 1, text.end(), IsUtf8Continuation)) return std::nullopt;
    if (const std::optional<Utf8Character> decoded = WellFormedCharacter(text)) {
        return reading::IsCapital(decoded->character);
    }
    std::size_t length = 0;
    return reading::IsCapital(Utf8CharacterAt(Cp852ToUtf8(text.substr(0, 1)), 0, length));
}

// Where the last word of `text` begins: after its last white space (line ends are spaces by
// then).
std::size_t LastWordStart(std::string_view text) {
    const std::size_t space = text.find_last_of(" \t\v\f\r");
    return space == std::string_view::npos ? 0 : space + 1;
}

std::string_view TrimmedOf(std::string_view text, bool (*blank)(char)) {
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

void SentenceSplitter::Feed(std::string_view bytes, std::vector<std::string>& done) {
    for (const char c : bytes) Take(c, done);
}

void SentenceSplitter::Finish(std::vector<std::string>& done) {
    End(done);
    lineHasText_ = false;
}

bool SentenceSplitter::EndsParagraph(std::size_t count) {
    while (!paragraphEnds_.empty() && paragraphEnds_.front() < count) paragraphEnds_.pop_front();
    return !paragraphEnds_.empty() && paragraphEnds_.front() == count;
}

void SentenceSplitter::Take(char c, std::vector<std::string>& done) {
    if (!IsWhiteSpace(c)) {
        if (undecided_ && nextStart_ == std::string::npos) nextStart_ = pending_.size();
        pending_ += c;
        lineHasText_ = true;
        if (undecided_) Decide(done);
        const bool mark = IsFinalMark(c) || EndsInEllipsis(pending_);
        if (mark && !afterMark_) marksStart_ = pending_.size() - (IsFinalMark(c) ? 1 : kEllipsis.size());
        afterMark_ = mark;
        if (pending_.size() > kMaxSentenceBytes) EndOverlong(done);
        return;
    }
    if (afterMark_) AfterMarks(done);
    if (c == '\n') {
        if (!pending_.empty() && pending_.back() == '\r') pending_.pop_back();  // CR LF is one line end
        if (!lineHasText_) {
            End(done);
            if (given_ > 0 && (paragraphEnds_.empty() || paragraphEnds_.back() != given_)) paragraphEnds_.push_back(given_);
        }
        lineHasText_ = false;
        c = ' ';
    }
    if (!pending_.empty()) pending_ += c;
    wordStart_ = pending_.size();
}

// White space after a run of final marks: the sentence ends, unless the run is a lone full
// stop after a word that keeps it going or waits for the next character.
void SentenceSplitter::AfterMarks(std::vector<std::string>& done) {
    afterMark_ = false;
    const bool fullStop = pending_.size() - marksStart_ == 1 && pending_.back() == '.';
    const std::string_view word(pending_.data() + wordStart_, marksStart_ - wordStart_);
    switch (fullStop ? reading::FullStopAfter(word) : reading::FullStop::kEnds) {
        case reading::FullStop::kEnds:
            End(done);
            break;
        case reading::FullStop::kEndsBeforeCapital:
            undecided_ = true;
            cut_ = pending_.size();
            nextStart_ = std::string::npos;
            break;
        case reading::FullStop::kGoesOn:
            break;
    }
}

// The first character after an undecided full stop: a capital ends the sentence before it.
void SentenceSplitter::Decide(std::vector<std::string>& done) {
    const std::optional<bool> capital = IsCapitalAt(std::string_view(pending_).substr(nextStart_));
    if (!capital) return;  // the character has more bytes to come
    undecided_ = false;
    if (!*capital) return;
    std::string rest = pending_.substr(nextStart_);
    pending_.resize(cut_);
    End(done);
    pending_ = std::move(rest);
    // White space may have come while the first character's bytes were still coming.
    wordStart_ = LastWordStart(pending_);
}

void SentenceSplitter::End(std::vector<std::string>& done) {
    const std::string_view sentence = TrimmedOf(pending_, IsWhiteSpace);
    if (!sentence.empty()) {
        done.emplace_back(sentence);
        ++given_;
    }
    pending_.clear();
    afterMark_ = false;
    undecided_ = false;
    wordStart_ = 0;
}

void SentenceSplitter::EndOverlong(std::vector<std::string>& done) {
    std::size_t cut = pending_.find_last_of(" \t\v\f\r");
    if (cut == std::string::npos) {
        cut = pending_.size() - 1;
        while (cut > 0 && IsUtf8Continuation(pending_[cut])) --cut;
        if (cut == 0) cut = pending_.size() - 1;
    }
    std::string rest = pending_.substr(cut);
    const bool afterMark = afterMark_;
    const std::size_t marks = pending_.size() - marksStart_;
    pending_.resize(cut);
    End(done);
    pending_ = TrimmedOf(rest, IsWhiteSpace);
    afterMark_ = afterMark;
    marksStart_ = pending_.size() - std::min(marks, pending_.size());
    wordStart_ = LastWordStart(pending_);
}

std::vector<std::string> CutAtSpaces(std::string_view sentence, std::size_t limit) {
    const auto isSpace = [](char c) { return c == ' '; };
    std::vector<std::string> pieces;
    for (std::string_view rest = TrimmedOf(sentence, isSpace); !rest.empty();) {
        if (rest.size() <= limit) {
            pieces.emplace_back(rest);
            break;
        }
        const std::size_t space = rest.rfind(' ', limit);
        const std::size_t end = space == std::string_view::npos ? limit : space;
        pieces.emplace_back(TrimmedOf(rest.substr(0, end), isSpace));
        rest = TrimmedOf(rest.substr(end), isSpace);
    }
    return pieces;
}
