#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/utf8.h"

// A sentence of UTF-8 cut into the tokens the reading stage looks at.
namespace reading {

enum class TokenKind {
    kSpace,   // a run of white space
    kWord,    // a run of letters
    kNumber,  // a run of the digits 0-9
    kMark,    // one other character
};

struct Token {
    TokenKind kind;
    std::size_t begin;  // bytes of the sentence
    std::size_t end;
    char32_t first;  // the first character
};

std::vector<Token> Tokens(std::string_view utf8);

bool IsLetter(char32_t character);
bool IsCapital(char32_t character);
bool IsVowel(char32_t character);  // a e i o u y ą ę ó, of either case

}  // namespace reading
