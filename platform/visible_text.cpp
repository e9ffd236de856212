#include "platform/visible_text.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "platform/utf8.h"

namespace {

constexpr std::string_view kEllipsis = "...";

// Whether offset `at` of `text` falls inside a UTF-8 character rather than before one.
bool InsideCharacter(std::string_view text, std::size_t at) {
    for (std::size_t start = at; start > 0 && at - start < 3;) {
        --start;
        if ((static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) continue;
        const std::optional<Utf8Character> decoded = WellFormedCharacter(text.substr(start));
        return decoded && start + decoded->length > at;
    }
    return false;
}

// `prefix` and `value` in `digits` upper-case hexadecimal digits.
std::string Escaped(std::string_view prefix, std::uint32_t value, int digits) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string escaped(prefix);
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) escaped += kDigits[(value >> shift) & 0xF];
    return escaped;
}

// One character of quoted text as it is shown, and the bytes it took.
std::pair<std::string, std::size_t> ShownCharacter(std::string_view text) {
    const auto byte = static_cast<unsigned char>(text.front());
    if (byte < 0x20 || byte == 0x7F) return {std::string{'^', static_cast<char>(byte ^ 0x40)}, 1};
    if (byte < 0x80) return {std::string(1, text.front()), 1};
    const std::optional<Utf8Character> decoded = WellFormedCharacter(text);
    if (!decoded) return {Escaped("\\x", byte, 2), 1};
    if (decoded->character >= 0x80 && decoded->character <= 0x9F) {
        return {Escaped("\\u", decoded->character, 4), decoded->length};
    }
    return {std::string(text.substr(0, decoded->length)), decoded->length};
}

}  // namespace

std::size_t CharacterBoundary(std::string_view text, std::size_t room) {
    if (room >= text.size()) return text.size();
    std::size_t end = room;
    while (end > 0 && InsideCharacter(text, end)) --end;
    return end;
}

std::string ShortenedInTheMiddle(std::string_view text, std::size_t room) {
    if (text.size() <= room) return std::string(text);
    if (room <= kEllipsis.size()) return std::string(text.substr(0, CharacterBoundary(text, room)));
    const std::size_t kept = room - kEllipsis.size();
    const std::size_t head = CharacterBoundary(text, kept - kept / 2);
    std::size_t tailStart = text.size() - kept / 2;
    while (tailStart < text.size() && InsideCharacter(text, tailStart)) ++tailStart;
    return std::string(text.substr(0, head)) + std::string(kEllipsis) + std::string(text.substr(tailStart));
}

std::string Visible(std::string_view text, std::size_t room) {
    std::string shown;
    std::size_t cut = 0;  // where the shown text ends when it must end in "..."
    while (!text.empty()) {
        const auto [character, length] = ShownCharacter(text);
        shown += character;
        text.remove_prefix(length);
        if (shown.size() + kEllipsis.size() <= room) cut = shown.size();
    }
    if (shown.size() <= room) return shown;
    return shown.substr(0, cut) + std::string(kEllipsis);
}

std::string QuotedName(std::string_view name) { return "\"" + Visible(name, std::string::npos) + "\""; }

