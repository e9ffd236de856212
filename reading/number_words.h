#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "reading/lexicon.h"

// Polish number words by the grammar of numerals, from the tables of numbers.txt and
// scales.txt. The numbers read as words are below 10^15 (kLargestNumber); longer ones are read
// digit by digit.
namespace reading {

constexpr unsigned long long kLargestNumber = 999'999'999'999'999ULL;
constexpr std::size_t kLongestNumber = 15;  // digits

// `word` after `words`, a space between them; nothing when `word` is empty.
void AppendWord(std::string& words, std::string_view word);

// The form a counted noun takes after a whole number: one after 1; few after a last digit of
// 2, 3 or 4 whose last two digits are not 12-14; many after every other number.
enum class CountForm { kOne, kFew, kMany };
CountForm CountFormOf(unsigned long long number);
// Of the three forms, the one the number asks for.
std::string_view FormFor(unsigned long long number, std::string_view one, std::string_view few, std::string_view many);

// "dwadzieścia dwa tysiące sto jeden"; the gender changes 1 alone and a last 2 ("dwie").
std::string Cardinal(unsigned long long number, Gender gender = Gender::kMasculine);

// The forms an adjective or a numeral takes for a singular noun of the dictionary's gender.
Gender AgreeingGender(lexicon::TagGender gender);
// Whether the number counts nouns of the gender with a collective numeral ("dwoje dzieci").
bool CountsCollectively(unsigned long long number, lexicon::TagGender gender);

// The cardinal in a case, for what it counts, of the dictionary's gender: "dwiema" (2,
// instrumental, f), "pięciu" (5, nominative, m1: pięciu studentów), "jednego" (1, accusative,
// m2: jednego psa), "dwudziestu jeden", "trojgiem" (3, instrumental, n1: z trojgiem dzieci).
std::string Cardinal(unsigned long long number, Case grammaticalCase, lexicon::TagGender counted);

// "tysiąc dziewięćset osiemnastego" (the last two parts are the ordinal, the rest cardinal;
// round thousands are one word: "dwutysięczny"). Nothing for a round number whose ordinal has
// no word in the tables (12 000).
std::optional<std::string> Ordinal(unsigned long long number, Case grammaticalCase, Gender gender);

// An adjective declined as the ordinals are, from its masculine nominative: "świętej" of
// "święty" (feminine, genitive), "trzecim" of "trzeci".
std::string Adjective(std::string_view masculine, Case grammaticalCase, Gender gender);

// The ordinal whose last word ends in `suffix`, as "2-gi" or "1-go" write it: "drugi",
// "pierwszego"; nothing when no form of it does.
std::optional<std::string> OrdinalEndingIn(unsigned long long number, std::string_view suffix);

// The number's form at the start of a compound word: "dziesięcio" (dziesięcioletni),
// "dwudziestopięcio", "stu", "tysiąc"; nothing for a number without one.
std::optional<std::string> CompoundPrefix(unsigned long long number);

// The value of a roman numeral from II to XXXIX written the standard way, or 0.
unsigned RomanValue(std::string_view word);

// Each digit by its word: "zero zero siedem".
std::string DigitByDigit(std::string_view digits);

// A run of digits as a number: up to kLongestNumber digits without a leading zero (or "0"
// alone); nothing for any other.
std::optional<unsigned long long> NumberOfDigits(std::string_view digits);

// The digits as the number they make, or digit by digit when they are no such number.
std::string NumberOrDigits(std::string_view digits, Gender gender = Gender::kMasculine);

// The digits after a decimal comma: leading zeros each "zero", then up to three digits as a
// number ("1,75": siedemdziesiąt pięć), more digit by digit.
std::string DecimalPlaces(std::string_view digits);

}  // namespace reading
