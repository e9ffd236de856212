#include "console/text_pieces.h"

#include <algorithm>

#include "console/line_reader.h"
#include "platform/codepage.h"

namespace {

// Enough for many sentences at a time, little enough to keep the front end close behind.
constexpr std::size_t kReadBytes = 16384;

bool IsAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A sentence as the dialogue would take the same typed line: control bytes separate words
// like a space, and well-formed UTF-8 becomes code page 852.
std::string AsTypedLine(std::string sentence) {
    std::replace_if(sentence.begin(), sentence.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    }, ' ');
    if (IsAscii(sentence)) return sentence;
    std::optional<std::string> converted = Utf8ToCp852(sentence, ' ');
    return converted ? std::move(*converted) : sentence;
}

}  // namespace

std::optional<std::string> TextPieces::Next() {
    while (pieces_.empty()) {
        if (sentenceAt_ < sentences_.size()) {
            for (std::string& piece : CutAtSpaces(AsTypedLine(std::move(sentences_[sentenceAt_++])), kMaxLineBytes)) {
                pieces_.push_back(std::move(piece));
            }
        } else if (ended_) {
            return std::nullopt;
        } else {
            ReadMore();
        }
    }
    std::string piece = std::move(pieces_.front());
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
        splitter_.Feed(std::string_view(buffer, got), sentences_);
    }
}
