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
    const bool natural = m_prosody.model == ProsodyModel::kNatural;
    for (const CTransList& group : Groups(m_list)) {
        for (const CTransList& syllable : Syllables(group)) {
            if (natural) {
                for (const CTrans& phone : Phones(syllable)) {
                    for (const std::string& line : NaturalLinesOf(phone)) ConsoleLine(line);
                }
            } else {
                syllable.PrintPho();
            }
            ConsoleLine(kSyllableEnd);
        }
        ConsoleLine(kGroupEnd);
    }
    // The natural prosody ends every sentence in a pause of its own.
    if (!natural && TakesClosingSilence(m_list)) ConsoleLine(kSilenceLine);
}

void CTransList::PrintPho() const {
    for (const CTrans& phone : Phones(*this)) {
        for (const std::string& line : PhoneLines(phone)) ConsoleLine(line);
    }
}
