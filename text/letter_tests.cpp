#include <string_view>

#include "text/polish_letters.h"
#include "text/sentence.h"

namespace {

using polish::kAOgonek;
using polish::kCAcute;
using polish::kEOgonek;
using polish::kLStroke;
using polish::kNAcute;
using polish::kOAcute;
using polish::kPlainS;
using polish::kSAcute;
using polish::kZAcute;
using polish::kZDot;

// The letter classes, as bytes of the lowercased text. The vowels of IsVowelAt leave out
// o-acute; the vowel letters are all of them, and every other letter, with the plain s, is a
// consonant letter. d is a plosive as b, g, k, p and t are.
constexpr char kVoiceless[] = {'c', 'f', 'k', 'p', 's', 't', 'h', kSAcute, kCAcute, kPlainS};
constexpr char kVoiced[] = {'b', 'd', 'g', 'z', kZDot};
constexpr char kVowels[] = {'a', 'e', 'i', 'o', 'u', 'y', kEOgonek, kAOgonek};
constexpr char kVowelLetters[] = {'a', 'e', 'i', 'o', 'u', 'y', kEOgonek, kAOgonek, kOAcute};
constexpr char kPlosives[] = {'b', 'd', 'g', 'k', 'p', 't'};

enum class SpaceRule { kLookThroughOne, kNoLookThrough };

template <size_t N>
constexpr std::string_view Letters(const char (&letters)[N]) {
    return std::string_view(letters, N);
}

bool InClass(std::string_view letters, unsigned char byte) {
    return letters.find(static_cast<char>(byte)) != std::string_view::npos;
}

// A word's last letter sees the next word's first letter through the one space between them;
// the look goes forward only, and a space that ends the text has nothing behind it.
int ClassAt(const CString& text, int index, std::string_view letters, SpaceRule spaces) {
    if (index < 0 || index >= text.GetLength()) return -1;
    if (InClass(letters, text[index])) return 1;
    if (text[index] == ' ' && spaces == SpaceRule::kLookThroughOne) {
        return index + 1 < text.GetLength() && InClass(letters, text[index + 1]) ? 1 : 0;
    }
    return 0;
}

}  // namespace

int CSentence::IsCharAt(int index, CString letter) const {
    if (index < 0 || index >= m_text.GetLength()) return -1;
    return CString(static_cast<char>(m_text[index])).CompareNoCase(letter) == 0 ? 1 : 0;
}

int CSentence::IsCharAt(int index, char letter) const { return IsCharAt(index, CString(letter)); }

int CSentence::IsVoicelessAt(int index) const {
    return ClassAt(m_text, index, Letters(kVoiceless), SpaceRule::kLookThroughOne);
}

int CSentence::IsVoicedAt(int index) const {
    return ClassAt(m_text, index, Letters(kVoiced), SpaceRule::kLookThroughOne);
}

int CSentence::IsVowelAt(int index) const {
    return ClassAt(m_text, index, Letters(kVowels), SpaceRule::kLookThroughOne);
}

int CSentence::IsVowelLetterAt(int index) const {
    return ClassAt(m_text, index, Letters(kVowelLetters), SpaceRule::kNoLookThrough);
}

int CSentence::IsPlosiveAt(int index) const {
    return ClassAt(m_text, index, Letters(kPlosives), SpaceRule::kNoLookThrough);
}

int CSentence::IsConsonantLetterAt(int index) const {
    if (index < 0 || index >= m_text.GetLength()) return -1;
    const char byte = static_cast<char>(m_text[index]);
    return byte == kPlainS || (polish::IsLetter(byte) && !InClass(Letters(kVowelLetters), byte)) ? 1 : 0;
}
