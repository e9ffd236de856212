#include "reading/lexicon.h"

#include <unicase.h>
#include <unistr.h>

#include <algorithm>

#include "platform/codepage.h"
#include "platform/table_rows.h"
#include "reading/tables.h"
#include "reading/tokens.h"

namespace reading {
namespace {

Case CaseOf(std::string_view table, const TableRow& row, std::size_t field) {
    return static_cast<Case>(
        KeywordOf(table, row, field, {"nominative", "genitive", "locative", "instrumental", "accusative", "dative", "vocative"}));
}

// The text's letters up to the first other character: "m" of "m.in.", "e" of "e-mail".
std::string_view FirstWord(std::string_view text) {
    const std::vector<Token> tokens = Tokens(text);
    return text.substr(0, tokens.empty() ? 0 : tokens.front().end);
}

std::string_view Given(std::string_view field) { return field == "-" ? std::string_view() : field; }

void ReadNumbers(Lexicon& lexicon) {
    for (const TableRow& row : TableRows("numbers", tables::kNumbers, 6, 6)) {
        const unsigned long long value = NumberOf("numbers", row, 0);
        const NumberWord word{row.fields[1], Given(row.fields[2]), Given(row.fields[3]), row.fields[4],
                              Given(row.fields[5]), {}, {}, {}};
        if (value < 20) {
            lexicon.belowTwenty[value] = word;
        } else if (value < 100 && value % 10 == 0) {
            lexicon.tens[value / 10] = word;
        } else if (value < 1000 && value % 100 == 0) {
            lexicon.hundreds[value / 100] = word;
        } else {
            ThrowTableFault("numbers", row.line, std::to_string(value) + " is made of other numbers");
        }
    }
    for (const TableRow& row : TableRows("scales", tables::kScales, 12, 12)) {
        Scale scale{NumberOf("scales", row, 0), row.fields[1], row.fields[2], row.fields[3], row.fields[4], {}, {}};
        constexpr Case kSingular[] = {Case::kGenitive, Case::kDative, Case::kInstrumental, Case::kLocative};
        constexpr Case kPlural[] = {Case::kDative, Case::kInstrumental, Case::kLocative};
        for (std::size_t i = 0; i < 4; ++i) scale.singular[static_cast<std::size_t>(kSingular[i])] = row.fields[5 + i];
        for (std::size_t i = 0; i < 3; ++i) scale.plural[static_cast<std::size_t>(kPlural[i])] = row.fields[9 + i];
        scale.plural[static_cast<std::size_t>(Case::kGenitive)] = scale.many;
        lexicon.scales.push_back(scale);
    }
    constexpr std::string_view kCollectiveTable = "collective_numbers";
    for (const TableRow& row : TableRows(kCollectiveTable, tables::kCollectiveNumbers, 6, 6)) {
        const unsigned long long value = NumberOf(kCollectiveTable, row, 0);
        if (value < 2 || value > 20) ThrowTableFault(kCollectiveTable, row.line, "no collective " + std::to_string(value));
        CaseForms& forms = (value < 20 ? lexicon.belowTwenty[value] : lexicon.tens[2]).collective;
        constexpr Case kColumns[] = {Case::kNominative, Case::kGenitive, Case::kDative, Case::kInstrumental, Case::kLocative};
        for (std::size_t i = 0; i < std::size(kColumns); ++i) forms[static_cast<std::size_t>(kColumns[i])] = row.fields[1 + i];
    }
    constexpr std::string_view kHalves = "halves";
    std::array<bool, 3> halvesGiven{};
    for (const TableRow& row : TableRows(kHalves, tables::kHalves, 3, 3)) {
        const std::size_t whole = KeywordOf(kHalves, row, 0, {"0", "1", "more"});
        lexicon.halves[whole] = {row.fields[1], row.fields[2]};
        halvesGiven[whole] = true;
    }
    if (halvesGiven != std::array<bool, 3>{true, true, true}) {
        throw std::logic_error("table \"halves\": 0, 1 and more each need a row");
    }
    constexpr std::string_view kCasesTable = "cardinal_cases";
    constexpr Case kColumns[] = {Case::kGenitive, Case::kDative, Case::kAccusative, Case::kInstrumental, Case::kLocative};
    for (const TableRow& row : TableRows(kCasesTable, tables::kCardinalCases, 7, 7)) {
        const unsigned long long value = NumberOf(kCasesTable, row, 0);
        NumberWord* word = value < 20 ? &lexicon.belowTwenty[value]
                           : value < 100 && value % 10 == 0 ? &lexicon.tens[value / 10]
                           : value < 1000 && value % 100 == 0 ? &lexicon.hundreds[value / 100]
                                                               : nullptr;
        if (!word || word->cardinal.empty()) ThrowTableFault(kCasesTable, row.line, "no number " + std::to_string(value) + " in numbers");
        CaseForms& forms = row.fields[1] == "-" ? word->cases
                                                : word->gendered[KeywordOf(kCasesTable, row, 1, {"masculine", "feminine", "neuter"})];
        for (std::size_t i = 0; i < std::size(kColumns); ++i) forms[static_cast<std::size_t>(kColumns[i])] = Given(row.fields[2 + i]);
    }
}

void ReadMonths(Lexicon& lexicon) {
    for (const TableRow& row : TableRows("months", tables::kMonths, 3, 3)) {
        const unsigned long long number = NumberOf("months", row, 0);
        if (number < 1 || number > 12) ThrowTableFault("months", row.line, "no month " + std::to_string(number));
        lexicon.monthGenitives[number] = row.fields[2];
        lexicon.genitiveMonths.insert(row.fields[2]);
        lexicon.monthNames.insert(row.fields[1]);
    }
}

void ReadAbbreviations(Lexicon& lexicon) {
    constexpr std::string_view kTable = "abbreviations";
    for (const TableRow& row : TableRows(kTable, tables::kAbbreviations, 4, 8)) {
        Abbreviation abbreviation;
        abbreviation.endsBeforeCapital = KeywordOf(kTable, row, 1, {"never", "before a capital"}) == 1;
        abbreviation.where = static_cast<Abbreviation::Where>(
            KeywordOf(kTable, row, 2, {"anywhere", "after a number", "not at the end", "before a name"}));
        for (std::size_t field = 3; field < row.fields.size(); ++field) abbreviation.forms[field - 3] = row.fields[field];
        lexicon.abbreviations.emplace(row.fields[0], abbreviation);
        lexicon.abbreviationStarts.insert(FirstWord(row.fields[0]));
        lexicon.longestAbbreviation = std::max(lexicon.longestAbbreviation, row.fields[0].size());
        for (std::string_view words = row.fields[0]; !words.empty();) {
            const std::size_t space = words.find(' ');
            const std::string_view word = words.substr(0, space);
            words = space == std::string_view::npos ? std::string_view() : words.substr(space + 1);
            if (word.back() != '.') continue;
            const bool ends = words.empty() && abbreviation.endsBeforeCapital;
            auto [stop, added] = lexicon.fullStops.emplace(word, ends);
            if (!added) stop->second = stop->second || ends;
        }
    }
}

// A table of other forms of abbreviations, in the columns of abbreviations.txt.
void ReadOtherForms(std::string_view table, std::string_view text, std::unordered_map<std::string_view, CaseForms>& into) {
    for (const TableRow& row : TableRows(table, text, 6, 6)) {
        CaseForms forms{};
        for (std::size_t field = 1; field < row.fields.size(); ++field) forms[field - 1] = row.fields[field];
        into.emplace(row.fields[0], forms);
    }
}

void ReadUnits(Lexicon& lexicon) {
    constexpr std::string_view kTable = "units";
    struct Hundredths {
        Unit* unit;
        std::string_view name;
        int line;
    };
    std::vector<Hundredths> hundredths;
    for (const TableRow& row : TableRows(kTable, tables::kUnits, 7, 7)) {
        Unit unit{row.fields[0],
                  static_cast<Gender>(KeywordOf(kTable, row, 1, {"m", "f", "n"})),
                  row.fields[2],
                  row.fields[3],
                  row.fields[4],
                  row.fields[5],
                  nullptr,
                  false};
        for (const Scale& scale : lexicon.scales) unit.scale = unit.scale || scale.one == unit.one;
        Unit& kept = lexicon.units.emplace(row.fields[0], unit).first->second;
        if (row.fields[6] != "-") hundredths.push_back({&kept, row.fields[6], row.line});
        lexicon.longestUnit = std::max(lexicon.longestUnit, row.fields[0].size());
        if (row.fields[0].back() == '.') lexicon.fullStops.emplace(row.fields[0], true);  // "5 tys. Potem"
    }
    constexpr std::string_view kEndings = "case_endings";
    for (const TableRow& row : TableRows(kEndings, tables::kCaseEndings, 6, 6)) {
        CaseEnding ending{KeywordOf(kEndings, row, 0, {"singular", "plural"}) == 1 ? lexicon::Number::kPlural
                                                                                 : lexicon::Number::kSingular,
                          Given(row.fields[1]), {}};
        constexpr Case kColumns[] = {Case::kDative, Case::kAccusative, Case::kInstrumental, Case::kLocative};
        for (std::size_t i = 0; i < std::size(kColumns); ++i) {
            ending.endings[static_cast<std::size_t>(kColumns[i])] = Given(row.fields[2 + i]);
        }
        lexicon.caseEndings.push_back(ending);
    }
    for (const auto& [unit, name, line] : hundredths) {
        const auto found = lexicon.units.find(name);
        if (found == lexicon.units.end()) {
            ThrowTableFault(kTable, line, "the hundredths \"" + std::string(name) + "\" are no unit");
        }
        unit->hundredths = &found->second;
    }
}

void ReadWords(Lexicon& lexicon) {
    constexpr std::string_view kPrepositionTable = "prepositions";
    for (const TableRow& row : TableRows(kPrepositionTable, tables::kPrepositions, 4, 4)) {
        Preposition preposition;
        preposition.beforeYears = row.fields[3].find("year") != std::string_view::npos;
        preposition.beforeHours = row.fields[3].find("hour") != std::string_view::npos;
        if (row.fields[1] != "-") preposition.alone = CaseOf(kPrepositionTable, row, 1);
        for (std::string_view cases = row.fields[2]; !cases.empty();) {
            const std::size_t space = cases.find(' ');
            const TableRow one{{cases.substr(0, space)}, row.line};
            preposition.counted.push_back(CaseOf(kPrepositionTable, one, 0));
            cases = space == std::string_view::npos ? std::string_view() : cases.substr(space + 1);
        }
        lexicon.prepositions.emplace(row.fields[0], preposition);
    }
    for (const TableRow& row : TableRows("ordinal_nouns", tables::kOrdinalNouns, 2, 2)) {
        OrdinalNoun noun;
        noun.byPreposition = row.fields[1] == "by preposition";
        if (!noun.byPreposition) noun.nounCase = CaseOf("ordinal_nouns", row, 1);
        lexicon.ordinalNouns.emplace(row.fields[0], noun);
    }
    for (const TableRow& row : TableRows("decade_nouns", tables::kDecadeNouns, 2, 2)) {
        lexicon.decadeNouns.emplace(row.fields[0], CaseOf("decade_nouns", row, 1));
    }
    for (const TableRow& row : TableRows("rare_nouns", tables::kRareNouns, 3, 3)) {
        const std::size_t gender = KeywordOf("rare_nouns", row, 1, {"any", "m1", "m2", "m3", "f", "n"});
        lexicon.rareNouns.emplace(row.fields[0], gender == 0 ? std::nullopt
                                                             : std::optional<lexicon::TagGender>(static_cast<lexicon::TagGender>(gender - 1)));
    }
    for (const TableRow& row : TableRows("score_words", tables::kScoreWords, 1, 1)) lexicon.scoreWords.insert(row.fields[0]);
    for (const TableRow& row : TableRows("hour_words", tables::kHourWords, 1, 1)) lexicon.hourWords.insert(row.fields[0]);
    constexpr std::string_view kStreetTable = "street_words";
    for (const TableRow& row : TableRows(kStreetTable, tables::kStreetWords, 3, 3)) {
        if (KeywordOf(kStreetTable, row, 0, {"street", "flat"}) == 0) {
            lexicon.streetWords.insert(row.fields[1]);
        } else {
            lexicon.flatWords.emplace(row.fields[1], row.fields[2]);
        }
    }
    for (const TableRow& row : TableRows("genitive_nouns", tables::kGenitiveNouns, 1, 1)) {
        lexicon.genitiveNouns.insert(row.fields[0]);
    }
    for (const TableRow& row : TableRows("conjunctions", tables::kConjunctions, 1, 1)) lexicon.conjunctions.insert(row.fields[0]);
    for (const TableRow& row : TableRows("genitive_verbs", tables::kGenitiveVerbs, 1, 1)) {
        lexicon.genitiveVerbs.insert(row.fields[0]);
    }
    for (const TableRow& row : TableRows("time_units", tables::kTimeUnits, 1, 1)) lexicon.timeUnits.insert(row.fields[0]);
    for (const TableRow& row : TableRows("unit_cases", tables::kUnitCases, 3, 3)) {
        lexicon.unitCases.emplace(row.fields[0], std::pair(CaseOf("unit_cases", row, 1), CaseOf("unit_cases", row, 2)));
    }
    for (const TableRow& row : TableRows("acronyms", tables::kAcronyms, 2, 2)) {
        const bool spelled = KeywordOf("acronyms", row, 1, {"word", "spelled"}) == 1;
        lexicon.acronymsSpelled.emplace(row.fields[0], spelled);
        if (spelled) lexicon.spelledInLowerCase.push_back(Lowered(row.fields[0]));
    }
    std::sort(lexicon.spelledInLowerCase.begin(), lexicon.spelledInLowerCase.end());
    for (const TableRow& row : TableRows("exceptions", tables::kExceptions, 2, 2)) {
        lexicon.exceptions.emplace(Lowered(row.fields[0]), row.fields[1]);
        lexicon.exceptionStarts.insert(Lowered(FirstWord(row.fields[0])));
        lexicon.longestException = std::max(lexicon.longestException, row.fields[0].size());
    }
    for (const TableRow& row : TableRows("domains", tables::kDomains, 2, 2)) {
        lexicon.domains.emplace(row.fields[0], row.fields[1] == "spelled" ? std::string_view() : row.fields[1]);
    }
    for (const TableRow& row : TableRows("phone_words", tables::kPhoneWords, 1, 1)) {
        lexicon.phoneWords.insert(row.fields[0]);
    }
    constexpr std::string_view kSymbolTable = "symbol_readings";
    for (const TableRow& row : TableRows(kSymbolTable, tables::kSymbolReadings, 3, 3)) {
        lexicon.symbolReadings.push_back(
            {CharacterOf(kSymbolTable, row, 0),
             static_cast<SymbolReading::Where>(KeywordOf(
                 kSymbolTable, row, 1,
                 {"anywhere", "alone", "between numbers", "spaced between numbers", "before a number", "in a range"})),
             row.fields[2]});
    }
}

Lexicon Read() {
    Lexicon lexicon;
    ReadNumbers(lexicon);
    ReadMonths(lexicon);
    ReadAbbreviations(lexicon);
    ReadOtherForms("feminine_titles", tables::kFeminineTitles, lexicon.feminineTitles);
    ReadOtherForms("plural_abbreviations", tables::kPluralAbbreviations, lexicon.pluralAbbreviations);
    ReadUnits(lexicon);
    ReadWords(lexicon);
    return lexicon;
}

}  // namespace

std::string_view Abbreviation::Form(Case grammaticalCase) const {
    const std::string_view form = forms[static_cast<std::size_t>(grammaticalCase)];
    return form.empty() ? forms[0] : form;
}

const Lexicon& TheLexicon() {
    static const Lexicon lexicon = Read();
    return lexicon;
}

std::string Lowered(std::string_view utf8) {
    std::string lowered;
    lowered.reserve(utf8.size());
    for (const char32_t character : Utf8Characters(utf8)) {
        if (character < 0x80) {
            lowered += static_cast<char>(character >= U'A' && character <= U'Z' ? character + (U'a' - U'A') : character);
        } else {
            lowered += UnicodeToUtf8(uc_tolower(character));
        }
    }
    return lowered;
}


bool IsLowerCaseWord(std::string_view word) {
    const Utf8Characters characters(word);
    return std::none_of(characters.begin(), characters.end(), IsCapital);
}

}  // namespace reading
