#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "lexicon/automaton.h"

// A morphological dictionary in morfologik's form: an automaton of the sequences
// "form;lemma;tags", the lemma written as what to cut off the form and what to add
// ("PREFIX" encoding: a byte 'A'+n of bytes cut from the front, 'A'+k from the end, then the
// added bytes). PoliMorf's tags name the part of speech and its categories, joined by ':' with
// '.' between alternatives ("subst:pl:inst:m1.m2"); one sequence may hold several tags joined
// by '+'.
namespace lexicon {

class Dictionary {
public:
    // The dictionary in `bytes`; empty when they are no automaton this reader knows.
    explicit Dictionary(std::string_view bytes) : automaton_(Automaton::Of(bytes)) {}
    bool Empty() const { return !automaton_; }

    // visit(lemma, tags) for each entry of `form`, which is looked up as it is written (the
    // dictionary holds common words in lower case, names with their capital). Nothing is
    // allocated; the views live until visit returns.
    template <typename Visit>
    void ForEachEntry(std::string_view form, Visit&& visit) const;

private:
    static constexpr char kSeparator = ';';
    std::optional<Automaton> automaton_;
};

// PoliMorf, as the build found it (in Debian's morfologik-polish.jar) and compiled it in;
// empty when the build had none.
const Dictionary& PoliMorf();
// The bytes of that automaton; empty without one.
std::string_view PoliMorfBytes();
// What the programs warn of once when PoliMorf is empty.
constexpr std::string_view kWithoutPoliMorf =
    "this build has no PoliMorf dictionary, so numbers are read without the grammar of the words "
    "around them (install libmorfologik-stemming2-java and build again)";

template <typename Visit>
void Dictionary::ForEachEntry(std::string_view form, Visit&& visit) const {
    if (!automaton_ || form.empty() || form.find(kSeparator) != std::string_view::npos) return;
    std::optional<Automaton::Node> node = automaton_->Follow(automaton_->Root(), form);
    if (node) node = automaton_->Follow(*node, std::string_view(&kSeparator, 1));
    if (!node) return;
    automaton_->ForEachSequence(*node, [&](std::string_view sequence) {
        const std::size_t separator = sequence.find(kSeparator);
        if (separator == std::string_view::npos || separator < 2) return;
        std::size_t front = static_cast<unsigned char>(sequence[0] - 'A');
        std::size_t back = static_cast<unsigned char>(sequence[1] - 'A');
        if (front == 255 || back == 255) {  // the lemma is all added
            front = form.size();
            back = 0;
        }
        if (front + back > form.size()) return;
        const std::string_view added = sequence.substr(2, separator - 2);
        std::array<char, Automaton::kLongestSequence * 2> lemma;
        const std::string_view kept = form.substr(front, form.size() - front - back);
        if (kept.size() + added.size() > lemma.size()) return;
        kept.copy(lemma.data(), kept.size());
        added.copy(lemma.data() + kept.size(), added.size());
        visit(std::string_view(lemma.data(), kept.size() + added.size()), sequence.substr(separator + 1));
    });
}

}  // namespace lexicon
