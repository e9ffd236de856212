#pragma once

#include <string_view>

// The language data of the letter rules, as the text of its files in text/ (UTF-8), which the
// build compiles in (cmake/embed_table.cmake): text/letter_rules.txt is kLetterRules.
namespace text::tables {

extern const std::string_view kLetterRules;
// reading/numbers.txt, the one table of number words: its first ten rows are the digits' words.
extern const std::string_view kNumbers;

}  // namespace text::tables
