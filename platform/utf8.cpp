#include "platform/utf8.h"

#include <unistr.h>

#include <cstdint>

char32_t Utf8CharacterAt(std::string_view utf8, std::size_t at, std::size_t& length) {
    ucs4_t character = 0;
    length = static_cast<std::size_t>(
        u8_mbtouc(&character, reinterpret_cast<const std::uint8_t*>(utf8.data() + at), utf8.size() - at));
    return character;
}
