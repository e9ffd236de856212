#pragma once

#include <optional>
#include <string_view>

// The Polish names of single characters, in UTF-8 (reading/letters.txt, symbols.txt and the
// digits of numbers.txt): what a spelled word, an acronym or a lone letter is read as, and what
// the speech service says for a character typed alone.
namespace reading {

// A letter of either case: "be" for b and B, "a z ogonkiem" for ą, "fał" for v. Nothing for a
// character that is not one of the Polish alphabet's letters or q, v, x.
std::optional<std::string_view> LetterName(char32_t letter);

// A mark or symbol, the space included: "kropka", "małpa", "spacja". Nothing for one without
// a name.
std::optional<std::string_view> SymbolName(char32_t symbol);

// Any of the above, and a digit by its word ("siedem").
std::optional<std::string_view> CharacterName(char32_t character);

}  // namespace reading
