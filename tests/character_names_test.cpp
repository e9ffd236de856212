#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/table_rows.h"
#include "reading/names.h"

namespace {

using reading::CharacterName;
using reading::LetterName;
using reading::SymbolName;

TEST(CharacterNames, EveryLetterOfThePolishAlphabetHasItsNameInEitherCase) {
    const struct {
        char32_t small;
        char32_t capital;
        const char* name;
    } letters[] = {
        {U'a', U'A', "a"},       {U'ą', U'Ą', "a z ogonkiem"}, {U'b', U'B', "be"},  {U'c', U'C', "ce"},
        {U'ć', U'Ć', "cie"},     {U'd', U'D', "de"},           {U'e', U'E', "e"},   {U'ę', U'Ę', "e z ogonkiem"},
        {U'f', U'F', "ef"},      {U'g', U'G', "gie"},          {U'h', U'H', "ha"},  {U'i', U'I', "i"},
        {U'j', U'J', "jot"},     {U'k', U'K', "ka"},           {U'l', U'L', "el"},  {U'ł', U'Ł', "eł"},
        {U'm', U'M', "em"},      {U'n', U'N', "en"},           {U'ń', U'Ń', "eń"},  {U'o', U'O', "o"},
        {U'ó', U'Ó', "o z kreską"}, {U'p', U'P', "pe"},        {U'q', U'Q', "ku"},  {U'r', U'R', "er"},
        {U's', U'S', "es"},      {U'ś', U'Ś', "eś"},           {U't', U'T', "te"},  {U'u', U'U', "u"},
        {U'v', U'V', "fał"},     {U'w', U'W', "wu"},           {U'x', U'X', "iks"}, {U'y', U'Y', "igrek"},
        {U'z', U'Z', "zet"},     {U'ź', U'Ź', "ziet"},         {U'ż', U'Ż', "żet"},
    };
    for (const auto& letter : letters) {
        EXPECT_EQ(LetterName(letter.small), letter.name) << "U+" << std::hex << letter.small;
        EXPECT_EQ(LetterName(letter.capital), letter.name) << "U+" << std::hex << letter.capital;
        EXPECT_EQ(CharacterName(letter.capital), letter.name) << "U+" << std::hex << letter.capital;
    }
    for (const char32_t other : {U'é', U'ß', U'ж', U'1', U'.', U' '}) EXPECT_EQ(LetterName(other), std::nullopt);
}

TEST(CharacterNames, MarksSymbolsAndDigitsHaveTheirNames) {
    const struct {
        char32_t character;
        const char* name;
    } cases[] = {
        {U' ', "spacja"}, {U'.', "kropka"}, {U',', "przecinek"}, {U'?', "znak zapytania"},
        {U'|', "kreska pionowa"}, {U'#', "krzyżyk"}, {U'@', "małpa"}, {U'€', "euro"}, {U'−', "minus"},
        {U'\\', "ukośnik wsteczny"}, {U'„', "cudzysłów otwierający"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SymbolName(c.character), c.name) << "U+" << std::hex << c.character;
        EXPECT_EQ(CharacterName(c.character), c.name) << "U+" << std::hex << c.character;
    }
    EXPECT_EQ(SymbolName(U'a'), std::nullopt);
    EXPECT_EQ(SymbolName(U'7'), std::nullopt);
    EXPECT_EQ(CharacterName(U'0'), "zero");
    EXPECT_EQ(CharacterName(U'5'), "pięć");
    EXPECT_EQ(CharacterName(U'9'), "dziewięć");
    EXPECT_EQ(CharacterName(U'\u2603'), std::nullopt);
}

TEST(TableRows, ReadsFieldsAndNamesTheLineOfAFault) {
    const std::string text =
        "# a comment | with bars\n"
        "\n"
        "a | be  |  ce\r\n"
        "  U+007C | kreska\n";
    const std::vector<TableRow> rows = TableRows("fixture", text, 2, 3);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].fields, (std::vector<std::string_view>{"a", "be", "ce"}));
    EXPECT_EQ(rows[0].line, 3);
    EXPECT_EQ(CharacterOf("fixture", rows[1], 0), U'|');

    const struct {
        std::string text;
        std::string message;
    } faults[] = {
        {"a | b\nc\n", "table \"fixture\", line 2: 1 fields, not 2 to 3"},
        {"a | | b\n", "table \"fixture\", line 1: an empty field"},
        {"a | b | c | d\n", "table \"fixture\", line 1: 4 fields, not 2 to 3"},
    };
    for (const auto& fault : faults) {
        try {
            TableRows("fixture", fault.text, 2, 3);
            ADD_FAILURE() << "no fault in " << fault.text;
        } catch (const std::logic_error& error) {
            EXPECT_EQ(error.what(), fault.message);
        }
    }
    const TableRow twoCharacters{{"ab"}, 7};
    EXPECT_THROW(CharacterOf("fixture", twoCharacters, 0), std::logic_error);
    const TableRow notHex{{"U+12G"}, 7};
    EXPECT_THROW(CharacterOf("fixture", notHex, 0), std::logic_error);
    const TableRow notANumber{{"12a"}, 7};
    EXPECT_THROW(NumberOf("fixture", notANumber, 0), std::logic_error);
}

}  // namespace
