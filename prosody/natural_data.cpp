#include "prosody/natural_data.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

#include "phones/phone_set.h"
#include "platform/table_rows.h"
#include "prosody/tables.h"

namespace prosody {
namespace {


const std::map<std::string, PhoneDuration, std::less<>>& Durations() {
    static const auto durations = [] {
        std::map<std::string, PhoneDuration, std::less<>> rows;
        for (const TableRow& row : TableRows("phone_durations", tables::kPhoneDurations, 3, 3)) {
            rows[std::string(row.fields[0])] = {DecimalOf("phone_durations", row, 1),
                                                DecimalOf("phone_durations", row, 2)};
        }
        return rows;
    }();
    return durations;
}

const std::map<std::string, double, std::less<>>& Parameters() {
    static const auto parameters = [] {
        std::map<std::string, double, std::less<>> rows;
        for (const TableRow& row : TableRows("prosody_parameters", tables::kProsodyParameters, 3, 3)) {
            rows[std::string(row.fields[0])] = DecimalOf("prosody_parameters", row, 1);
        }
        return rows;
    }();
    return parameters;
}

using WordSet = std::set<std::string, std::less<>>;

// The words of a table of one column, parsed the first time the table is asked for.
const WordSet& WordsOf(std::string_view table, std::string_view text) {
    static std::map<const char*, WordSet> parsed;
    auto found = parsed.find(text.data());
    if (found == parsed.end()) {
        WordSet words;
        for (const TableRow& row : TableRows(table, text, 1, 1)) words.emplace(row.fields[0]);
        found = parsed.emplace(text.data(), std::move(words)).first;
    }
    return found->second;
}

const WordSet& UnstressedWords() { return WordsOf("unstressed_words", tables::kUnstressedWords); }
const WordSet& QuestionWords() { return WordsOf("question_words", tables::kQuestionWords); }
const WordSet& BreathWords() { return WordsOf("breath_words", tables::kBreathWords); }
const WordSet& IkaStems() { return WordsOf("ika_stems", tables::kIkaStems); }

const std::map<std::string, int, std::less<>>& StressExceptions() {
    static const auto exceptions = [] {
        std::map<std::string, int, std::less<>> rows;
        for (const TableRow& row : TableRows("stress_exceptions", tables::kStressExceptions, 3, 3)) {
            rows[std::string(row.fields[0])] = static_cast<int>(NumberOf("stress_exceptions", row, 1));
        }
        return rows;
    }();
    return exceptions;
}

bool EndsWith(std::string_view word, std::string_view ending) {
    return word.size() >= ending.size() && word.substr(word.size() - ending.size()) == ending;
}

// The longest row of stress_exceptions.txt that the word ends in.
std::optional<int> ExceptionFor(std::string_view word) {
    std::optional<int> found;
    std::size_t longest = 0;
    for (const auto& [ending, fromEnd] : StressExceptions()) {
        if (ending.size() > longest && EndsWith(word, ending)) {
            found = fromEnd;
            longest = ending.size();
        }
    }
    return found;
}

// A form of an -ika/-yka noun of ika_stems.txt: the stem and a, i, ę or ą, or the stem's k
// made c before e (muzyce). In code, as the forms are an ending rule over a list of stems.
bool IsIkaForm(std::string_view word) {
    for (std::string_view ending : {"a", "i", "ę", "ą"}) {
        if (EndsWith(word, ending) && IkaStems().count(word.substr(0, word.size() - ending.size()))) return true;
    }
    if (EndsWith(word, "ce")) {
        const std::string stem = std::string(word.substr(0, word.size() - 2)) + "k";
        if (IkaStems().count(stem)) return true;
    }
    return false;
}

}  // namespace

const PhoneDuration& DurationOf(const CString& symbol) {
    const auto& durations = Durations();
    if (auto row = durations.find(symbol.Bytes()); row != durations.end()) return row->second;
    return durations.at(FactsOf(symbol).vowel ? "vowel" : "consonant");
}

double Parameter(std::string_view name) {
    const auto& parameters = Parameters();
    const auto row = parameters.find(name);
    if (row == parameters.end()) throw std::logic_error("prosody_parameters has no row \"" + std::string(name) + "\"");
    return row->second;
}

int StressFromEnd(std::string_view word, int syllables) {
    if (syllables <= 0) return 0;
    if (syllables == 1) return UnstressedWords().count(word) ? 0 : 1;
    int fromEnd = 2;
    if (const std::optional<int> exception = ExceptionFor(word)) {
        fromEnd = *exception;
    } else if (IsIkaForm(word)) {
        fromEnd = 3;
    }
    return std::min(fromEnd, syllables);
}

bool InvitesBreath(std::string_view word) { return BreathWords().count(word) > 0; }

SpeedShare ShareSpeed(double speed) {
    const double model = std::min(speed, Parameter("top model speed"));
    return {model, model / speed};
}

bool IsQuestionWord(std::string_view word, std::string_view next) {
    if (QuestionWords().count(word)) return true;
    return !next.empty() && QuestionWords().count(std::string(word) + " " + std::string(next));
}

}  // namespace prosody
