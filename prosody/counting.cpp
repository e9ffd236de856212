#include "text/sentence.h"

#include "phones/structure.h"

int CSentence::CountSyllables() const {
    int syllables = 0;
    for (const CTransList& group : Groups(m_list)) syllables += group.GetCount();
    return syllables;
}

// The group index only guards the start: the count always begins at group 0 and leaves out
// the last group. A group too short to reach the syllable index resets the total to -1, and
// the groups after it add on from there.
int CSentence::CountPhonesFrom(int syllableIndex, int groupIndex) const {
    const int groups = m_list.GetCount();
    if (groupIndex >= groups) return -1;
    int total = 0;
    int groupsSeen = 0;
    for (const CTransList& group : Groups(m_list)) {
        if (++groupsSeen == groups) break;
        if (group.GetCount() <= syllableIndex) {
            total = -1;
            continue;
        }
        int index = 0;
        for (const CTransList& syllable : Syllables(group)) {
            if (index++ >= syllableIndex) total += syllable.GetCount();
        }
    }
    return total;
}
