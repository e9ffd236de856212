#pragma once

#include <string_view>

// The module's own data, as the text of its files in sd_mowa/ (UTF-8), which the build compiles
// in (cmake/embed_table.cmake): sd_mowa/key_names.txt is kKeyNames.
namespace sd_mowa::tables {

extern const std::string_view kCharacterKinds;
extern const std::string_view kKeyNames;
extern const std::string_view kPunctuationLevels;

}  // namespace sd_mowa::tables
