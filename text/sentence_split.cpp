/*
 * Cuts a stream of bytes into sentences, keeping its state between Feed calls so that a chunk may
 * end anywhere. Take gathers bytes in pending_ and ends a sentence at white space after a final
 * mark, at a blank line or when the size limit is passed. Finish must follow the last Feed, or the
 * tail stays in pending_. CutAtSpaces stands apart and cuts one sentence into pieces of limited
 * size.
 */
#include "text/sentence_split.h"

namespace {

bool IsFinalMark(char c) { return c == '.' || c == '?' || c == '!'; }

bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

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

void SentenceSplitter::Take(char c, std::vector<std::string>& done) {
    if (!IsWhiteSpace(c)) {
        pending_ += c;
        lineHasText_ = true;
        // Only white space right after the mark ends the sentence, so "3.5" stays whole.
        afterMark_ = IsFinalMark(c);
        if (pending_.size() > kMaxSentenceBytes) EndOverlong(done);
        return;
    }
    if (afterMark_) End(done);
    if (c == '\n') {
        if (!pending_.empty() && pending_.back() == '\r') pending_.pop_back();  // CR LF is one line end
        if (!lineHasText_) End(done);
        lineHasText_ = false;
        c = ' ';
    }
    // Leading white space is never stored, so any blank EndOverlong finds has text before it.
    if (!pending_.empty()) pending_ += c;
}

void SentenceSplitter::End(std::vector<std::string>& done) {
    const std::string_view sentence = TrimmedOf(pending_, IsWhiteSpace);
    if (!sentence.empty()) done.emplace_back(sentence);
    pending_.clear();
    afterMark_ = false;
}

void SentenceSplitter::EndOverlong(std::vector<std::string>& done) {
    std::size_t cut = pending_.find_last_of(" \t\v\f\r");
    if (cut == std::string::npos) {
        cut = pending_.size() - 1;
        while (cut > 0 && IsUtf8Continuation(pending_[cut])) --cut;
        // Nothing but continuation bytes came after the first byte; cutting at 0 would leave
        // pending_ as long as before.
        if (cut == 0) cut = pending_.size() - 1;
    }
    std::string rest = pending_.substr(cut);
    // End clears the flag, yet the rest still ends in the byte just taken, which may be a final
    // mark.
    const bool afterMark = afterMark_;
    pending_.resize(cut);
    End(done);
    pending_ = TrimmedOf(rest, IsWhiteSpace);
    afterMark_ = afterMark;
}

std::vector<std::string> CutAtSpaces(std::string_view sentence, std::size_t limit) {
    const auto isSpace = [](char c) { return c == ' '; };
    std::vector<std::string> pieces;
    for (std::string_view rest = TrimmedOf(sentence, isSpace); !rest.empty();) {
        if (rest.size() <= limit) {
            pieces.emplace_back(rest);
            break;
        }
        // A space at index `limit` itself counts, as the piece before it just fits: "ala ma kota"
        // with limit 6 gives "ala ma" and "kota".
        const std::size_t space = rest.rfind(' ', limit);
        const std::size_t end = space == std::string_view::npos ? limit : space;
        pieces.emplace_back(TrimmedOf(rest.substr(0, end), isSpace));
        rest = TrimmedOf(rest.substr(end), isSpace);
    }
    return pieces;
}
