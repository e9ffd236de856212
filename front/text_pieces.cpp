#include "front/text_pieces.h"

#include "platform/codepage.h"
#include "text/sentence.h"

namespace {

// Enough for many sentences at a time, little enough to keep the front end close behind.
constexpr std::size_t kReadBytes = 16384;

}  // namespace

TextPieces::TextPieces(TextInput& input, reading::Numbers numbers, const std::string& encoding)
    : input_(input), numbers_(numbers), encodingKnown_(!encoding.empty()) {
    if (!encoding.empty()) decoder_.emplace(encoding);
}

std::optional<std::string> TextPieces::Next() {
    waiting_ = false;
    bool read = false;
    while (pieces_.empty()) {
        if (sentenceAt_ < sentences_.size()) {
            const MendedText sentence = MendTypedText(sentences_[sentenceAt_++]);
            notUtf8_ = notUtf8_ || sentence.notUtf8;
            const std::string spoken = MendedTextToCp852(reading::ReadAloud(Said(sentence.utf8), numbers_));
            const bool endsParagraph = splitter_.EndsParagraph(++sentencesTaken_);
            for (std::string& piece : CutAtSpaces(spoken, kMaxLineBytes)) pieces_.push_back({std::move(piece), false});
            if (endsParagraph && !pieces_.empty()) pieces_.back().endsParagraph = true;
        } else if (ended_) {
            return std::nullopt;
        } else if (input_.WouldWait() || (read && input_.IsStream())) {
            // A stream is read once per call, so that one that never gives a sentence (NUL
            // bytes, blanks) still lets the speech and the signals be seen to in between.
            waiting_ = true;
            return std::nullopt;
        } else {
            ReadMore();
            read = true;
        }
    }
    std::string piece = std::move(pieces_.front().text);
    endsParagraph_ = pieces_.front().endsParagraph;
    pieces_.pop_front();
    return piece;
}

void TextPieces::ReadMore() {
    sentences_.clear();
    sentenceAt_ = 0;
    char buffer[kReadBytes];
    const std::size_t got = input_.Read(buffer, sizeof buffer);
    if (got == 0) {
        splitter_.Finish(sentences_);
        ended_ = true;
    } else {
        std::string_view text(buffer, got);
        if (!encodingKnown_) FindEncoding(text);
        std::string converted;
        if (decoder_) text = converted = decoder_->Convert(text);
        splitter_.Feed(text, sentences_);
    }
}

// The first bytes that are not UTF-8 tell the code page; a character that a read cut is
// checked whole with the next read's bytes.
void TextPieces::FindEncoding(std::string_view bytes) {
    const std::string checked = utf8Tail_ + std::string(bytes);
    utf8Tail_.clear();
    if (IsUtf8Piece(checked)) {
        std::size_t start = checked.size();
        while (start > 0 && checked.size() - start < 3 && (static_cast<unsigned char>(checked[start - 1]) & 0xC0) == 0x80) --start;
        if (start > 0 && static_cast<unsigned char>(checked[start - 1]) >= 0xC0) utf8Tail_ = checked.substr(start - 1);
        return;
    }
    encodingKnown_ = true;
    if (const std::optional<std::string> page = PolishCodePageOf(bytes)) {
        decoder_.emplace(*page);
        found_ = *page;
    }
}

std::string TextPieces::Said(const std::string& utf8) const {
    if (form_.spell) {
        std::string spelled;
        for (const SpokenText& part : Spelled(utf8, form_.capitals)) spelled += (spelled.empty() ? "" : " ") + part.text;
        return spelled;
    }
    return WithPunctuationNamed(utf8, form_.punctuation);
}
