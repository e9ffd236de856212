#include "sd_mowa/spoken_forms.h"

#include <unicase.h>
#include <unictype.h>
#include <unistr.h>

#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "platform/codepage.h"
#include "platform/table_rows.h"
#include "reading/names.h"
#include "sd_mowa/tables.h"

namespace {

constexpr std::string_view kCapital = "duże";
// What a key's name says after it for the numeric keypad, under this key in key_names.txt.
constexpr std::string_view kKeypadPrefix = "kp-";
// The marks that shape the speech, kept after their names so that the pause and the melody stay.
constexpr std::u32string_view kShapingMarks = U".,?!:;()";

// The characters of `text`; a byte that is not UTF-8 is left out.
std::u32string Characters(std::string_view text) {
    std::u32string characters;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    for (std::size_t at = 0; at < text.size();) {
        ucs4_t character = 0;
        const int length = u8_mbtoucr(&character, bytes + at, text.size() - at);
        if (length > 0) characters += character;
        at += static_cast<std::size_t>(length > 0 ? length : 1);
    }
    return characters;
}

using Names = std::unordered_map<std::string_view, std::string_view>;

const Names& KeyNames() {
    static const Names names = [] {
        Names table;
        for (const TableRow& row : TableRows("key_names", sd_mowa::tables::kKeyNames, 2, 2)) {
            table.emplace(row.fields[0], row.fields[1]);
        }
        return table;
    }();
    return names;
}

std::optional<std::string_view> KeyName(std::string_view key) {
    const auto found = KeyNames().find(key);
    if (found == KeyNames().end()) return std::nullopt;
    return found->second;
}

const std::unordered_map<char32_t, Punctuation>& PunctuationLevels() {
    static const std::unordered_map<char32_t, Punctuation> levels = [] {
        std::unordered_map<char32_t, Punctuation> table;
        const char kTable[] = "punctuation_levels";
        for (const TableRow& row : TableRows(kTable, sd_mowa::tables::kPunctuationLevels, 2, 2)) {
            const std::string_view level = row.fields[1];
            if (level != "some" && level != "most" && level != "all") {
                throw std::logic_error("table \"punctuation_levels\", line " + std::to_string(row.line) + ": \"" +
                                       std::string(level) + "\" is not some, most or all");
            }
            table.emplace(CharacterOf(kTable, row, 0),
                          level == "some" ? Punctuation::kSome : level == "most" ? Punctuation::kMost : Punctuation::kAll);
        }
        return table;
    }();
    return levels;
}

bool IsCapital(char32_t character) { return uc_is_upper(character) && uc_tolower(character) != character; }

void Add(std::vector<SpokenText>& spoken, std::string_view text, bool raised = false) {
    if (text.empty()) return;
    if (!spoken.empty() && spoken.back().raised == raised) {
        spoken.back().text += ' ';
        spoken.back().text += text;
    } else {
        spoken.push_back({std::string(text), raised});
    }
}

// One character as CHAR says it; false when it has no name.
bool AddCharacter(std::vector<SpokenText>& spoken, char32_t character, CapitalLetters capitals) {
    const std::optional<std::string_view> name = reading::CharacterName(character);
    if (!name) return false;
    const bool capital = IsCapital(character);
    if (capital && capitals == CapitalLetters::kSpell) Add(spoken, kCapital);
    Add(spoken, *name, capital && capitals == CapitalLetters::kIcon);
    return true;
}

void AddKeyPart(std::vector<SpokenText>& spoken, std::string_view part, CapitalLetters capitals) {
    if (const std::optional<std::string_view> name = KeyName(part)) return Add(spoken, *name);
    if (part.size() > kKeypadPrefix.size() && part.substr(0, kKeypadPrefix.size()) == kKeypadPrefix) {
        AddKeyPart(spoken, part.substr(kKeypadPrefix.size()), capitals);
        return Add(spoken, *KeyName(kKeypadPrefix));
    }
    const std::u32string characters = Characters(ComposeUtf8(part));
    if (characters.size() == 1 && AddCharacter(spoken, characters[0], capitals)) return;
    Add(spoken, part);
}

// Whether the mode says `mark` by its name.
bool Spoken(char32_t mark, const SpeechSettings& settings) {
    const auto listed = [mark](const std::optional<std::string>& marks) {
        return marks && Characters(*marks).find(mark) != std::u32string::npos;
    };
    const auto level = PunctuationLevels().find(mark);
    const Punctuation tabled = level == PunctuationLevels().end() ? Punctuation::kAll : level->second;
    const bool some = settings.punctuationSome ? listed(settings.punctuationSome) : tabled == Punctuation::kSome;
    const bool most = settings.punctuationMost ? listed(settings.punctuationMost) : tabled == Punctuation::kMost;
    switch (settings.punctuation) {
        case Punctuation::kNone:
            return false;
        case Punctuation::kSome:
            return some;
        case Punctuation::kMost:
            return some || most;
        case Punctuation::kAll:
            return true;
    }
    return false;
}

}  // namespace

std::vector<SpokenText> CharacterSpoken(std::string_view character, CapitalLetters capitals) {
    std::vector<SpokenText> spoken;
    AddKeyPart(spoken, character, capitals);
    return spoken;
}

std::vector<SpokenText> KeySpoken(std::string_view key, CapitalLetters capitals) {
    std::vector<SpokenText> spoken;
    for (std::size_t at = 0; at <= key.size();) {
        const std::size_t underscore = std::min(key.find('_', at), key.size());
        if (underscore > at) AddKeyPart(spoken, key.substr(at, underscore - at), capitals);
        at = underscore + 1;
    }
    return spoken;
}

std::vector<SpokenText> Spelled(std::string_view text, CapitalLetters capitals) {
    std::vector<SpokenText> spoken;
    bool wordEnded = false;
    for (const char32_t character : Characters(ComposeUtf8(text))) {
        if (uc_is_space(character) || uc_is_cntrl(character)) {
            wordEnded = !spoken.empty();
            continue;
        }
        // The comma parts words: the front end pauses there.
        if (wordEnded) spoken.back().text += ',';
        wordEnded = false;
        if (!AddCharacter(spoken, character, capitals)) Add(spoken, UnicodeToUtf8(character));
    }
    return spoken;
}

std::string WithPunctuationNamed(std::string_view text, const SpeechSettings& settings) {
    if (settings.punctuation == Punctuation::kNone) return std::string(text);
    std::string named;
    named.reserve(text.size());
    for (const char32_t character : Characters(text)) {
        const std::optional<std::string_view> name = reading::SymbolName(character);
        if (!name || uc_is_space(character) || !Spoken(character, settings)) {
            named += UnicodeToUtf8(character);
            continue;
        }
        named += ' ';
        named += *name;
        named += kShapingMarks.find(character) != std::u32string_view::npos ? UnicodeToUtf8(character) : std::string(" ");
    }
    return named;
}
