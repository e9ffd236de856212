#pragma once

#include <string_view>

// The language data of the reading stage, as the text of its files in reading/ (UTF-8), which
// the build compiles in (cmake/embed_table.cmake): reading/letters.txt is kLetters.
namespace reading::tables {

extern const std::string_view kLetters;
extern const std::string_view kNumbers;
extern const std::string_view kSymbols;

}  // namespace reading::tables
