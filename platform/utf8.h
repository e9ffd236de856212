#pragma once

#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

// The character at `at` of well-formed UTF-8 and its length; a malformed byte is U+FFFD of one.
char32_t Utf8CharacterAt(std::string_view utf8, std::size_t at, std::size_t& length);

// The character `utf8` begins with and its length, where it is well-formed UTF-8; nothing
// where it is not, or where it is cut short.
struct Utf8Character {
    char32_t character;
    std::size_t length;
};
std::optional<Utf8Character> WellFormedCharacter(std::string_view utf8);

// Whether `utf8` is the start of a well-formed character whose last bytes are still to come.
bool IsCutCharacter(std::string_view utf8);

// The characters of UTF-8 in turn, each as Utf8CharacterAt reads it, read as they are asked
// for: `for (const char32_t character : Utf8Characters(text))`. The one walk over UTF-8 of the
// program; a single character that must be well-formed is WellFormedCharacter's.
class Utf8Characters {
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
                character_ = Utf8CharacterAt(utf8_, at_, length_);
            }
        }

        std::string_view utf8_;
        std::size_t at_;
        std::size_t length_ = 0;
        char32_t character_ = 0;
    };

    explicit Utf8Characters(std::string_view utf8) : utf8_(utf8) {}
    // It views the text: a temporary string would be gone before the walk.
    explicit Utf8Characters(std::string&&) = delete;
    Iterator begin() const { return Iterator(utf8_, 0); }
    Iterator end() const { return Iterator(utf8_, utf8_.size()); }
    std::size_t Count() const { return static_cast<std::size_t>(std::distance(begin(), end())); }

private:
    std::string_view utf8_;
};

// All the characters of UTF-8 at once, as the walk reads them.
inline std::u32string Utf8ToCharacters(std::string_view utf8) {
    const Utf8Characters characters(utf8);
    return std::u32string(characters.begin(), characters.end());
}
