#include <string>

#include "output/phone_lines.h"
#include "phones/trans.h"
#include "platform/console.h"
#include "text/sentence.h"

namespace {

constexpr const char* kSyllableEnd = "....................";
constexpr const char* kGroupEnd = "-----------";

}  // namespace

// Every group counts after "WORDS: ", pauses and groups without syllables too.
void CSentence::PrintPhones() const {
    ConsoleLine("WORDS: " + std::to_string(m_list.GetCount()));
    ConsoleLine(kSilenceLine);
    for (const CObject* group : m_list) {
        for (const CObject* syllable : *static_cast<const CTransList*>(group)) {
            static_cast<const CTransList*>(syllable)->PrintPho();
            ConsoleLine(kSyllableEnd);
        }
        ConsoleLine(kGroupEnd);
    }
    if (TakesClosingSilence(m_list)) ConsoleLine(kSilenceLine);
}

void CTransList::PrintPho() const {
    for (const CObject* phone : *this) {
        for (const std::string& line : PhoneLines(*static_cast<const CTrans*>(phone))) ConsoleLine(line);
    }
}
