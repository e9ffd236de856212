#include "text/sentence.h"

#include "platform/console.h"

namespace {

// Each digit's Polish word, in code page 852, with one space on either side.
constexpr const char* kDigitWords[] = {
    " zero ",
    " jeden ",
    " dwa ",
    " trzy ",
    " cztery ",
    " pi\xA9\x86 ",
    " sze\x98\x86 ",
    " siedem ",
    " osiem ",
    " dziewi\xA9\x86 ",
};

}  // namespace

void CSentence::ExpandDigits() {
    ConsoleLine("NUMBERS");
    // Each digit is replaced by its word where it stands, one word per digit, with no number
    // grammar; the words hold no digit, so one pass over the text does it.
    CString expanded;
    for (int i = 0; i < m_text.GetLength(); ++i) {
        const unsigned char byte = m_text[i];
        if (byte >= '0' && byte <= '9') {
            expanded += kDigitWords[byte - '0'];
        } else {
            expanded += static_cast<char>(byte);
        }
    }
    m_text = expanded;
}
