#include "text/sentence.h"

#include "phones/phone_set.h"
#include "phones/trans.h"
#include "phones/structure.h"

namespace {

struct ClassDuration {
    DurationClass durationClass;
    int duration;
};

// A phone of no class, the pauses among them, keeps the duration it was made with.
constexpr ClassDuration kClassDurations[] = {
    {DurationClass::kVowel, 70},
    {DurationClass::kFricative, 65},
    {DurationClass::kStop, 60},
    {DurationClass::kNasal, 85},
};

void SetClassDuration(CTrans& phone) {
    const DurationClass durationClass = FactsOf(phone.GetSymbol()).duration;
    for (const ClassDuration& entry : kClassDurations) {
        if (entry.durationClass == durationClass) phone.SetDuration(entry.duration);
    }
}

}  // namespace

void CSentence::SetDurations() { ForEachPhone(m_list, SetClassDuration); }
