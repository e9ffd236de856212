#pragma once

#include <optional>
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

// The byte of a letter of the lowercased text as tables write it: the letter in UTF-8 ("ą"),
// "plain s" or "space"; nothing for any other name.
constexpr std::optional<char> LetterByte(std::string_view name) {
    constexpr struct {
        std::string_view name;
        char byte;
    } kNamed[] = {{"ą", kAOgonek}, {"ć", kCAcute}, {"ę", kEOgonek}, {"ł", kLStroke}, {"ń", kNAcute},
                  {"ó", kOAcute}, {"ś", kSAcute}, {"ź", kZAcute}, {"ż", kZDot},    {"plain s", kPlainS},
                  {"space", ' '}};
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return name[0];
    for (const auto& named : kNamed) {
        if (named.name == name) return named.byte;
    }
    return std::nullopt;
}

// The oral vowel a nasal vowel is said with: e of e-ogonek, o of a-ogonek.
constexpr std::optional<char> OralVowelOf(char nasal) {
    if (nasal == kEOgonek) return 'e';
    if (nasal == kAOgonek) return 'o';
    return std::nullopt;
}

// The space and the marks the voice pauses at (. , ? !): each ends a word.
constexpr bool IsWordEdge(char byte) { return std::string_view(" .,?!").find(byte) != std::string_view::npos; }

}  // namespace polish
