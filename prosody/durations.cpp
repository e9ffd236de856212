#include "text/sentence.h"

#include <string_view>

#include "phones/trans.h"
#include "prosody/syllables.h"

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
    ForEachSyllable(m_list, [](const CTransList& syllable) {
        for (CObject* element : syllable) {
            if (auto* phone = dynamic_cast<CTrans*>(element)) SetClassDuration(*phone);
        }
    });
}
