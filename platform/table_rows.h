#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>


// One entry of a table: its fields, and its line for messages.
struct TableRow {
    std::vector<std::string_view> fields;
    int line = 0;
};

// The entries of a table of language data: one a line, its fields parted by "|" and trimmed of
// blanks; empty lines and lines that begin with "#" are left out. The fields view `text`.
// An entry with fewer than `fewest` or more than `most` fields, or an empty field, is a fault
// of the table: std::logic_error names the table and the line.
std::vector<TableRow> TableRows(std::string_view table, std::string_view text, std::size_t fewest, std::size_t most);

// Throws std::logic_error for a fault of the table at `line`: table "NAME", line N: PROBLEM.
[[noreturn]] void ThrowTableFault(std::string_view table, int line, const std::string& problem);

// A field that names one character: the character in UTF-8, or "U+" and its code in hex.
// Anything else throws std::logic_error naming the table and the line.
char32_t CharacterOf(std::string_view table, const TableRow& row, std::size_t field);

// A field that is a whole number; throws std::logic_error as above.
unsigned long long NumberOf(std::string_view table, const TableRow& row, std::size_t field);

// A field that is a decimal number ("1.30", "-6.5"); throws std::logic_error as above.
double DecimalOf(std::string_view table, const TableRow& row, std::size_t field);

// The position of a field's word among `words`; any other word throws std::logic_error as above.
std::size_t KeywordOf(std::string_view table, const TableRow& row, std::size_t field,
                      std::initializer_list<std::string_view> words);

