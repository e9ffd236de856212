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

constexpr char kLettersWithDiacritics[] = {kAOgonek, kCAcute, kEOgonek, kLStroke, kNAcute,
                                           kOAcute, kSAcute, kZAcute, kZDot};

// a-z and the Polish letters: the bytes of the lowercased text that are letters.
constexpr bool IsLetter(char byte) {
    const std::string_view diacritics(kLettersWithDiacritics, sizeof kLettersWithDiacritics);
    return (byte >= 'a' && byte <= 'z') || diacritics.find(byte) != std::string_view::npos;
}

// The space and the marks the voice pauses at (. , ? !): each ends a word.
constexpr bool IsWordEdge(char byte) { return std::string_view(" .,?!").find(byte) != std::string_view::npos; }

}  // namespace polish
