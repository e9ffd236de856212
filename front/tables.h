#pragma once

#include <string_view>

// The spoken forms' data (the names of keys, the punctuation levels, the kinds of characters
// without a name), as the text of their files in front/ (UTF-8), which the build compiles in
// (cmake/embed_table.cmake): front/key_names.txt is kKeyNames.
namespace front::tables {

extern const std::string_view kCharacterKinds;
extern const std::string_view kKeyNames;
extern const std::string_view kPunctuationLevels;

}  // namespace front::tables
