#include "console/line_reader.h"

#include <algorithm>
#include <optional>

#include "platform/codepage.h"

namespace {

// No UTF-8 character takes more than four bytes, so a line of kMaxLineBytes characters fits in
// this many; whatever lies beyond is lost to the cut anyway and is left unread.
constexpr size_t kMaxReadBytes = 4 * kMaxLineBytes + 4;

bool IsAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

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
    for (int c; raw.size() < kMaxReadBytes && (c = in.get()) != std::char_traits<char>::eof();) {
        if (c == '\n') {
            ended = true;
            break;
        }
        raw += static_cast<char>(c);
    }
    bool overflowed = !ended && raw.size() == kMaxReadBytes && in.peek() != std::char_traits<char>::eof();

    if (const size_t nul = raw.find('\0'); nul != std::string::npos) {
        raw.resize(nul);
        overflowed = false;
    }
    if (overflowed) {
        DropSplitUtf8Tail(raw);
    } else if (!raw.empty() && raw.back() == '\r') {
        raw.pop_back();
    }

    // The phoneme file separates its fields by white space, so these must not reach a symbol.
    std::replace_if(raw.begin(), raw.end(), [](char c) { return c == '\t' || c == '\v' || c == '\f' || c == '\r'; }, ' ');

    std::optional<std::string> converted;
    if (!IsAscii(raw)) converted = Utf8ToCp852(raw, ' ');
    line.bytes = converted ? std::move(*converted) : std::move(raw);

    if (overflowed || line.bytes.size() > static_cast<size_t>(kMaxLineBytes)) {
        line.bytes.resize(std::min(line.bytes.size(), static_cast<size_t>(kMaxLineBytes)));
        line.cut = true;
    }
    return line;
}
