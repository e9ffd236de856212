#include "text/sentence.h"

#include <memory>

// An l between two consonant letters is not spoken; one next to a vowel letter, a space, a
// mark or the text's edge stays (szczególnej, myśl, lśni). After a removal the scan
// goes on at i + 1, so the byte that moved into position i is not looked at.
void CSentence::ElideL() {
    for (int i = 0; i < m_text.GetLength(); ++i) {
        if (m_text[i] == 'l' && IsConsonantLetterAt(i - 1) == 1 && IsConsonantLetterAt(i + 1) == 1) {
            std::unique_ptr<CObject> phone(m_list.GetAtIndex(i));
            m_list.RemoveAtIndex(i);
            phone.reset();
            m_text.Delete(i, 1);
        }
    }
}
