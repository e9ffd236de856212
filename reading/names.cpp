#include "reading/names.h"

#include <unicase.h>

#include <unordered_map>

#include "platform/table_rows.h"
#include "reading/lexicon.h"
#include "reading/tables.h"

namespace reading {
namespace {

using Names = std::unordered_map<char32_t, std::string_view>;

Names NamesOf(std::string_view table, std::string_view text) {
    Names names;
    for (const TableRow& row : TableRows(table, text, 2, 2)) names.emplace(CharacterOf(table, row, 0), row.fields[1]);
    return names;
}

const Names& Letters() {
    static const Names letters = NamesOf("letters", tables::kLetters);
    return letters;
}

const Names& Symbols() {
    static const Names symbols = NamesOf("symbols", tables::kSymbols);
    return symbols;
}

std::optional<std::string_view> Find(const Names& names, char32_t character) {
    const auto found = names.find(character);
    if (found == names.end()) return std::nullopt;
    return found->second;
}

}  // namespace

std::optional<std::string_view> LetterName(char32_t letter) {
    return Find(Letters(), static_cast<char32_t>(uc_tolower(letter)));
}

std::optional<std::string_view> SymbolName(char32_t symbol) { return Find(Symbols(), symbol); }

std::optional<std::string_view> CharacterName(char32_t character) {
    if (character >= U'0' && character <= U'9') return TheLexicon().belowTwenty[character - U'0'].cardinal;
    if (const auto letter = LetterName(character)) return letter;
    return SymbolName(character);
}

}  // namespace reading
