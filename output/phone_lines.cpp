#include "output/phone_lines.h"

#include "phones/phone_set.h"
#include "phones/trans.h"
#include "phones/translist.h"

std::vector<std::string> PhoneLines(const CTrans& phone) {
    const CString symbol = phone.GetSymbol();
    switch (FactsOf(symbol).pause) {
        case Pause::kComma:
            return {kSilenceLine, kSilenceLine};
        case Pause::kSilence:
            return {symbol.Bytes() + " 50", kSilenceLine};
        case Pause::kNone:
            break;
    }
    return {symbol.Bytes() + ' ' + std::to_string(phone.GetDuration()) + " 0 " + std::to_string(phone.GetPitch())};
}

bool TakesClosingSilence(const CTransList& groups) {
    const CTransList* lastGroup = groups.GetListAtIndex(groups.GetCount() - 1);
    const CTransList* lastSyllable = lastGroup ? lastGroup->GetListAtIndex(lastGroup->GetCount() - 1) : nullptr;
    const CTrans* lastPhone = lastSyllable ? lastSyllable->GetTransAtIndex(lastSyllable->GetCount() - 1) : nullptr;
    return lastPhone != nullptr && FactsOf(lastPhone->GetSymbol()).pause != Pause::kSilence;
}

std::string NaturalPhoneLine(const CTrans& phone, const PitchPoints* points) {
    const bool pause = FactsOf(phone.GetSymbol()).pause != Pause::kNone;
    std::string line = (pause ? std::string("_") : phone.GetSymbol().Bytes()) + ' ' + std::to_string(phone.GetDuration());
    if (pause || !points) return line;
    for (const PitchPoint& point : *points) line += ' ' + std::to_string(point.percent) + ' ' + std::to_string(point.hertz);
    return line;
}
