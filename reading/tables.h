/*
 * Gives the reading stage link-time names for its language data, each a view of a whole table as
 * raw text that is still to be parsed. The extern matters: a const at namespace scope would
 * otherwise be private to each source file. A name used from here must have exactly one definition
 * in the program, or linking fails.
 */
#pragma once

#include <string_view>

// The language data of the reading stage, as the text of its files in reading/ (UTF-8), which
// the build compiles in (cmake/embed_table.cmake): reading/letters.txt is kLetters.
namespace reading::tables {

extern const std::string_view kAbbreviations;
extern const std::string_view kAcronyms;
extern const std::string_view kCardinalCases;
extern const std::string_view kCaseEndings;
extern const std::string_view kCollectiveNumbers;
extern const std::string_view kConjunctions;
extern const std::string_view kDecadeNouns;
extern const std::string_view kDomains;
extern const std::string_view kExceptions;
extern const std::string_view kFeminineTitles;
extern const std::string_view kGenitiveNouns;
extern const std::string_view kGenitiveVerbs;
extern const std::string_view kHalves;
extern const std::string_view kHourWords;
extern const std::string_view kLetters;
extern const std::string_view kMonths;
extern const std::string_view kNumbers;
extern const std::string_view kOrdinalNouns;
extern const std::string_view kPhoneWords;
extern const std::string_view kPluralAbbreviations;
extern const std::string_view kPrepositions;
extern const std::string_view kRareNouns;
extern const std::string_view kScales;
extern const std::string_view kScoreWords;
// An underscore in the file's name becomes a capital here: this is symbol_readings.txt, whose
// entries Reader::Fits tests by place.
extern const std::string_view kSymbolReadings;
extern const std::string_view kStreetWords;
extern const std::string_view kSymbols;
extern const std::string_view kTimeUnits;
extern const std::string_view kUnitCases;
extern const std::string_view kUnits;

}  // namespace reading::tables
