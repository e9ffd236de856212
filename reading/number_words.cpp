#include "reading/number_words.h"

#include <array>
#include <vector>

namespace reading {

using lexicon::TagGender;
namespace {

std::string_view Gendered(const NumberWord& word, Gender gender) {
    const std::string_view form = gender == Gender::kFeminine ? word.feminine
                                  : gender == Gender::kNeuter ? word.neuter
                                                              : std::string_view();
    return form.empty() ? word.cardinal : form;
}

// A group of three digits, 1-999. Its last word takes the gender where it is 2, or 1 when the
// whole number is 1 ("jedna", but "dwadzieścia jeden").
void AppendGroup(std::string& words, unsigned group, Gender gender, bool wholeIsOne) {
    const Lexicon& lexicon = TheLexicon();
    AppendWord(words, lexicon.hundreds[group / 100].cardinal);
    const unsigned rest = group % 100;
    const unsigned last = rest < 20 ? rest : rest % 10;
    if (rest >= 20) AppendWord(words, lexicon.tens[rest / 10].cardinal);
    if (last == 0) return;
    const NumberWord& word = lexicon.belowTwenty[last];
    AppendWord(words, last == 2 || (last == 1 && wholeIsOne) ? Gendered(word, gender) : word.cardinal);
}

unsigned long long PowerOfThousand(std::size_t exponent) {
    unsigned long long power = 1;
    for (std::size_t i = 0; i < exponent; ++i) power *= 1000;
    return power;
}

// The endings of an ordinal, an adjective, by gender and case, after the stem they follow.
struct Declension {
    std::size_t cut;  // bytes taken off the masculine nominative to leave the stem
    std::array<CaseForms, 4> endings;  // by Gender, then by Case (nominative, genitive, locative,
                                       // instrumental, accusative, dative, vocative)
};

// pierwszy (hard stem), drugi (stem in g or k), trzeci (soft stem).
constexpr Declension kHard{1,
                           {{{"y", "ego", "ym", "ym", "y", "emu", "y"},
                             {"a", "ej", "ej", "ą", "ą", "ej", "a"},
                             {"e", "ego", "ym", "ym", "e", "emu", "e"},
                             {"e", "ych", "ych", "ymi", "e", "ym", "e"}}}};
constexpr Declension kVelar{1,
                            {{{"i", "iego", "im", "im", "i", "iemu", "i"},
                              {"a", "iej", "iej", "ą", "ą", "iej", "a"},
                              {"ie", "iego", "im", "im", "ie", "iemu", "ie"},
                              {"ie", "ich", "ich", "imi", "ie", "im", "ie"}}}};
constexpr Declension kSoft{0,
                           {{{"", "ego", "m", "m", "", "emu", ""},
                             {"a", "ej", "ej", "ą", "ą", "ej", "a"},
                             {"e", "ego", "m", "m", "e", "emu", "e"},
                             {"e", "ch", "ch", "mi", "e", "m", "e"}}}};

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::string Adjective(std::string_view masculine, Case grammaticalCase, Gender gender) {
    const Declension& declension = EndsWith(masculine, "y")                                 ? kHard
                                   : EndsWith(masculine, "gi") || EndsWith(masculine, "ki") ? kVelar
                                                                                            : kSoft;
    std::string form(masculine.substr(0, masculine.size() - declension.cut));
    form += declension.endings[static_cast<std::size_t>(gender)][static_cast<std::size_t>(grammaticalCase)];
    return form;
}

void AppendWord(std::string& words, std::string_view word) {
    if (word.empty()) return;
    if (!words.empty()) words += ' ';
    words += word;
}

CountForm CountFormOf(unsigned long long number) {
    if (number == 1) return CountForm::kOne;
    const unsigned long long last = number % 10;
    const unsigned long long lastTwo = number % 100;
    if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) return CountForm::kFew;
    return CountForm::kMany;
}

std::string_view FormFor(unsigned long long number, std::string_view one, std::string_view few, std::string_view many) {
    switch (CountFormOf(number)) {
        case CountForm::kOne:
            return one;
        case CountForm::kFew:
            return few;
        case CountForm::kMany:
            break;
    }
    return many;
}

std::string Cardinal(unsigned long long number, Gender gender) {
    const Lexicon& lexicon = TheLexicon();
    if (number == 0) return std::string(lexicon.belowTwenty[0].cardinal);
    std::string words;
    for (std::size_t exponent = lexicon.scales.size(); exponent > 0; --exponent) {
        const unsigned long long group = number / PowerOfThousand(exponent) % 1000;
        if (group == 0) continue;
        const Scale& scale = lexicon.scales[exponent - 1];
        if (group != 1) AppendGroup(words, static_cast<unsigned>(group), Gender::kMasculine, false);
        AppendWord(words, FormFor(group, scale.one, scale.few, scale.many));
    }
    if (number % 1000 != 0) AppendGroup(words, static_cast<unsigned>(number % 1000), gender, number == 1);
    return words;
}

Gender AgreeingGender(TagGender gender) {
    switch (gender) {
        case TagGender::kFeminine:
            return Gender::kFeminine;
        case TagGender::kNeuter:
        case TagGender::kCollective:
            return Gender::kNeuter;
        default:
            return Gender::kMasculine;
    }
}

namespace {

// The part of a number that a collective numeral says: the whole up to 20, above it the last two
// digits up to 20 or else the last digit ("dwadzieścia dwoje", "sto dwanaścioro"); the rest is
// said as a cardinal.
unsigned long long CollectivePart(unsigned long long number) {
    if (number <= 20) return number;
    return number % 100 <= 20 ? number % 100 : number % 10;
}

const CaseForms& CollectiveForms(unsigned long long part) {
    return (part < 20 ? TheLexicon().belowTwenty[part] : TheLexicon().tens[2]).collective;
}

}  // namespace

bool CountsCollectively(unsigned long long number, TagGender gender) {
    const unsigned long long part = CollectivePart(number);
    return gender == TagGender::kCollective && part >= 2 && part <= 20 && !CollectiveForms(part)[0].empty();
}

namespace {

// The word of `value` (a number of numbers.txt) in an oblique case; "" for a case without one.
std::string_view InCase(const NumberWord& word, Case grammaticalCase, Gender gender) {
    const std::size_t index = static_cast<std::size_t>(grammaticalCase);
    const std::string_view gendered = gender == Gender::kPlural ? std::string_view() : word.gendered[static_cast<std::size_t>(gender)][index];
    return gendered.empty() ? word.cases[index] : gendered;
}

// A group of three digits, 1-999, in an oblique case; a last 1 of a bigger number stays "jeden".
void AppendGroupInCase(std::string& words, unsigned group, Case grammaticalCase, Gender gender, bool wholeIsOne) {
    const Lexicon& lexicon = TheLexicon();
    AppendWord(words, InCase(lexicon.hundreds[group / 100], grammaticalCase, gender));
    const unsigned rest = group % 100;
    const unsigned last = rest < 20 ? rest : rest % 10;
    if (rest >= 20) AppendWord(words, InCase(lexicon.tens[rest / 10], grammaticalCase, gender));
    if (last == 0) return;
    const NumberWord& word = lexicon.belowTwenty[last];
    AppendWord(words, last == 1 && !wholeIsOne ? word.cardinal : InCase(word, grammaticalCase, gender));
}

}  // namespace

std::string Cardinal(unsigned long long number, Case grammaticalCase, TagGender counted) {
    const Lexicon& lexicon = TheLexicon();
    const Gender gender = AgreeingGender(counted);
    if (CountsCollectively(number, counted)) {
        const unsigned long long part = CollectivePart(number);
        const Case asked = grammaticalCase == Case::kAccusative || grammaticalCase == Case::kVocative ? Case::kNominative
                                                                                                       : grammaticalCase;
        std::string words = number > part ? Cardinal(number - part, asked, TagGender::kNeuter) : std::string();
        AppendWord(words, CollectiveForms(part)[static_cast<std::size_t>(asked)]);
        return words;
    }
    const bool person = counted == TagGender::kPersonal;
    const bool animate = person || counted == TagGender::kAnimate;
    // A round thousand counts with its scale's name, a thing: "pięć tysięcy studentów".
    const bool countsItself = number % 1000 != 0;
    Case asked = grammaticalCase;
    if (asked == Case::kVocative) asked = Case::kNominative;
    if (countsItself && number > 1 && person && (asked == Case::kNominative || asked == Case::kAccusative)) {
        // "tysiąc pięciuset turystów": the scales' names stay as they are, the rest counts the men.
        const unsigned long long below = number % 1000;
        if (number > 1000) {
            std::string words = Cardinal(number - below, gender);
            AppendWord(words, below == 1 ? Cardinal(1, gender) : Cardinal(below, Case::kGenitive, counted));
            return words;
        }
        asked = Case::kGenitive;
    }
    if (number == 1 && animate && asked == Case::kAccusative) asked = Case::kGenitive;
    if (number == 0 && asked != Case::kNominative && asked != Case::kAccusative) {
        return std::string(lexicon.belowTwenty[0].cases[static_cast<std::size_t>(asked)]);
    }
    if (number == 0 || asked == Case::kNominative) return Cardinal(number, gender);
    if (asked == Case::kAccusative) {
        const std::string_view one = lexicon.belowTwenty[1].gendered[static_cast<std::size_t>(gender)][static_cast<std::size_t>(asked)];
        return number == 1 && !one.empty() ? std::string(one) : Cardinal(number, gender);
    }
    std::string words;
    for (std::size_t exponent = lexicon.scales.size(); exponent > 0; --exponent) {
        const unsigned long long group = number / PowerOfThousand(exponent) % 1000;
        if (group == 0) continue;
        const Scale& scale = lexicon.scales[exponent - 1];
        const std::size_t index = static_cast<std::size_t>(asked);
        if (group == 1) {
            AppendWord(words, scale.singular[index]);
        } else {
            AppendGroupInCase(words, static_cast<unsigned>(group), asked, Gender::kMasculine, false);
            AppendWord(words, scale.plural[index]);
        }
    }
    if (number % 1000 != 0) AppendGroupInCase(words, static_cast<unsigned>(number % 1000), asked, gender, number == 1);
    return words;
}

std::optional<std::string> Ordinal(unsigned long long number, Case grammaticalCase, Gender gender) {
    const Lexicon& lexicon = TheLexicon();
    const auto declined = [&](std::string_view ordinal) { return Adjective(ordinal, grammaticalCase, gender); };
    if (number == 0) return declined(lexicon.belowTwenty[0].ordinal);
    std::string words;
    const unsigned last = static_cast<unsigned>(number % 1000);
    if (last != 0) {
        if (number >= 1000) words = Cardinal(number - last);
        const unsigned rest = last % 100;
        if (rest == 0) {
            AppendWord(words, declined(lexicon.hundreds[last / 100].ordinal));
        } else {
            AppendWord(words, lexicon.hundreds[last / 100].cardinal);
            if (rest < 20) {
                AppendWord(words, declined(lexicon.belowTwenty[rest].ordinal));
            } else {
                AppendWord(words, declined(lexicon.tens[rest / 10].ordinal));
                if (rest % 10 != 0) AppendWord(words, declined(lexicon.belowTwenty[rest % 10].ordinal));
            }
        }
        return words;
    }
    std::size_t exponent = 1;
    while (number / PowerOfThousand(exponent) % 1000 == 0) ++exponent;
    if (exponent > lexicon.scales.size()) return std::nullopt;
    const unsigned long long power = PowerOfThousand(exponent);
    const unsigned long long count = number / power % 1000;
    const std::string_view ordinal = lexicon.scales[exponent - 1].ordinal;
    if (number > count * power) words = Cardinal(number - count * power);
    if (count == 1) {
        AppendWord(words, declined(ordinal));
    } else if (count < 20 && !lexicon.belowTwenty[count].prefix.empty()) {
        AppendWord(words, declined(std::string(lexicon.belowTwenty[count].prefix) + std::string(ordinal)));
    } else {
        return std::nullopt;
    }
    return words;
}

std::optional<std::string> OrdinalEndingIn(unsigned long long number, std::string_view suffix) {
    constexpr std::pair<Gender, Case> kForms[] = {
        {Gender::kMasculine, Case::kNominative}, {Gender::kMasculine, Case::kGenitive},
        {Gender::kMasculine, Case::kLocative},   {Gender::kFeminine, Case::kNominative},
        {Gender::kFeminine, Case::kGenitive},    {Gender::kFeminine, Case::kInstrumental},
        {Gender::kNeuter, Case::kNominative},    {Gender::kPlural, Case::kNominative},
        {Gender::kPlural, Case::kGenitive},
    };
    for (const auto& [gender, grammaticalCase] : kForms) {
        std::optional<std::string> ordinal = Ordinal(number, grammaticalCase, gender);
        if (ordinal && EndsWith(*ordinal, suffix)) return ordinal;
    }
    return std::nullopt;
}

std::optional<std::string> CompoundPrefix(unsigned long long number) {
    const Lexicon& lexicon = TheLexicon();
    const auto given = [](std::string_view prefix) {
        return prefix.empty() ? std::nullopt : std::optional<std::string>(prefix);
    };
    if (number == 1000) return std::string(lexicon.scales.front().one);
    if (number < 20) return given(lexicon.belowTwenty[number].prefix);
    if (number < 100 && number % 10 == 0) return given(lexicon.tens[number / 10].prefix);
    if (number < 100) {
        const std::optional<std::string> tens = given(lexicon.tens[number / 10].prefix);
        const std::optional<std::string> ones = given(lexicon.belowTwenty[number % 10].prefix);
        if (tens && ones) return *tens + *ones;
        return std::nullopt;
    }
    if (number < 1000 && number % 100 == 0) return given(lexicon.hundreds[number / 100].prefix);
    return std::nullopt;
}

std::string DigitByDigit(std::string_view digits) {
    std::string words;
    for (const char digit : digits) AppendWord(words, TheLexicon().belowTwenty[digit - '0'].cardinal);
    return words;
}

std::optional<unsigned long long> NumberOfDigits(std::string_view digits) {
    if (digits.empty() || digits.size() > kLongestNumber || (digits.size() > 1 && digits[0] == '0')) return std::nullopt;
    unsigned long long number = 0;
    for (const char digit : digits) number = number * 10 + static_cast<unsigned>(digit - '0');
    return number;
}

std::string NumberOrDigits(std::string_view digits, Gender gender) {
    const std::optional<unsigned long long> number = NumberOfDigits(digits);
    return number ? Cardinal(*number, gender) : DigitByDigit(digits);
}

std::string DecimalPlaces(std::string_view digits) {
    if (digits.size() > 3) return DigitByDigit(digits);
    std::string words;
    std::size_t zeros = 0;
    while (zeros < digits.size() && digits[zeros] == '0') ++zeros;
    AppendWord(words, DigitByDigit(digits.substr(0, zeros)));
    if (zeros < digits.size()) AppendWord(words, NumberOrDigits(digits.substr(zeros)));
    return words;
}

}  // namespace reading
