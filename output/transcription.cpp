/*
 * Turns a sentence's grouped phones into one line of text, in IPA or the voice's own symbols.
 * Transcription walks groups, syllables and phones, gathers the phones into words by their number
 * in m_wordOf, and writes out the words at each group's end. Written spells a word and puts the
 * stress mark where StressAt finds it. A pause becomes a comma, and trailing commas and spaces are
 * dropped.
 */
#include <string>
#include <unordered_set>
#include <vector>

#include "phones/phone_set.h"
#include "phones/structure.h"
#include "text/sentence.h"

namespace {

struct Word {
    std::vector<const CTrans*> phones;
};

bool IsVowel(const CTrans& phone) { return FactsOf(phone.GetSymbol()).vowel; }

// Where the stressed syllable of a word begins: at the word's start when only consonants come
// before its vowel, else at the consonant right before the vowel (or the vowel itself).
std::size_t StressAt(const Word& word, const std::unordered_set<const CTrans*>& stressed) {
    for (std::size_t at = 0; at < word.phones.size(); ++at) {
        if (!stressed.count(word.phones[at])) continue;
        // For k, o, k, n, o with the last o stressed, start stops at 2 and the result is 3, so the
        // mark splits the cluster before n.
        std::size_t start = at;
        while (start > 0 && !IsVowel(*word.phones[start - 1])) --start;
        if (start == 0) return 0;
        return at > start ? at - 1 : at;
    }
    // One past the last index, so Written never meets it and the word gets no mark.
    return word.phones.size();
}

std::string Written(const Word& word, const std::unordered_set<const CTrans*>& stressed, CSentence::Notation notation) {
    std::string written;
    const bool ipa = notation == CSentence::Notation::kIpa;
    const std::size_t stress = StressAt(word, stressed);
    for (std::size_t at = 0; at < word.phones.size(); ++at) {
        const CTrans& phone = *word.phones[at];
        // The voice's symbols hold ' (s' is ś), so their stress mark is SAMPA's ".
        if (at == stress) written += ipa ? "ˈ" : "\"";
        const char* shown = ipa ? IpaOf(phone.GetSymbol()) : nullptr;
        written += shown ? std::string(shown) : phone.GetSymbol().Bytes();
    }
    return written;
}

}  // namespace

std::string CSentence::Transcription(Notation notation) const {
    std::string line;
    std::vector<Word> words;
    int word = -1;
    const auto flush = [&] {
        for (const Word& each : words) {
            if (!line.empty() && line.back() != ' ') line += ' ';
            line += Written(each, m_stressed, notation);
        }
        words.clear();
    };
    for (const CTransList& group : Groups(m_list)) {
        bool pause = false;
        for (const CTransList& syllable : Syllables(group)) {
            for (const CTrans& phone : Phones(syllable)) {
                if (FactsOf(phone.GetSymbol()).pause != Pause::kNone) {
                    pause = true;
                    continue;
                }
                const auto found = m_wordOf.find(&phone);
                // A phone without an entry stays in the word of the phone before it.
                const int of = found != m_wordOf.end() ? found->second : word;
                if (words.empty() || of != word) words.emplace_back();
                word = of;
                words.back().phones.push_back(&phone);
            }
        }
        flush();
        // The comma follows the whole group, wherever in it the pause stood; pauses in successive
        // wordless groups share one comma.
        if (pause && !line.empty() && line.back() != ',') line += ',';
    }
    while (!line.empty() && (line.back() == ',' || line.back() == ' ')) line.pop_back();
    return line;
}
