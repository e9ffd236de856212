/*
 * Turns the dictionary's tags into Form values by looking each piece up in constant tables that
 * pair a tagset name with an enum value. FormOfTag splits a tag at its colons: the first field
 * gives the part of speech, the later ones fill the sets of numbers, cases and genders. A name
 * that no table holds is passed over, so an unknown tag yields a Form with its defaults and no
 * error. FormsOf gathers these values for a word, and Has searches what was gathered.
 */
#include "lexicon/forms.h"

namespace lexicon {
namespace {

// The value is a plain unsigned so that tables of different enums share one type and one Find. The
// compiler therefore can't check that a table is cast back to the enum it was built from.
struct Name {
    std::string_view tag;
    unsigned value;
};

constexpr Name kParts[] = {
    {"subst", static_cast<unsigned>(Part::kNoun)},        {"depr", static_cast<unsigned>(Part::kNoun)},
    {"adj", static_cast<unsigned>(Part::kAdjective)},     {"pact", static_cast<unsigned>(Part::kAdjective)},
    {"ppas", static_cast<unsigned>(Part::kAdjective)},    {"num", static_cast<unsigned>(Part::kNumeral)},
    {"prep", static_cast<unsigned>(Part::kPreposition)},  {"brev", static_cast<unsigned>(Part::kAbbreviation)},
    {"verb", static_cast<unsigned>(Part::kVerb)},         {"ger", static_cast<unsigned>(Part::kGerund)},
    {"fin", static_cast<unsigned>(Part::kVerb)},          {"praet", static_cast<unsigned>(Part::kVerb)},
    {"inf", static_cast<unsigned>(Part::kVerb)},          {"impt", static_cast<unsigned>(Part::kVerb)},
    {"bedzie", static_cast<unsigned>(Part::kVerb)},       {"imps", static_cast<unsigned>(Part::kVerb)},
    {"pcon", static_cast<unsigned>(Part::kVerb)},         {"pant", static_cast<unsigned>(Part::kVerb)},
    {"qub", static_cast<unsigned>(Part::kParticle)},      {"adv", static_cast<unsigned>(Part::kAdverb)},
    {"ppron12", static_cast<unsigned>(Part::kPronoun)},   {"ppron3", static_cast<unsigned>(Part::kPronoun)},
};
constexpr Name kNumbers[] = {{"sg", static_cast<unsigned>(Number::kSingular)}, {"pl", static_cast<unsigned>(Number::kPlural)}};
constexpr Name kCaseNames[] = {
    {"nom", static_cast<unsigned>(Case::kNominative)},   {"gen", static_cast<unsigned>(Case::kGenitive)},
    {"dat", static_cast<unsigned>(Case::kDative)},       {"acc", static_cast<unsigned>(Case::kAccusative)},
    {"inst", static_cast<unsigned>(Case::kInstrumental)}, {"loc", static_cast<unsigned>(Case::kLocative)},
    {"voc", static_cast<unsigned>(Case::kVocative)},
};
constexpr Name kGenders[] = {
    {"m1", static_cast<unsigned>(TagGender::kPersonal)},      {"m2", static_cast<unsigned>(TagGender::kAnimate)},
    {"m3", static_cast<unsigned>(TagGender::kInanimate)},     {"f", static_cast<unsigned>(TagGender::kFeminine)},
    {"n", static_cast<unsigned>(TagGender::kNeuter)},         {"n1", static_cast<unsigned>(TagGender::kCollective)},
    {"n2", static_cast<unsigned>(TagGender::kNeuter)},        {"p1", static_cast<unsigned>(TagGender::kCollective)},
    {"p2", static_cast<unsigned>(TagGender::kCollective)},    {"p3", static_cast<unsigned>(TagGender::kPluraleTantum)},
};

// The names that can open a tag, such as "fin", stand in kParts as well: a name added only here
// would set verbForm but leave the part at kOther.
constexpr Name kVerbForms[] = {
    {"fin", static_cast<unsigned>(VerbForm::kFinite)},        {"praet", static_cast<unsigned>(VerbForm::kPast)},
    {"inf", static_cast<unsigned>(VerbForm::kInfinitive)},    {"impt", static_cast<unsigned>(VerbForm::kImperative)},
    {"imps", static_cast<unsigned>(VerbForm::kImpersonal)},   {"bedzie", static_cast<unsigned>(VerbForm::kFuture)},
    {"pcon", static_cast<unsigned>(VerbForm::kAdverbial)},    {"pant", static_cast<unsigned>(VerbForm::kAdverbial)},
};

template <std::size_t N>
const Name* Find(const Name (&names)[N], std::string_view tag) {
    for (const Name& name : names) {
        if (name.tag == tag) return &name;
    }
    return nullptr;
}

// Each '.'-alternative of `field` that `names` knows, added to `values`; whether any was.
template <typename Value, std::size_t N>
bool AddAlternatives(std::string_view field, const Name (&names)[N], Values<Value>& values) {
    bool any = false;
    while (!field.empty()) {
        const std::size_t dot = field.find('.');
        // Without a dot the count is npos and the whole field is looked up. "m1.m2" gives "m1",
        // then "m2"; an unknown alternative is skipped and the rest still count.
        if (const Name* name = Find(names, field.substr(0, dot))) {
            values.Add(static_cast<Value>(name->value));
            any = true;
        }
        field = dot == std::string_view::npos ? std::string_view() : field.substr(dot + 1);
    }
    return any;
}

}  // namespace

Form FormOfTag(std::string_view tag) {
    Form form;
    const std::size_t colon = tag.find(':');
    if (const Name* part = Find(kParts, tag.substr(0, colon))) form.part = static_cast<Part>(part->value);
    // A verb's form is its first field ("verb:impt:sg"), or its part of speech ("fin:sg").
    if (const Name* verbForm = Find(kVerbForms, tag.substr(0, colon))) form.verbForm = static_cast<VerbForm>(verbForm->value);
    // A tag of one field, such as "inf", is done. Going on would wrap colon + 1 to 0 and read the
    // first field again as a category.
    if (colon == std::string_view::npos) return form;
    // The fields after the part of speech, each looked up in the category it can belong to.
    for (std::string_view rest = tag.substr(colon + 1); !rest.empty();) {
        const std::size_t next = rest.find(':');
        const std::string_view field = rest.substr(0, next);
        // In "verb:impt:sg" the form is still kNone at "impt", which sets it; in "fin:sg" the
        // first field has set it already. Once set, it is not replaced by a later field.
        if (form.part == Part::kVerb && form.verbForm == VerbForm::kNone) {
            if (const Name* verbForm = Find(kVerbForms, field)) form.verbForm = static_cast<VerbForm>(verbForm->value);
        }
        // The first table that knows an alternative of the field claims the whole field, so the
        // later ones aren't tried. This works because no name stands in two of these tables.
        if (!AddAlternatives(field, kNumbers, form.numbers) && !AddAlternatives(field, kCaseNames, form.cases)) {
            AddAlternatives(field, kGenders, form.genders);
        }
        rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
    }
    return form;
}

// Forms::Add drops what comes after kMost forms, so a part that only a dropped form had counts as
// absent.
bool Forms::Has(Part part) const {
    for (const Form& form : *this) {
        if (form.part == part) return true;
    }
    return false;
}

Forms FormsOf(const Dictionary& dictionary, std::string_view word) {
    // The filtering overload does the work, with a predicate that keeps each form, so both
    // overloads share the same order and limit.
    return FormsOf(dictionary, word, [](std::string_view, const Form&) { return true; });
}

}  // namespace lexicon
