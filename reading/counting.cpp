// The grammar of a number and the noun it counts or describes: the dictionary says what the
// noun's form can be, the preposition before the number which cases it allows, and the rules
// of numeral government choose the case and gender the number is said in.
#include <algorithm>

#include "reading/number_words.h"
#include "reading/reader.h"

namespace reading {
namespace {

using lexicon::Number;
using lexicon::Part;
using lexicon::TagGender;

// Where a form leaves the gender open, the first of these it allows.
constexpr TagGender kCountedGenders[] = {TagGender::kFeminine, TagGender::kNeuter,     TagGender::kCollective,
                                         TagGender::kInanimate, TagGender::kAnimate,   TagGender::kPersonal,
                                         TagGender::kPluraleTantum};
// A noun that is an adjective too mostly means people: "3 rannych" is trzech rannych.
constexpr TagGender kPeopleGenders[] = {TagGender::kPersonal,  TagGender::kFeminine, TagGender::kNeuter,
                                        TagGender::kCollective, TagGender::kInanimate, TagGender::kAnimate,
                                        TagGender::kPluraleTantum};
constexpr TagGender kNamedGenders[] = {TagGender::kPersonal,  TagGender::kFeminine, TagGender::kAnimate,
                                       TagGender::kInanimate, TagGender::kNeuter,   TagGender::kCollective,
                                       TagGender::kPluraleTantum};

// A noun's form, or where `adjectival` an adjective's that stands for a noun ("3 rannych").
bool NounFits(const lexicon::Forms& forms, Number number, Case grammaticalCase, TagGender gender,
              bool adjectival = false) {
    for (const lexicon::Form& form : forms) {
        const bool noun = form.part == Part::kNoun || (adjectival && form.part == Part::kAdjective);
        if (noun && form.numbers.Has(number) && form.cases.Has(grammaticalCase) && form.genders.Has(gender)) {
            return true;
        }
    }
    return false;
}

// The form of the noun a whole number counts in a case: the singular after 1; in the
// nominative and accusative the plural of that case after 2-4 (not 12-14) but for men, the
// genitive plural after the rest; in the other cases the plural of the case. A collective
// numeral counts the genitive plural, but in the dative and the locative.
std::pair<Number, Case> CountedForm(unsigned long long number, Case grammaticalCase, TagGender gender) {
    if (number == 1) return {Number::kSingular, grammaticalCase};
    if (CountsCollectively(number, gender)) {
        const bool agrees = grammaticalCase == Case::kDative || grammaticalCase == Case::kLocative;
        return {Number::kPlural, agrees ? grammaticalCase : Case::kGenitive};
    }
    const bool direct = grammaticalCase == Case::kNominative || grammaticalCase == Case::kAccusative ||
                        grammaticalCase == Case::kVocative;
    if (!direct) return {Number::kPlural, grammaticalCase};
    if (CountFormOf(number) == CountForm::kFew && gender != TagGender::kPersonal) return {Number::kPlural, grammaticalCase};
    return {Number::kPlural, Case::kGenitive};
}

}  // namespace

Gender AgreeingGender(const Agreement& agreement) {
    return agreement.number == Number::kPlural ? Gender::kPlural : AgreeingGender(agreement.gender);
}

// The accusative of a man or an animal is its genitive (Henryka ósmego); so is a plural of men.
Case AgreeingCase(const Agreement& agreement) {
    const bool animate = agreement.gender == TagGender::kPersonal ||
                         (agreement.gender == TagGender::kAnimate && agreement.number == Number::kSingular);
    return agreement.grammaticalCase == Case::kAccusative && animate ? Case::kGenitive : agreement.grammaticalCase;
}

lexicon::Forms Reader::FormsAt(std::size_t at) const {
    if (!Is(at, TokenKind::kWord)) return {};
    for (const KnownForms& known : knownForms_) {
        if (known.at == at) return known.forms;
    }
    KnownForms& known = knownForms_[nextKnown_++ % knownForms_.size()];
    known.at = at;
    known.forms = LookUpForms(at);
    return known.forms;
}

lexicon::Forms Reader::LookUpForms(std::size_t at) const {
    // An abbreviation has no forms of the dictionary's: "3 ust." is no troje ust (usta).
    if (IsMark(at + 1, U'.') && lexicon_.abbreviations.count(std::string(Text(at)) + ".") != 0) return {};
    const auto common = [&](std::string_view lemma, const lexicon::Form& form) {
        const auto rare = lexicon_.rareNouns.find(lemma);
        return rare == lexicon_.rareNouns.end() || (rare->second && !(form.genders == lexicon::Values<TagGender>{*rare->second}));
    };
    const auto any = [](std::string_view, const lexicon::Form&) { return true; };
    std::string word(Text(at));
    for (int tries = 0; tries < 2; ++tries) {
        lexicon::Forms forms = lexicon::FormsOf(dictionary_, word, common);
        if (forms.Empty()) forms = lexicon::FormsOf(dictionary_, word, any);
        if (!forms.Empty() || !IsCapital(tokens_[at].first)) return forms;
        word = Lowered(word);
    }
    return {};
}

std::size_t Reader::NounAfter(std::size_t at) const {
    // Past two adjectives at most: "5 nowych domów"; the last of them where no noun follows.
    // A word that may be either ("nowych": nowy, nowa) is the adjective where a noun follows.
    std::optional<std::size_t> adjective;
    for (int adjectives = 0; adjectives < 3 && Is(at, TokenKind::kWord); ++adjectives) {
        const lexicon::Forms forms = FormsAt(at);
        const std::size_t next = SkipSpace(at + 1);
        if (forms.Has(Part::kNoun) && !(forms.Has(Part::kAdjective) && FormsAt(next).Has(Part::kNoun))) return at;
        if (!forms.Has(Part::kAdjective)) break;
        adjective = at;
        at = next;
    }
    return adjective.value_or(at);
}

std::vector<Case> Reader::CasesAt(std::size_t at) const {
    const Preposition* preposition = PrepositionBefore(at);
    if (preposition && !preposition->counted.empty()) return preposition->counted;
    if (AfterGenitiveGovernor(at)) return {Case::kGenitive};
    return std::vector<Case>(std::begin(kAnyCase), std::end(kAnyCase));
}

// After a noun of genitive_nouns.txt or a verbal noun; or after a verb of genitive_verbs.txt,
// past two particles, adverbs or pronouns at most ("wymaga co najmniej 2 GB", "brakuje mi 15 zł").
bool Reader::AfterGenitiveGovernor(std::size_t at) const {
    std::optional<std::size_t> before = Before(at);
    if (!before || !Is(*before, TokenKind::kWord)) return false;
    const std::string word = Lowered(Text(*before));
    if (lexicon_.genitiveNouns.count(word) != 0) return true;
    if (lexicon::FormsOf(dictionary_, word).Has(Part::kGerund)) return true;
    for (int words = 0; words < 3 && before && Is(*before, TokenKind::kWord); ++words, before = Before(*before)) {
        bool governs = false;
        bool passes = false;
        lexicon::ForEachForm(dictionary_, Lowered(Text(*before)), [&](std::string_view lemma, const lexicon::Form& form) {
            governs = governs || (form.part == Part::kVerb && lexicon_.genitiveVerbs.count(lemma) != 0);
            passes = passes || form.part == Part::kParticle || form.part == Part::kAdverb || form.part == Part::kPronoun;
        });
        if (governs) return true;
        if (!passes) return false;
    }
    return false;
}

std::optional<Agreement> Reader::CountedAgreement(unsigned long long number, std::size_t numeralAt,
                                                          std::size_t nounAt) const {
    const lexicon::Forms forms = FormsAt(nounAt);
    if (forms.Empty()) return std::nullopt;
    const bool adjectival = !forms.Has(Part::kNoun);
    const bool people = forms.Has(Part::kAdjective);  // "rannych": ranny (m1) before ranna (f)
    for (const Case grammaticalCase : CasesAt(numeralAt)) {
        for (const TagGender gender : people ? kPeopleGenders : kCountedGenders) {
            const auto [nounNumber, nounCase] = CountedForm(number, grammaticalCase, gender);
            if (NounFits(forms, nounNumber, nounCase, gender, adjectival)) {
                return Agreement{grammaticalCase, nounNumber, gender};
            }
            // "z 3 dziećmi", as it is often written: a plain numeral, as for a neuter.
            const auto [plainNumber, plainCase] = CountedForm(number, grammaticalCase, TagGender::kNeuter);
            if (gender == TagGender::kCollective && NounFits(forms, plainNumber, plainCase, gender)) {
                return Agreement{grammaticalCase, plainNumber, TagGender::kNeuter};
            }
        }
    }
    return std::nullopt;
}

std::optional<Agreement> Reader::AdjectiveAgreement(std::size_t nounAt, const std::vector<Case>& cases,
                                                            bool named, bool adjectival) const {
    const lexicon::Forms forms = FormsAt(nounAt);
    if (forms.Empty()) return std::nullopt;
    for (const Number number : {Number::kSingular, Number::kPlural}) {
        for (const TagGender gender : named ? kNamedGenders : kCountedGenders) {
            for (const Case grammaticalCase : cases) {
                if (NounFits(forms, number, grammaticalCase, gender, adjectival)) {
                    return Agreement{grammaticalCase, number, gender};
                }
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string> Reader::OrdinalAgreeing(unsigned long long number, const Agreement& agreement) const {
    return Ordinal(number, AgreeingCase(agreement), AgreeingGender(agreement));
}

// "od 1 do 7 dni", "5–10 minut": the first number of a range counts the noun after the second.
std::size_t Reader::CountedNounAt(std::size_t numeralEnd, std::size_t* secondAt) const {
    std::size_t at = SkipSpace(numeralEnd);
    *secondAt = 0;
    const bool dash = IsRangeMark(at);
    const bool until = Is(at, TokenKind::kWord) && Lowered(Text(at)) == "do";
    if ((dash || until) && Is(SkipSpace(at + 1), TokenKind::kNumber)) {
        *secondAt = SkipSpace(at + 1);
        at = SkipSpace(*secondAt + 1);
    }
    return NounAfter(at);
}

// "wybierz 1 z 4 odpowiedzi" (jedną z czterech), "z 5 kandydatów wybrano 2" (dwóch): a number
// that counts a part of what a number after "z" counts, after it or before it in the sentence,
// takes that noun's gender, in the accusative after an imperative or an impersonal verb and in
// the nominative after anything else.
std::optional<Agreement> Reader::PartAgreement(std::size_t numeralAt, std::size_t numeralEnd) const {
    const auto wholeNounAfter = [&](std::size_t at) -> std::optional<std::size_t> {
        if (!Is(at, TokenKind::kWord) || Lowered(Text(at)) != "z") return std::nullopt;
        const std::size_t numberAt = SkipSpace(at + 1);
        if (!Is(numberAt, TokenKind::kNumber)) return std::nullopt;
        const std::size_t nounAt = NounAfter(SkipSpace(numberAt + 1));
        return FormsAt(nounAt).Has(Part::kNoun) ? std::optional<std::size_t>(nounAt) : std::nullopt;
    };
    std::optional<std::size_t> nounAt = wholeNounAfter(SkipSpace(numeralEnd));
    std::optional<std::size_t> before = Before(numeralAt);
    for (int tokens = 0; !nounAt && before && tokens < 12; ++tokens, before = Before(*before)) {
        if (IsMark(*before, U'.') || IsMark(*before, U'!') || IsMark(*before, U'?')) break;
        nounAt = wholeNounAfter(*before);
    }
    if (!nounAt) return std::nullopt;
    const lexicon::Forms forms = FormsAt(*nounAt);
    const std::optional<std::size_t> wordBefore = Before(numeralAt);
    bool object = false;
    if (wordBefore && Is(*wordBefore, TokenKind::kWord)) {
        for (const lexicon::Form& form : FormsAt(*wordBefore)) {
            object = object || form.verbForm == lexicon::VerbForm::kImperative ||
                     form.verbForm == lexicon::VerbForm::kImpersonal;
        }
    }
    for (const TagGender gender : kCountedGenders) {
        if (NounFits(forms, Number::kPlural, Case::kGenitive, gender)) {
            return Agreement{object ? Case::kAccusative : Case::kNominative, Number::kPlural, gender};
        }
    }
    return std::nullopt;
}

std::optional<std::string> Reader::CountingCardinal(unsigned long long number, std::size_t numeralAt,
                                                    std::size_t numeralEnd) const {
    std::size_t secondAt = 0;
    const std::size_t nounAt = CountedNounAt(numeralEnd, &secondAt);
    std::optional<Agreement> agreement;
    if (secondAt != 0) {
        const std::optional<unsigned long long> second = NumberOfDigits(Text(secondAt));
        const std::optional<Agreement> ofSecond = second ? CountedAgreement(*second, secondAt, nounAt) : std::nullopt;
        // The first takes its own preposition's case, the one the noun would show after it where it
        // shows one ("w dwa do trzech dni"), or else the first ("od jednego do siedmiu dni"); without
        // a preposition, the case the noun would have after it alone ("pięć do dziesięciu minut").
        const Preposition* preposition = PrepositionBefore(numeralAt);
        if (ofSecond && preposition && !preposition->counted.empty()) {
            agreement = CountedAgreement(number, numeralAt, nounAt);
            if (!agreement) agreement = Agreement{preposition->counted.front(), ofSecond->number, ofSecond->gender};
        } else if (ofSecond) {
            agreement = CountedAgreement(*second, numeralAt, nounAt);
        } else if (preposition && !preposition->counted.empty()) {
            // "z 200 do 150 zł": a range's start from, in the genitive where the preposition has it.
            const Case from = preposition->Counts(Case::kGenitive) ? Case::kGenitive : preposition->counted.front();
            agreement = Agreement{from, Number::kPlural, TagGender::kInanimate};
        }
    } else {
        agreement = CountedAgreement(number, numeralAt, nounAt);
    }
    if (!agreement) agreement = PartAgreement(numeralAt, numeralEnd);
    if (!agreement) {
        // "do 4", "strona 3 z 10": without a noun, a preposition of the genitive, instrumental
        // or dative says its case; the second number of a range always takes the case of its
        // "do", noun or none ("art. 5-7 ustawy").
        const Preposition* preposition = PrepositionBefore(numeralAt);
        const bool endsARange = numeralAt > 0 && IsRangeMark(numeralAt - 1);
        if (!preposition || (FormsAt(nounAt).Has(Part::kNoun) && !endsARange)) return std::nullopt;
        const std::optional<Case> alone =
            preposition->alone ? preposition->alone
            : preposition->counted.size() == 1 ? std::optional<Case>(preposition->counted.front())
                                               : std::nullopt;
        if (!alone || (alone != Case::kGenitive && alone != Case::kInstrumental && alone != Case::kDative)) {
            return std::nullopt;
        }
        agreement = Agreement{*alone, Number::kPlural, TagGender::kInanimate};
    }
    return Cardinal(number, agreement->grammaticalCase, agreement->gender);
}

// Each word of the form the case starts from that the dictionary knows as that form (a noun or
// an adjective of its number, genitive for the many form, nominative for the one form) takes the
// case's ending of case_endings.txt that the dictionary confirms.
std::string Reader::UnitInCase(const Unit& unit, unsigned long long count, Case grammaticalCase) const {
    const Number number = count == 1 ? Number::kSingular : Number::kPlural;
    if (grammaticalCase == Case::kGenitive) return std::string(number == Number::kSingular ? unit.fraction : unit.many);
    const std::string_view from = number == Number::kSingular ? unit.one : unit.many;
    const Case fromCase = number == Number::kSingular ? Case::kNominative : Case::kGenitive;
    const auto isForm = [&](std::string_view word, Case formCase) {
        for (const lexicon::Form& form : lexicon::FormsOf(dictionary_, word)) {
            const bool declines = form.part == Part::kNoun || form.part == Part::kAdjective;
            if (declines && form.numbers.Has(number) && form.cases.Has(formCase)) return true;
        }
        return false;
    };
    std::string words;
    for (std::string_view rest = from; !rest.empty();) {
        const std::size_t space = rest.find(' ');
        const std::string_view word = rest.substr(0, space);
        rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
        std::string said(word);
        if (isForm(word, fromCase)) {
            for (const CaseEnding& ending : lexicon_.caseEndings) {
                const std::string_view end = ending.ending;
                if (ending.number != number || word.size() < end.size() || word.substr(word.size() - end.size()) != end) continue;
                const std::string candidate = std::string(word.substr(0, word.size() - end.size())) +
                                              std::string(ending.endings[static_cast<std::size_t>(grammaticalCase)]);
                if (isForm(candidate, grammaticalCase)) {
                    said = candidate;
                    break;
                }
            }
        }
        AppendWord(words, said);
    }
    return words;
}

Case Reader::UnitCaseAt(std::size_t numeralAt, const Unit* unit) const {
    const Preposition* preposition = PrepositionBefore(numeralAt);
    if (!preposition || preposition->counted.empty()) {
        return AfterGenitiveGovernor(numeralAt) ? Case::kGenitive : Case::kNominative;
    }
    const std::optional<std::size_t> before = Before(numeralAt);
    const auto byKind = before && unit ? lexicon_.unitCases.find(Lowered(Text(*before))) : lexicon_.unitCases.end();
    if (byKind != lexicon_.unitCases.end()) {
        return lexicon_.timeUnits.count(unit->text) != 0 ? byKind->second.first : byKind->second.second;
    }
    // A unit cannot show its case: "w 5 min" and "za 5 zł" mean the accusative, "z 5 kg" the genitive.
    for (const Case preferred : {Case::kAccusative, Case::kGenitive}) {
        if (preposition->Counts(preferred)) return preferred;
    }
    return preposition->counted.front();
}

}  // namespace reading
