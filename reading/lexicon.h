#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// The tables of reading/ parsed once into what the reading stage looks things up in. Every
// text is UTF-8 and views the compiled-in tables.
namespace reading {

enum class Case { kNominative, kGenitive, kLocative, kInstrumental, kAccusative };
// kPlural: the plural of all but men ("lata siedemdziesiąte").
enum class Gender { kMasculine, kFeminine, kNeuter, kPlural };

// The words of the numbers 0-19, of the tens and of the hundreds (numbers.txt).
struct NumberWord {
    std::string_view cardinal;
    std::string_view feminine;  // the cardinal where the gender changes it, else empty
    std::string_view neuter;
    std::string_view ordinal;   // masculine nominative
    std::string_view prefix;    // in a compound ordinal ("dwu"), or empty
};

struct Scale {  // scales.txt
    unsigned long long value;
    std::string_view one, few, many, ordinal;
};

struct Abbreviation {  // abbreviations.txt
    enum class Where { kAnywhere, kAfterANumber, kNotAtTheEnd };
    bool endsBeforeCapital = false;
    Where where = Where::kAnywhere;
    std::array<std::string_view, 5> forms;  // by Case; empty where the table gives none
    std::string_view Form(Case grammaticalCase) const;
};

struct Unit {  // units.txt
    std::string_view text;
    Gender gender = Gender::kMasculine;
    std::string_view one, few, many, fraction;
    const Unit* hundredths = nullptr;  // a currency's unit of its hundredths
    bool scale = false;                // names a scale of scales.txt ("mln"): counts a unit after it
};

struct SymbolReading {  // symbol_readings.txt
    enum class Where { kAnywhere, kAlone, kBetweenNumbers, kSpacedBetweenNumbers, kBeforeANumber };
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
    std::array<std::string_view, 13> monthGenitives;  // [1] is January's
    std::unordered_set<std::string_view> genitiveMonths;  // the same, to look a word up in
    std::unordered_map<std::string_view, Abbreviation> abbreviations;
    std::unordered_set<std::string_view> abbreviationStarts;  // the first word of each
    std::size_t longestAbbreviation = 0;  // bytes
    // Every word of an abbreviation, or of a unit, that ends in a full stop: whether the full
    // stop may end a sentence (only the last word's may).
    std::unordered_map<std::string_view, bool> fullStops;
    std::unordered_map<std::string_view, Unit> units;
    std::size_t longestUnit = 0;
    std::unordered_map<std::string_view, Case> prepositions;
    std::unordered_map<std::string_view, OrdinalNoun> ordinalNouns;
    std::unordered_map<std::string_view, Case> decadeNouns;
    std::unordered_map<std::string_view, bool> acronymsSpelled;  // false: said as a word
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

}  // namespace reading
