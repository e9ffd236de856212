#include "text/sentence.h"

#include <string_view>

namespace {

// The letter classes, as bytes of the lowercased text: 0xBE is z-dot, 0xA9 e-ogonek, 0xB9 a-ogonek.
constexpr std::string_view kVoiceless = "cfkpst";
constexpr std::string_view kVoiced = "bdgwz\xBE";
constexpr std::string_view kVowels = "aeiouy\xA9\xB9";
constexpr std::string_view kPlosives = "bgkpt";

enum class SpaceRule { kLookThroughOne, kNoLookThrough };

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

int CSentence::IsVoicelessAt(int index) const {
    return ClassAt(m_text, index, kVoiceless, SpaceRule::kLookThroughOne);
}

int CSentence::IsVoicedAt(int index) const {
    return ClassAt(m_text, index, kVoiced, SpaceRule::kLookThroughOne);
}

int CSentence::IsVowelAt(int index) const {
    return ClassAt(m_text, index, kVowels, SpaceRule::kLookThroughOne);
}

int CSentence::IsPlosiveAt(int index) const {
    return ClassAt(m_text, index, kPlosives, SpaceRule::kNoLookThrough);
}
