#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>
#include <vector>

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

// The character at `at` of well-formed UTF-8 and its length; a malformed byte is U+FFFD of one.
char32_t CharacterAt(std::string_view utf8, std::size_t at, std::size_t& length);

// The characters of UTF-8 in turn, each as CharacterAt reads it, read as they are asked for:
// `for (const char32_t character : Characters(text))`.
class Characters {
public:
    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = char32_t;
        using difference_type = std::ptrdiff_t;
        using pointer = const char32_t*;
        using reference = char32_t;

        Iterator(std::string_view utf8, std::size_t at) : utf8_(utf8), at_(at) { Read(); }
        char32_t operator*() const { return character_; }
        Iterator& operator++() {
            at_ += length_;
            Read();
            return *this;
        }
        bool operator==(const Iterator& other) const { return at_ == other.at_; }
        bool operator!=(const Iterator& other) const { return at_ != other.at_; }

    private:
        void Read() {
            if (at_ >= utf8_.size()) return;
            const auto byte = static_cast<unsigned char>(utf8_[at_]);
            if (byte < 0x80) {  // ASCII, most of any text, without the call
                character_ = byte;
                length_ = 1;
            } else {
                character_ = CharacterAt(utf8_, at_, length_);
            }
        }

        std::string_view utf8_;
        std::size_t at_;
        std::size_t length_ = 0;
        char32_t character_ = 0;
    };

    explicit Characters(std::string_view utf8) : utf8_(utf8) {}
    Iterator begin() const { return Iterator(utf8_, 0); }
    Iterator end() const { return Iterator(utf8_, utf8_.size()); }
    std::size_t Count() const { return static_cast<std::size_t>(std::distance(begin(), end())); }

private:
    std::string_view utf8_;
};

bool IsLetter(char32_t character);
bool IsCapital(char32_t character);
bool IsVowel(char32_t character);  // a e i o u y ą ę ó, of either case

}  // namespace reading
