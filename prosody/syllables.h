#pragma once

#include "phones/translist.h"

// Calls visit(syllable) for every syllable of every group, in order. The visit may change the
// syllable's own phones, never the groups.
template <class Visit>
void ForEachSyllable(const CTransList& groups, Visit&& visit) {
    for (CObject* group : groups) {
        auto* syllables = dynamic_cast<CTransList*>(group);
        if (!syllables) continue;
        for (CObject* syllable : *syllables) {
            if (auto* phones = dynamic_cast<CTransList*>(syllable)) visit(*phones);
        }
    }
}
