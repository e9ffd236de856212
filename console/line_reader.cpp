#include "console/line_reader.h"

#include <algorithm>

#include "platform/codepage.h"

namespace {

// Drops a UTF-8 sequence that the read limit split, so the rest can still be taken as UTF-8.
void DropSplitUtf8Tail(std::string& text) {
    for (size_t back = 1; back <= std::min<size_t>(3, text.size()); ++back) {
        const auto byte = static_cast<unsigned char>(text[text.size() - back]);
        if ((byte & 0xC0) == 0x80) continue;  // continuation byte: keep looking for the lead
        const size_t needed = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        if (needed > back) text.resize(text.size() - back);
        return;
    }
}

}  // namespace

TypedLine ReadTypedLine(std::istream& in) {
    TypedLine line;
    std::string raw;
    bool ended = false;
    bool overflowed = false;
    // Straight from the buffer: its exceptions reach the reader, where the stream would only set badbit.
    std::streambuf& buffer = *in.rdbuf();
    constexpr int kEnd = std::char_traits<char>::eof();
    try {
        int c = kEnd;
        while (raw.size() < kMaxLineReadBytes && (c = buffer.sbumpc()) != kEnd) {
            if (c == '\n') {
                ended = true;
                break;
            }
            raw += static_cast<char>(c);
        }
        if (c == kEnd) in.setstate(std::ios::eofbit);
        overflowed = !ended && raw.size() == kMaxLineReadBytes && buffer.sgetc() != kEnd;
    } catch (const std::system_error& error) {
        line.readError = error.code();
        return line;
    }

    if (const size_t nul = raw.find('\0'); nul != std::string::npos) {
        raw.resize(nul);
        overflowed = false;
    }
    if (overflowed) {
        DropSplitUtf8Tail(raw);
    } else if (!raw.empty() && raw.back() == '\r') {
        raw.pop_back();
    }

    Cp852Text text = TypedTextToCp852(raw);
    line.bytes = std::move(text.bytes);
    line.notUtf8 = text.notUtf8;
    if (overflowed || line.bytes.size() > static_cast<size_t>(kMaxLineBytes)) {
        line.bytes.resize(std::min(line.bytes.size(), static_cast<size_t>(kMaxLineBytes)));
        line.cut = true;
    }
    return line;
}
