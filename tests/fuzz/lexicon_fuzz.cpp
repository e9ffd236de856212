// Any bytes as a morphological dictionary, and as a word looked up in PoliMorf: the reader of
// the automaton stays within its bytes (the sanitizers stop at the first read past them), and
// every entry it gives is a lemma and tags of bounded length.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "lexicon/dictionary.h"
#include "lexicon/forms.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto check = [](std::string_view lemma, std::string_view tags) {
        if (lemma.size() > 2 * lexicon::Automaton::kLongestSequence || tags.size() > lexicon::Automaton::kLongestSequence) {
            abort();
        }
    };
    const lexicon::Dictionary made(bytes);
    for (const std::string_view word : {"godzin", "a", "psami", "zzzz"}) {
        made.ForEachEntry(word, check);
        lexicon::FormsOf(made, word);
    }
    lexicon::PoliMorf().ForEachEntry(bytes, check);
    lexicon::FormsOf(lexicon::PoliMorf(), bytes);
    return 0;
}
