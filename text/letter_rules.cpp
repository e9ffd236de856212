// The interpreter of text/letter_rules.txt: the table parsed once into the rows of each letter,
// and the first row whose conditions hold for the letter at i.
#include <array>
#include <string>
#include <vector>

#include "phones/phone_set.h"
#include "platform/table_rows.h"
#include "text/polish_letters.h"
#include "text/tables.h"
#include "text/transcription.h"

namespace transcription {

struct Condition {
    enum class Test { kLetters, kEdge, kVoiceless, kVoiced, kDevoices, kVoices, kVowelLetter, kPlosive, kFirst };
    Test test = Test::kFirst;
    int offset = 0;
    std::string letters;  // kLetters: any of these bytes
    bool negated = false;
};

}  // namespace transcription

namespace {

using transcription::Condition;
using transcription::Outcome;

constexpr std::string_view kTable = "letter_rules";

struct Row {
    std::vector<Condition> conditions;
    Outcome outcome;
};

using Rows = std::array<std::vector<Row>, 256>;  // by the letter's byte

std::vector<std::string_view> Split(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + separator.size());
    }
}

char LetterOf(std::string_view name, int line) {
    if (const std::optional<char> byte = polish::LetterByte(name)) return *byte;
    ThrowTableFault(kTable, line, "no letter \"" + std::string(name) + "\"");
}

Condition ConditionOf(std::string_view text, int line) {
    Condition condition;
    if (text.substr(0, 4) == "not ") {
        condition.negated = true;
        text.remove_prefix(4);
    }
    if (text == "first") return condition;
    const std::size_t space = text.find(' ');
    const std::string_view place = text.substr(0, space);
    if (space == std::string_view::npos || place.size() != 2 || (place[0] != '+' && place[0] != '-') ||
        place[1] < '1' || place[1] > '9') {
        ThrowTableFault(kTable, line, "no place +N or -N in \"" + std::string(text) + "\"");
    }
    condition.offset = (place[0] == '+' ? 1 : -1) * (place[1] - '0');
    const std::string_view test = text.substr(space + 1);
    constexpr std::pair<std::string_view, Condition::Test> kTests[] = {
        {"edge", Condition::Test::kEdge},           {"voiceless", Condition::Test::kVoiceless},
        {"voiced", Condition::Test::kVoiced},       {"devoices", Condition::Test::kDevoices},
        {"voices", Condition::Test::kVoices},       {"vowel letter", Condition::Test::kVowelLetter},
        {"plosive", Condition::Test::kPlosive},
    };
    for (const auto& [name, kind] : kTests) {
        if (test == name) {
            condition.test = kind;
            return condition;
        }
    }
    condition.test = Condition::Test::kLetters;
    for (const std::string_view letter : Split(test, "/")) condition.letters += LetterOf(letter, line);
    return condition;
}

// A phone of the voice, as the phone table spells it (its text lives as long as the program).
const char* PhoneOf(const std::string& symbol, int line) {
    const PhoneFacts& facts = FactsOf(CString(symbol.c_str()));
    if (*facts.symbol == '\0') ThrowTableFault(kTable, line, "no phone \"" + symbol + "\"");
    return facts.symbol;
}

Outcome OutcomeOf(std::string_view text, char letter, int line) {
    if (text == "kept") return transcription::Kept();
    if (text == "dropped") return transcription::Dropped();
    for (const auto& [word, voice] : {std::pair{std::string_view("voiced "), Voice::kVoiced},
                                      std::pair{std::string_view("voiceless "), Voice::kVoiceless}}) {
        if (text.substr(0, word.size()) != word) continue;
        const PhoneFacts& facts = FactsOf(CString(PhoneOf(std::string(text.substr(word.size())), line)));
        const char* partner = facts.voicing.partner;
        if (partner == nullptr || facts.voicing.voice == voice) {
            ThrowTableFault(kTable, line, "\"" + std::string(text) + "\": the phone has no such partner");
        }
        return transcription::Becomes(partner);
    }
    std::string symbol(text);
    if (!symbol.empty() && symbol[0] == '*') {
        const std::optional<char> vowel = polish::OralVowelOf(letter);
        if (!vowel) ThrowTableFault(kTable, line, "\"*\" in a row of no nasal vowel");
        symbol[0] = *vowel;
    }
    return transcription::Becomes(PhoneOf(symbol, line));
}

Rows Read() {
    Rows rows;
    for (const TableRow& row : TableRows(kTable, text::tables::kLetterRules, 3, 3)) {
        std::vector<Condition> conditions;
        if (row.fields[1] != "-") {
            for (const std::string_view condition : Split(row.fields[1], ", ")) {
                conditions.push_back(ConditionOf(condition, row.line));
            }
        }
        const std::vector<std::string_view> letters =
            row.fields[0] == "plain s" ? std::vector<std::string_view>{row.fields[0]} : Split(row.fields[0], " ");
        for (const std::string_view name : letters) {
            const char letter = LetterOf(name, row.line);
            rows[static_cast<unsigned char>(letter)].push_back({conditions, OutcomeOf(row.fields[2], letter, row.line)});
        }
    }
    return rows;
}

const Rows& TheRows() {
    static const Rows rows = Read();
    return rows;
}

}  // namespace

// Exact bytes, no case folding: a capital that lowercasing left alone has no rows.
Outcome CSentence::LetterOutcome(int i) const {
    for (const Row& row : TheRows()[static_cast<unsigned char>(m_text[i])]) {
        bool holds = true;
        for (const Condition& condition : row.conditions) holds = holds && Holds(condition, i);
        if (holds) return row.outcome;
    }
    return transcription::Kept();
}

bool CSentence::Holds(const Condition& condition, int i) const {
    const int at = i + condition.offset;
    bool holds = false;
    switch (condition.test) {
        case Condition::Test::kLetters:
            for (const char letter : condition.letters) holds = holds || IsCharAt(at, letter) == 1;
            break;
        case Condition::Test::kEdge:
            holds = IsWordEdgeAt(at);
            break;
        case Condition::Test::kVoiceless:
            holds = IsVoicelessAt(at) == 1;
            break;
        case Condition::Test::kVoiced:
            holds = IsVoicedAt(at) == 1;
            break;
        case Condition::Test::kDevoices:
            holds = DevoicingContextAt(at);
            break;
        case Condition::Test::kVoices:
            holds = VoicingContextAt(at, i);
            break;
        case Condition::Test::kVowelLetter:
            holds = IsVowelLetterAt(at) == 1;
            break;
        case Condition::Test::kPlosive:
            holds = IsPlosiveAt(at) == 1;
            break;
        case Condition::Test::kFirst:
            holds = i == 0;
            break;
    }
    return holds != condition.negated;
}
