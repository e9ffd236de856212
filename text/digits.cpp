#include <array>
#include <stdexcept>
#include <string>

#include "platform/codepage.h"
#include "platform/console.h"
#include "platform/table_rows.h"
#include "text/sentence.h"
#include "text/tables.h"

namespace {

// Each digit's Polish word, the cardinal of its row of the number words, in code page 852, with
// one space on either side.
const std::array<std::string, 10>& DigitWords() {
    static const std::array<std::string, 10> words = [] {
        std::array<std::string, 10> found;
        for (const TableRow& row : TableRows("numbers", text::tables::kNumbers, 6, 6)) {
            const unsigned long long value = NumberOf("numbers", row, 0);
            if (value < found.size()) found[value] = ' ' + MendedTextToCp852(row.fields[1]) + ' ';
        }
        for (const std::string& word : found) {
            if (word.empty()) throw std::logic_error("table \"numbers\": a digit from 0 to 9 has no row");
        }
        return found;
    }();
    return words;
}

}  // namespace

void CSentence::ExpandDigits() {
    ConsoleLine("NUMBERS");
    // Each digit is replaced by its word where it stands, one word per digit, with no number
    // grammar; the words hold no digit, so one pass over the text does it.
    const std::array<std::string, 10>& words = DigitWords();
    CString expanded;
    for (int i = 0; i < m_text.GetLength(); ++i) {
        const unsigned char byte = m_text[i];
        if (byte >= '0' && byte <= '9') {
            expanded += words[byte - '0'].c_str();
        } else {
            expanded += static_cast<char>(byte);
        }
    }
    m_text = expanded;
}
