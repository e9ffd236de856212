#include "text/sentence.h"

#include <memory>

// An l between two non-vowels is not spoken. Only a clear 0 counts: outside the text the vowel
// test answers -1, so an l that begins or ends the text stays. After a removal the scan goes
// on at i + 1, so the byte that moved into position i is not looked at.
void CSentence::ElideL() {
    for (int i = 0; i < m_text.GetLength(); ++i) {
        if (m_text[i] == 'l' && IsVowelAt(i - 1) == 0 && IsVowelAt(i + 1) == 0) {
            std::unique_ptr<CObject> phone(m_list.GetAtIndex(i));
            m_list.RemoveAtIndex(i);
            phone.reset();
            m_text.Delete(i, 1);
        }
    }
}
