#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "lexicon/dictionary.h"

// What a word form can be, by the tags of the dictionary: its part of speech, and for each
// tag the numbers, cases and genders it allows.
namespace lexicon {

// In the order of the reading's tables.
enum class Case : std::uint8_t { kNominative, kGenitive, kLocative, kInstrumental, kAccusative, kDative, kVocative };
constexpr std::size_t kCases = 7;

enum class Number : std::uint8_t { kSingular, kPlural };

// The tagset's genders: m1 (men), m2 (animals), m3 (things), f, n2 (neuter), the nouns that
// collective numerals count (n1, p1, p2: dziecko, państwo, drzwi) and the other nouns with no
// singular (p3: spodnie).
enum class TagGender : std::uint8_t { kPersonal, kAnimate, kInanimate, kFeminine, kNeuter, kCollective, kPluraleTantum };

enum class Part : std::uint8_t {
    kNoun,         // subst, depr
    kAdjective,    // adj, and the participles pact, ppas
    kNumeral,      // num
    kVerb,         // verb (fin, praet, inf, impt, bedzie, ... in the NKJP tagset)
    kGerund,       // ger: a verbal noun, "usunięcie"
    kPreposition,  // prep
    kAbbreviation, // brev
    kParticle,     // qub: "co", "jeszcze", "tylko"
    kAdverb,       // adv
    kPronoun,      // ppron12, ppron3: "mi", "go"
    kOther,
};

// A set of values of one of the enums above.
template <typename Value>
class Values {
public:
    constexpr Values() = default;
    constexpr Values(std::initializer_list<Value> values) {
        for (const Value value : values) Add(value);
    }
    constexpr void Add(Value value) { bits_ = static_cast<std::uint16_t>(bits_ | 1u << static_cast<unsigned>(value)); }
    constexpr bool Has(Value value) const { return (bits_ >> static_cast<unsigned>(value) & 1u) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr bool Overlaps(Values other) const { return (bits_ & other.bits_) != 0; }
    constexpr bool operator==(Values other) const { return bits_ == other.bits_; }

private:
    std::uint16_t bits_ = 0;
};

// A verb's form: fin, praet, inf, impt (wybierz), imps (wybrano), bedzie, and the adverbial
// participles pcon and pant.
enum class VerbForm : std::uint8_t { kNone, kFinite, kPast, kInfinitive, kImperative, kImpersonal, kFuture, kAdverbial };

// One tag: "subst:pl:inst:m1.m2" is a noun, plural, instrumental, m1 or m2. What the tag does
// not name is empty.
struct Form {
    Part part = Part::kOther;
    VerbForm verbForm = VerbForm::kNone;
    Values<Number> numbers;
    Values<Case> cases;
    Values<TagGender> genders;
};

Form FormOfTag(std::string_view tag);

// The forms of one word: each tag of each entry, up to kMost.
class Forms {
public:
    static constexpr std::size_t kMost = 64;
    void Add(const Form& form) {
        if (count_ < forms_.size()) forms_[count_++] = form;
    }
    const Form* begin() const { return forms_.data(); }
    const Form* end() const { return forms_.data() + count_; }
    bool Empty() const { return count_ == 0; }
    bool Has(Part part) const;

private:
    std::array<Form, kMost> forms_{};
    std::size_t count_ = 0;
};

// The forms of `word` as written; none when the dictionary does not hold it.
Forms FormsOf(const Dictionary& dictionary, std::string_view word);
// visit(lemma, form) for each tag of each entry of `word`, as written.
template <typename Visit>
void ForEachForm(const Dictionary& dictionary, std::string_view word, Visit&& visit) {
    dictionary.ForEachEntry(word, [&](std::string_view lemma, std::string_view tags) {
        while (!tags.empty()) {
            const std::size_t plus = tags.find('+');
            visit(lemma, FormOfTag(tags.substr(0, plus)));
            tags = plus == std::string_view::npos ? std::string_view() : tags.substr(plus + 1);
        }
    });
}

// The forms of the tags that `keep(lemma, form)` keeps.
template <typename Keep>
Forms FormsOf(const Dictionary& dictionary, std::string_view word, Keep&& keep) {
    Forms forms;
    ForEachForm(dictionary, word, [&](std::string_view lemma, const Form& form) {
        if (keep(lemma, form)) forms.Add(form);
    });
    return forms;
}

}  // namespace lexicon
