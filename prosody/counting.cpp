#include "text/sentence.h"

#include <algorithm>

int CSentence::CountSyllables() const {
    int syllables = 0;
    for (int g = 0; g < m_list.GetCount(); ++g) {
        if (const CTransList* group = m_list.GetListAtIndex(g)) syllables += group->GetCount();
    }
    return syllables;
}

// The group index only guards the start: the count always begins at group 0 and leaves out
// the last group. A group too short to reach the syllable index resets the total to -1, and
// the groups after it add on from there.
int CSentence::CountPhonesFrom(int syllableIndex, int groupIndex) const {
    const int groups = m_list.GetCount();
    if (groupIndex >= groups) return -1;
    int total = 0;
    for (int g = 0; g < groups - 1; ++g) {
        const CTransList* group = m_list.GetListAtIndex(g);
        const int syllables = group ? group->GetCount() : 0;
        if (syllables <= syllableIndex) {
            total = -1;
            continue;
        }
        for (int s = std::max(syllableIndex, 0); s < syllables; ++s) {
            if (const CTransList* syllable = group->GetListAtIndex(s)) total += syllable->GetCount();
        }
    }
    return total;
}
