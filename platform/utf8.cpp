#include "platform/utf8.h"

#include <unistr.h>

#include <cstdint>
#include <optional>

char32_t Utf8CharacterAt(std::string_view utf8, std::size_t at, std::size_t& length) {
    ucs4_t character = 0;
    length = static_cast<std::size_t>(
        u8_mbtouc(&character, reinterpret_cast<const std::uint8_t*>(utf8.data() + at), utf8.size() - at));
    return character;
}

std::optional<Utf8Character> WellFormedCharacter(std::string_view utf8) {
    ucs4_t character = 0;
    const int length = u8_mbtoucr(&character, reinterpret_cast<const std::uint8_t*>(utf8.data()), utf8.size());
    if (length <= 0) return std::nullopt;
    return Utf8Character{character, static_cast<std::size_t>(length)};
}

bool IsCutCharacter(std::string_view utf8) {
    ucs4_t character = 0;
    return u8_mbtoucr(&character, reinterpret_cast<const std::uint8_t*>(utf8.data()), utf8.size()) == -2;
}
