#include "text/sentence.h"

#include <string_view>

#include "phones/trans.h"

namespace {

// Duration classes by the first byte of the symbol, exact and with case. A byte in no class,
// the pause symbols among them, keeps the duration the phone was made with.
struct DurationClass {
    std::string_view firstBytes;
    int duration;
};

constexpr DurationClass kDurationClasses[] = {
    {"Iaeiou", 70},
    {"SZfsvxz", 65},
    {"bdgkpt", 60},
    {"mn", 85},
};

void SetClassDuration(CTrans& phone) {
    const CString symbol = phone.GetSymbol();
    if (symbol.IsEmpty()) return;
    const char first = static_cast<char>(symbol[0]);
    for (const DurationClass& durationClass : kDurationClasses) {
        if (durationClass.firstBytes.find(first) != std::string_view::npos) {
            phone.SetDuration(durationClass.duration);
            return;
        }
    }
}

}  // namespace

void CSentence::SetDurations() {
    for (int g = 0; g < m_list.GetCount(); ++g) {
        const CTransList* group = m_list.GetListAtIndex(g);
        if (!group) continue;
        for (int s = 0; s < group->GetCount(); ++s) {
            const CTransList* syllable = group->GetListAtIndex(s);
            if (!syllable) continue;
            for (int p = 0; p < syllable->GetCount(); ++p) {
                if (CTrans* phone = syllable->GetTransAtIndex(p)) SetClassDuration(*phone);
            }
        }
    }
}
