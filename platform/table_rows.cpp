#include "platform/table_rows.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/utf8.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

void ThrowTableFault(std::string_view table, int line, const std::string& problem) {
    throw std::logic_error("table \"" + std::string(table) + "\", line " + std::to_string(line) + ": " + problem);
}

std::vector<TableRow> TableRows(std::string_view table, std::string_view text, std::size_t fewest, std::size_t most) {
    std::vector<TableRow> rows;
    int line = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view content = Trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++line;
        if (content.empty() || content.front() == '#') continue;
        TableRow row{{}, line};
        for (std::string_view rest = content;;) {
            const std::size_t bar = rest.find('|');
            row.fields.push_back(Trimmed(rest.substr(0, bar)));
            if (row.fields.back().empty()) ThrowTableFault(table, line, "an empty field");
            if (bar == std::string_view::npos) break;
            rest.remove_prefix(bar + 1);
        }
        if (row.fields.size() < fewest || row.fields.size() > most) {
            ThrowTableFault(table, line,
                            std::to_string(row.fields.size()) + " fields, not " + std::to_string(fewest) +
                                (most > fewest ? " to " + std::to_string(most) : ""));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

char32_t CharacterOf(std::string_view table, const TableRow& row, std::size_t field) {
    const std::string_view text = row.fields.at(field);
    if (text.size() > 2 && text.compare(0, 2, "U+") == 0) {
        unsigned long code = 0;
        const auto [end, error] = std::from_chars(text.data() + 2, text.data() + text.size(), code, 16);
        if (error == std::errc() && end == text.data() + text.size() && code <= 0x10FFFF) return static_cast<char32_t>(code);
    } else {
        const std::optional<Utf8Character> decoded = WellFormedCharacter(text);
        if (decoded && decoded->length == text.size()) return decoded->character;
    }
    ThrowTableFault(table, row.line, "\"" + std::string(text) + "\" is not one character");
}

// A field read whole as a number of type Number, or a fault of the table saying what it is not.
template <typename Number>
Number NumberField(std::string_view table, const TableRow& row, std::size_t field, const char* kind) {
    const std::string_view text = row.fields.at(field);
    Number number{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size()) {
        ThrowTableFault(table, row.line, "\"" + std::string(text) + "\" is not " + kind);
    }
    return number;
}

unsigned long long NumberOf(std::string_view table, const TableRow& row, std::size_t field) {
    return NumberField<unsigned long long>(table, row, field, "a whole number");
}

double DecimalOf(std::string_view table, const TableRow& row, std::size_t field) {
    return NumberField<double>(table, row, field, "a number");
}

std::size_t KeywordOf(std::string_view table, const TableRow& row, std::size_t field,
                      std::initializer_list<std::string_view> words) {
    const std::string_view word = row.fields.at(field);
    const auto found = std::find(words.begin(), words.end(), word);
    if (found == words.end()) {
        ThrowTableFault(table, row.line, "\"" + std::string(word) + "\" is not a word this column takes");
    }
    return static_cast<std::size_t>(found - words.begin());
}

