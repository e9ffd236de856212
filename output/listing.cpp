#include <string>

#include "output/phone_lines.h"
#include "phones/structure.h"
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
    for (const CTransList& group : Groups(m_list)) {
        for (const CTransList& syllable : Syllables(group)) {
            syllable.PrintPho();
            ConsoleLine(kSyllableEnd);
        }
        ConsoleLine(kGroupEnd);
    }
    if (TakesClosingSilence(m_list)) ConsoleLine(kSilenceLine);
}

void CTransList::PrintPho() const {
    for (const CTrans& phone : Phones(*this)) {
        for (const std::string& line : PhoneLines(phone)) ConsoleLine(line);
    }
}
