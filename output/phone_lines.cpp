#include "output/phone_lines.h"

#include <algorithm>
#include <cmath>
#include <sstream>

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

std::string ScaledPhonemeText(const std::string& text, double timeRatio, double frequencyRatio) {
    if (timeRatio == 1.0 && frequencyRatio == 1.0) return text;
    std::string scaled;
    scaled.reserve(text.size());
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string symbol;
        long duration = 0;
        if (!(fields >> symbol >> duration)) {
            scaled += line + '\n';
            continue;
        }
        scaled += symbol + ' ' + std::to_string(std::max(1L, std::lround(static_cast<double>(duration) * timeRatio)));
        for (long percent = 0, hertz = 0; fields >> percent >> hertz;) {
            scaled += ' ' + std::to_string(percent) + ' ' + std::to_string(std::lround(static_cast<double>(hertz) * frequencyRatio));
        }
        scaled += '\n';
    }
    return scaled;
}
