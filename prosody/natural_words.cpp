#include <string>
#include <vector>

#include "phones/phone_set.h"
#include "phones/trans.h"
#include "text/polish_letters.h"
#include "text/sentence.h"

namespace {

// The words of the text: its runs of bytes between spaces and marks.
std::vector<std::string> WordsOfText(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char byte : text) {
        if (!polish::IsWordEdge(byte)) {
            word += byte;
        } else if (!word.empty()) {
            words.push_back(std::move(word));
            word.clear();
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

}  // namespace

// The phones between spaces and marks are the text's words in their order, as every word keeps
// at least one phone through the letter rules; were the counts ever to differ, the words stay
// without letters and are stressed by their syllables alone.
void CSentence::MarkWords() {
    int word = -1;
    bool inWord = false;
    for (const CObject* object : m_list) {
        const auto* phone = static_cast<const CTrans*>(object);
        const Mark mark = FactsOf(phone->GetSymbol()).mark;
        if (mark == Mark::kNone) {
            if (!inWord) ++word;
            inWord = true;
            m_wordOf[phone] = word;
        } else {
            inWord = false;
            if (mark != Mark::kWordGap) m_marks += phone->GetSymbol().Bytes();
        }
    }
    m_words = WordsOfText(m_text.Bytes());
    if (static_cast<int>(m_words.size()) != word + 1) m_words.assign(static_cast<std::size_t>(word + 1), std::string());
}
