#include "front/spoken_forms.h"

#include <unicase.h>
#include <unictype.h>
#include <unistr.h>

#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "front/tables.h"
#include "platform/codepage.h"
#include "platform/table_rows.h"
#include "platform/utf8.h"
#include "reading/names.h"

namespace {

constexpr std::string_view kCapital = "duże";
// What a key's name says after it for the numeric keypad, under this key in key_names.txt.
constexpr std::string_view kKeypadPrefix = "kp-";
// A run of one mark at least this long is named once, with its count and this word after it.
constexpr std::size_t kCountedRun = 4;
constexpr std::string_view kTimes = "razy";
// The marks that shape the speech, kept after their names so that the pause and the melody stay.
constexpr std::u32string_view kShapingMarks = U".,?!:;()";

using Names = std::unordered_map<std::string_view, std::string_view>;

// A table of two columns, a name for each of its first.
Names NamesOf(std::string_view table, std::string_view text) {
    Names names;
    for (const TableRow& row : TableRows(table, text, 2, 2)) names.emplace(row.fields[0], row.fields[1]);
    return names;
}

const Names& KeyNames() {
    static const Names names = NamesOf("key_names", front::tables::kKeyNames);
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
        for (const TableRow& row : TableRows(kTable, front::tables::kPunctuationLevels, 2, 2)) {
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

bool IsCasedCapital(char32_t character) { return uc_is_upper(character) && uc_tolower(character) != character; }

void Add(std::vector<SpokenText>& spoken, std::string_view text, bool raised = false) {
    if (text.empty()) return;
    if (!spoken.empty() && spoken.back().raised == raised) {
        spoken.back().text += ' ';
        spoken.back().text += text;
    } else {
        spoken.push_back({std::string(text), raised});
    }
}

const Names& CharacterKinds() {
    static const Names kinds = NamesOf("character_kinds", front::tables::kCharacterKinds);
    return kinds;
}

// The kind of character of character_kinds.txt that `character` is.
std::string_view KindOf(char32_t character) {
    const auto kind = [](std::string_view name) { return CharacterKinds().at(name); };
    if (const uc_script_t* script = uc_script(character)) {
        if (const auto row = CharacterKinds().find(script->name); row != CharacterKinds().end()) return row->second;
    }
    if (character >= 0x80 && uc_is_property_emoji(character)) return kind("emoji");
    if (uc_is_general_category(character, UC_FORMAT)) return kind("format");
    if (uc_is_general_category(character, UC_SPACE_SEPARATOR)) return kind("space");
    if (uc_is_general_category(character, UC_CONTROL)) return kind("control");
    if (uc_is_general_category(character, UC_SYMBOL)) return kind("symbol");
    if (uc_is_general_category(character, UC_PUNCTUATION)) return kind("punctuation");
    if (uc_is_general_category(character, UC_LETTER)) return kind("letter");
    return kind("other");
}

// A character without a name: its kind and its code, digit by digit ("emoji o kodzie jeden ef
// sześć zero zero"), so that a user moving by character always hears what is there.
std::string DescriptionOf(char32_t character) {
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    std::string code;
    for (int shift = character > 0xFFFF ? 16 : 12; shift >= 0; shift -= 4) {
        const char digit = kHexDigits[(character >> shift) & 0xF];
        code += ' ';
        code += *reading::CharacterName(static_cast<unsigned char>(digit));
    }
    return std::string(KindOf(character)) + " o kodzie" + code;
}

bool IsLatin(char32_t character) {
    const uc_script_t* script = uc_script(character);
    return script && std::string_view(script->name) == "Latin";
}

// One character as CHAR says it: its name; a Latin letter without one as it is, which the
// front end reads as its base letter (é as e, ß as ss); any other what it is and its code.
void AddCharacter(std::vector<SpokenText>& spoken, char32_t character, CapitalLetters capitals) {
    const std::optional<std::string_view> name = reading::CharacterName(character);
    if (!name) return Add(spoken, IsLatin(character) ? UnicodeToUtf8(character) : DescriptionOf(character));
    const bool capital = IsCasedCapital(character);
    if (capital && capitals == CapitalLetters::kSpell) Add(spoken, kCapital);
    Add(spoken, *name, capital && capitals == CapitalLetters::kIcon);
}

// A key of the numeric keypad says so once after its name, however many times its prefix is
// repeated.
void AddKeyPart(std::vector<SpokenText>& spoken, std::string_view part, CapitalLetters capitals) {
    bool keypad = false;
    while (part.size() > kKeypadPrefix.size() && part.substr(0, kKeypadPrefix.size()) == kKeypadPrefix) {
        part.remove_prefix(kKeypadPrefix.size());
        keypad = true;
    }
    const std::u32string characters = Utf8ToCharacters(ComposeUtf8(part));
    if (const std::optional<std::string_view> name = KeyName(part)) {
        Add(spoken, *name);
    } else if (characters.size() == 1) {
        AddCharacter(spoken, characters[0], capitals);
    } else {
        Add(spoken, part);
    }
    if (keypad) Add(spoken, *KeyName(kKeypadPrefix));
}

// Whether the mode says `mark` by its name.
bool Spoken(char32_t mark, const PunctuationChoice& settings) {
    const auto listed = [mark](const std::optional<std::string>& marks) {
        return marks && Utf8ToCharacters(*marks).find(mark) != std::u32string::npos;
    };
    const auto level = PunctuationLevels().find(mark);
    const Punctuation tabled = level == PunctuationLevels().end() ? Punctuation::kAll : level->second;
    const bool some = settings.some ? listed(settings.some) : tabled == Punctuation::kSome;
    const bool most = settings.most ? listed(settings.most) : tabled == Punctuation::kMost;
    switch (settings.level) {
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
    const std::string composed = ComposeUtf8(text);
    for (const char32_t character : Utf8Characters(composed)) {
        if (uc_is_space(character) || uc_is_cntrl(character)) {
            wordEnded = !spoken.empty();
            continue;
        }
        // The comma parts words: the front end pauses there.
        if (wordEnded) spoken.back().text += ',';
        wordEnded = false;
        AddCharacter(spoken, character, capitals);
    }
    return spoken;
}

std::string WithPunctuationNamed(std::string_view text, const PunctuationChoice& settings) {
    if (settings.level == Punctuation::kNone) return std::string(text);
    std::string named;
    named.reserve(text.size());
    const std::u32string characters = Utf8ToCharacters(text);
    for (std::size_t at = 0; at < characters.size();) {
        const char32_t character = characters[at];
        std::size_t run = 1;
        while (at + run < characters.size() && characters[at + run] == character) ++run;
        const std::optional<std::string_view> name = reading::SymbolName(character);
        // Spaces and invisible characters are never named in running text.
        const bool invisible = uc_is_space(character) || uc_is_general_category(character, UC_FORMAT);
        if (!name || invisible || !Spoken(character, settings)) {
            named += UnicodeToUtf8(character);
            ++at;
            continue;
        }
        // A long run (the dots of a table of contents) is named once with its count.
        const std::size_t said = run >= kCountedRun ? run : 1;
        named += ' ';
        named += *name;
        if (said > 1) named += ' ' + std::to_string(said) + ' ' + std::string(kTimes);
        named += kShapingMarks.find(character) != std::u32string_view::npos ? UnicodeToUtf8(character) : std::string(" ");
        at += said;
    }
    return named;
}
