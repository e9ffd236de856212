#pragma once

#include <string_view>

// The small Polish letters as bytes of the lowercased text: code page 852, except a-ogonek,
// which lowercasing turns from 0xA5 into 0xB9.
namespace polish {

constexpr char kAOgonek = '\xB9';
constexpr char kCAcute = '\x86';
constexpr char kEOgonek = '\xA9';
constexpr char kLStroke = '\x88';
constexpr char kNAcute = '\xE4';
constexpr char kOAcute = '\xA2';
constexpr char kSAcute = '\x98';
constexpr char kZAcute = '\xAB';
constexpr char kZDot = '\xBE';

// The s that x ends in: a plain voiceless s, which no i softens, which never forms sz with a z
// after it and before which an i stays the vowel. No byte of the text is this one before the
// foreign letters are replaced: every byte that is not a letter is a space by then.
constexpr char kPlainS = '\x01';

constexpr std::string_view kLettersWithDiacritics{"\xB9\x86\xA9\x88\xE4\xA2\x98\xAB\xBE"};

// a-z and the Polish letters: the bytes of the lowercased text that are letters.
constexpr bool IsLetter(char byte) {
    return (byte >= 'a' && byte <= 'z') || kLettersWithDiacritics.find(byte) != std::string_view::npos;
}

}  // namespace polish
