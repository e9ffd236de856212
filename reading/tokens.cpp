#include "reading/tokens.h"

#include <unictype.h>
#include <unistr.h>

namespace reading {
namespace {

bool IsSpace(char32_t character) {
    return character == U' ' || uc_is_general_category(character, UC_SPACE_SEPARATOR);
}

TokenKind KindOf(char32_t character) {
    if (IsSpace(character)) return TokenKind::kSpace;
    if (character >= U'0' && character <= U'9') return TokenKind::kNumber;
    if (IsLetter(character)) return TokenKind::kWord;
    return TokenKind::kMark;
}

}  // namespace

bool IsLetter(char32_t character) { return uc_is_alpha(character); }

bool IsCapital(char32_t character) { return uc_is_upper(character) || uc_is_property_titlecase(character); }

bool IsVowel(char32_t character) {
    switch (character) {
        case U'a': case U'e': case U'i': case U'o': case U'u': case U'y':
        case U'A': case U'E': case U'I': case U'O': case U'U': case U'Y':
        case U'ą': case U'ę': case U'ó': case U'Ą': case U'Ę': case U'Ó':
            return true;
        default:
            return false;
    }
}

std::vector<Token> Tokens(std::string_view utf8) {
    std::vector<Token> tokens;
    for (std::size_t at = 0; at < utf8.size();) {
        std::size_t length = 0;
        const char32_t character = Utf8CharacterAt(utf8, at, length);
        const TokenKind kind = KindOf(character);
        if (kind != TokenKind::kMark && !tokens.empty() && tokens.back().kind == kind) {
            tokens.back().end = at + length;
        } else {
            tokens.push_back({kind, at, at + length, character});
        }
        at += length;
    }
    return tokens;
}

}  // namespace reading
