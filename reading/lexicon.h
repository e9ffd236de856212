#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "lexicon/forms.h"

// The tables of reading/ parsed once into what the reading stage looks things up in. Every
// text is UTF-8 and views the compiled-in tables.
namespace reading {

using lexicon::Case;
using lexicon::kCases;
// The forms of a word that agrees (an ordinal, one, two). kPlural: the plural of all but men
// ("lata siedemdziesiąte").
enum class Gender { kMasculine, kFeminine, kNeuter, kPlural };

using CaseForms = std::array<std::string_view, kCases>;  // by Case; empty where none is given

// The words of the numbers 0-19, of the tens and of the hundreds (numbers.txt), and their
// cases (cardinal_cases.txt).
struct NumberWord {
    std::string_view cardinal;
    std::string_view feminine;  // the cardinal where the gender changes it, else empty
    std::string_view neuter;
    std::string_view ordinal;   // masculine nominative
    std::string_view prefix;    // in a compound ordinal ("dwu"), or empty
    CaseForms cases;            // for every gender
    std::array<CaseForms, 3> gendered;  // by Gender (masculine, feminine, neuter), where a row gives them
    CaseForms collective;               // collective_numbers.txt, where the number has them
};

struct Scale {  // scales.txt
    unsigned long long value;
    std::string_view one, few, many, ordinal;
    CaseForms singular, plural;  // of the name as a noun, in the cases the table gives
};

struct Preposition {  // prepositions.txt
    std::optional<Case> alone;
    std::vector<Case> counted;
    bool beforeYears = false;
    bool beforeHours = false;
    // Whether it gives a number and the noun it counts this case.
    bool Counts(Case grammaticalCase) const {
        return std::find(counted.begin(), counted.end(), grammaticalCase) != counted.end();
    }
};

struct Abbreviation {  // abbreviations.txt
    enum class Where { kAnywhere, kAfterANumber, kNotAtTheEnd, kBeforeAName };
    bool endsBeforeCapital = false;
    Where where = Where::kAnywhere;
    CaseForms forms;
    std::string_view Form(Case grammaticalCase) const;
};

struct Unit {  // units.txt
    std::string_view text;
    Gender gender = Gender::kMasculine;
    std::string_view one, few, many, fraction;
    const Unit* hundredths = nullptr;  // a currency's unit of its hundredths
    bool scale = false;                // names a scale of scales.txt ("mln"): counts a unit after it
};

struct CaseEnding {  // case_endings.txt
    lexicon::Number number;
    std::string_view ending;
    CaseForms endings;  // dative, accusative, instrumental and locative
};

struct SymbolReading {  // symbol_readings.txt
    enum class Where { kAnywhere, kAlone, kBetweenNumbers, kSpacedBetweenNumbers, kBeforeANumber, kInARange };
    char32_t character;
    Where where;
    std::string_view reading;
};

// How an ordinal noun gives the numeral before it its case (ordinal_nouns.txt).
struct OrdinalNoun {
    bool byPreposition = false;
    Case nounCase = Case::kGenitive;
};

struct Lexicon {
    std::array<NumberWord, 20> belowTwenty;  // 0-19
    std::array<NumberWord, 10> tens;         // [2] is 20 ... [9] is 90
    std::array<NumberWord, 10> hundreds;     // [1] is 100 ... [9] is 900
    std::vector<Scale> scales;               // ascending
    // halves.txt: [0] for 0, [1] for 1, [2] after any other whole; each by Gender (masculine or feminine).
    std::array<std::array<std::string_view, 2>, 3> halves;
    std::array<std::string_view, 13> monthGenitives;  // [1] is January's
    std::unordered_set<std::string_view> genitiveMonths;  // the same, to look a word up in
    std::unordered_set<std::string_view> monthNames;      // the nominatives
    std::unordered_map<std::string_view, Abbreviation> abbreviations;
    std::unordered_map<std::string_view, CaseForms> feminineTitles;  // by abbreviation
    std::unordered_map<std::string_view, CaseForms> pluralAbbreviations;
    std::unordered_set<std::string_view> abbreviationStarts;  // the first word of each
    std::size_t longestAbbreviation = 0;  // bytes
    // Every word of an abbreviation, or of a unit, that ends in a full stop: whether the full
    // stop may end a sentence (only the last word's may).
    std::unordered_map<std::string_view, bool> fullStops;
    std::unordered_map<std::string_view, Unit> units;
    std::vector<CaseEnding> caseEndings;
    std::size_t longestUnit = 0;
    std::unordered_map<std::string_view, Preposition> prepositions;
    std::unordered_map<std::string_view, OrdinalNoun> ordinalNouns;
    std::unordered_map<std::string_view, Case> decadeNouns;
    // By lemma: the gender of its rare reading, or nothing where all its readings are.
    std::unordered_map<std::string_view, std::optional<lexicon::TagGender>> rareNouns;
    std::unordered_set<std::string_view> scoreWords;  // lemmas
    std::unordered_set<std::string_view> hourWords;   // lemmas
    std::unordered_set<std::string_view> streetWords;  // abbreviations and lemmas
    std::unordered_map<std::string_view, std::string_view> flatWords;  // abbreviation: reading
    std::unordered_set<std::string_view> genitiveNouns;
    std::unordered_set<std::string_view> genitiveVerbs;  // lemmas
    std::unordered_set<std::string_view> conjunctions;
    std::unordered_set<std::string_view> timeUnits;
    // By preposition: the case before a unit of time, and before any other.
    std::unordered_map<std::string_view, std::pair<Case, Case>> unitCases;
    std::unordered_map<std::string_view, bool> acronymsSpelled;  // false: said as a word
    std::vector<std::string> spelledInLowerCase;                // those spelled, in lower case, sorted
    std::unordered_map<std::string, std::string_view> exceptions;  // by the word in lower case
    std::unordered_set<std::string> exceptionStarts;  // the first word of each, in lower case
    std::size_t longestException = 0;
    std::unordered_map<std::string_view, std::string_view> domains;  // ending: respelling, or empty to spell
    std::unordered_set<std::string_view> phoneWords;
    std::vector<SymbolReading> symbolReadings;
};

const Lexicon& TheLexicon();

// The text in lower case, by Unicode's rules.
std::string Lowered(std::string_view utf8);
bool IsLowerCaseWord(std::string_view word);  // no capital letter in it

}  // namespace reading
