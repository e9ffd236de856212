#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "prosody/natural_data.h"
#include "text/sentence.h"

namespace {

// One line of the natural prosody's phoneme text.
struct Line {
    std::string symbol;
    int duration = 0;
    std::vector<int> hertz;  // of its pitch points, in order
};

std::vector<Line> LinesOf(const std::string& utf8, double speed = 1.0) {
    const CSentence sentence(CString(MendedTextToCp852(utf8)), ProsodyChoice{ProsodyModel::kNatural, speed});
    std::vector<Line> lines;
    std::istringstream text(sentence.PhonemeText());
    for (std::string row; std::getline(text, row);) {
        std::istringstream fields(row);
        Line line;
        fields >> line.symbol >> line.duration;
        for (int percent = 0, hertz = 0; fields >> percent >> hertz;) line.hertz.push_back(hertz);
        lines.push_back(line);
    }
    return lines;
}

double Semitones(double from, double to) { return 12 * std::log2(to / from); }

std::vector<int> AllPitches(const std::vector<Line>& lines) {
    std::vector<int> pitches;
    for (const Line& line : lines) pitches.insert(pitches.end(), line.hertz.begin(), line.hertz.end());
    return pitches;
}

double Median(std::vector<int> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

bool IsVowel(const std::string& symbol) {
    return symbol == "a" || symbol == "e" || symbol == "i" || symbol == "o" || symbol == "u" || symbol == "I" ||
           symbol == "e~" || symbol == "o~";
}

TEST(NaturalProsody, StressesThePenultimateButForTheKnownExceptions) {
    const struct {
        const char* word;
        int syllables;
        int fromEnd;
    } cases[] = {
        {"kot", 1, 1},          {"mleko", 2, 2},         {"samochodu", 4, 2},   {"w", 0, 0},
        {"się", 1, 0},          {"przez", 1, 0},         {"matematyka", 5, 3},  {"fizyki", 3, 3},
        {"muzyce", 3, 3},       {"języka", 3, 2},        {"byliśmy", 3, 3},     {"zrobiliście", 4, 3},
        {"zrobiłbym", 3, 2},    {"zrobiłabym", 4, 3},    {"zrobilibyśmy", 5, 4}, {"czterysta", 3, 3},
        {"siedemset", 3, 3},    {"uniwersytet", 5, 3},   {"liście", 2, 2},      {"opera", 3, 3},
    };
    for (const auto& c : cases) EXPECT_EQ(prosody::StressFromEnd(c.word, c.syllables), c.fromEnd) << c.word;
}

TEST(NaturalProsody, EachKindOfSentenceEndsAsPolishDoes) {
    const struct {
        const char* sentence;
        double atLeast;  // semitones of the end against the sentence's median
        double atMost;
    } cases[] = {
        {"Kot pije mleko z miski.", -20, -4},
        {"Jutro pojedziemy nad morze!", -20, -4},
        {"Gdzie jest mój kot?", -20, -3},
        {"Dlaczego nie przyszedłeś wczoraj?", -20, -3},
        {"Czy pies je?", 3, 20},
        {"Masz chwilę?", 3, 20},
    };
    for (const auto& c : cases) {
        const std::vector<Line> lines = LinesOf(c.sentence);
        const std::vector<int> pitches = AllPitches(lines);
        ASSERT_FALSE(pitches.empty()) << c.sentence;
        const double end = Semitones(Median(pitches), pitches.back());
        EXPECT_GE(end, c.atLeast) << c.sentence;
        EXPECT_LE(end, c.atMost) << c.sentence;
    }
}

TEST(NaturalProsody, AQuestionRisesFromItsLastStressAndAPhraseBeforeACommaRisesALittle) {
    const std::vector<int> question = AllPitches(LinesOf("Czy pojedziemy razem na wakacje?"));
    const int lowest = *std::min_element(question.end() - 8, question.end());
    EXPECT_GE(Semitones(lowest, question.back()), 4);

    const std::vector<Line> lines = LinesOf("Kiedy wróciłem do domu, wszyscy już spali.");
    const auto comma = std::find_if(lines.begin(), lines.end(), [](const Line& l) { return l.symbol == "_" && l.duration >= 200; });
    ASSERT_NE(comma, lines.end());
    const std::vector<int> before = AllPitches(std::vector<Line>(lines.begin(), comma));
    EXPECT_GT(before.back(), *std::min_element(before.end() - 4, before.end())) << "a continuation rise";
    EXPECT_LE(comma->duration, 300);
}

TEST(NaturalProsody, PausesAreASpeakersAndASentenceEndsInOne) {
    const std::vector<Line> lines = LinesOf("Ala ma kota, a kot ma Alę.");
    std::vector<int> pauses;
    for (const Line& line : lines) {
        if (line.symbol == "_") pauses.push_back(line.duration);
    }
    EXPECT_EQ(pauses, (std::vector<int>{50, 250, 550}));
    EXPECT_EQ(LinesOf("Tytuł bez kropki").back().duration, 550) << "a piece without a final mark pauses too";

    // A run of marks pauses once, as long as its longest mark.
    const auto pausesOf = [](const std::vector<Line>& lines) {
        std::vector<int> found;
        for (const Line& line : lines) {
            if (line.symbol == "_") found.push_back(line.duration);
        }
        return found;
    };
    EXPECT_EQ(pausesOf(LinesOf("Naprawdę?!")), (std::vector<int>{50, 550}));
    // A long phrase breathes once near its middle, before a conjunction that is near.
    const std::vector<Line> long_ = LinesOf(
        "Wczoraj wieczorem poszliśmy razem z moimi starymi przyjaciółmi ze szkoły do nowej restauracji na rogu ulicy "
        "i zamówiliśmy tam bardzo dobrą zupę pomidorową.");
    EXPECT_EQ(pausesOf(long_), (std::vector<int>{50, 150, 550}));
    const auto breath = std::find_if(long_.begin() + 1, long_.end(), [](const Line& l) { return l.symbol == "_"; });
    EXPECT_EQ((breath + 1)->symbol, "i") << "the breath comes before the conjunction";
    EXPECT_EQ(pausesOf(LinesOf("Kot pije mleko z miski i je.")), (std::vector<int>{50, 550})) << "a short phrase needs none";
    // A sentence that goes on in the next piece (markup cut it) has no pause of its own.
    const CSentence cut(CString("kot pije"), ProsodyChoice{ProsodyModel::kNatural, 1.0, false, true});
    EXPECT_EQ(cut.PhonemeText().find("\n_ 550"), std::string::npos);
    const CSentence paragraphEnd(CString("koniec."), ProsodyChoice{ProsodyModel::kNatural, 1.0, true});
    EXPECT_NE(paragraphEnd.PhonemeText().find("\n_ 900\n"), std::string::npos) << "a paragraph ends in a longer pause";
    EXPECT_EQ(pausesOf(LinesOf("Rozdział pierwszy ........ 5")), (std::vector<int>{50, 550, 550}));
    EXPECT_EQ(pausesOf(LinesOf("Tak, , , , , , , , nie.")), (std::vector<int>{50, 250, 550}));
}

TEST(NaturalProsody, VowelsDifferByKindStressAndPlace) {
    const std::vector<Line> lines = LinesOf("Kot pije mleko z miski.");
    std::vector<int> vowels;
    for (const Line& line : lines) {
        if (IsVowel(line.symbol)) vowels.push_back(line.duration);
    }
    ASSERT_EQ(vowels.size(), 7u);
    EXPECT_GT(vowels.back(), vowels[vowels.size() - 2]) << "the last syllable before the pause is longer";
    EXPECT_GT(*std::max_element(vowels.begin(), vowels.end()) - *std::min_element(vowels.begin(), vowels.end()), 30);
}

// Faster speech gives up pauses and unstressed syllables first, and no phone goes below its
// floor; the engine's time ratio takes what the model does not.
TEST(NaturalProsody, TheRateGoesThroughTheDurationModelDownToTheFloors) {
    const char* text = "Litwo, ojczyzno moja, ty jesteś jak zdrowie.";
    const auto total = [](const std::vector<Line>& lines) {
        int sum = 0;
        for (const Line& line : lines) sum += line.duration;
        return sum;
    };
    const int normal = total(LinesOf(text));
    EXPECT_NEAR(static_cast<double>(total(LinesOf(text, 2.0))) / normal, 0.5, 0.06);
    EXPECT_NEAR(static_cast<double>(total(LinesOf(text, 0.5))) / normal, 2.0, 0.1);

    const prosody::SpeedShare top = prosody::ShareSpeed(4.0);
    EXPECT_DOUBLE_EQ(top.model * (1 / top.engineTimeRatio), 4.0);
    const std::vector<Line> fastest = LinesOf(text, top.model);
    for (const Line& line : fastest) {
        if (line.symbol != "_") {
            EXPECT_GE(line.duration, prosody::DurationOf(CString(line.symbol)).floor - 0.5) << line.symbol;
        }
    }
    // "jesteś": the stressed first e against the unstressed second.
    const auto s = std::find_if(fastest.begin(), fastest.end(), [](const Line& l) { return l.symbol == "s"; });
    ASSERT_NE(s, fastest.end());
    EXPECT_GT((s - 1)->duration, (s + 2)->duration);
}

TEST(NaturalProsody, ASentenceIsBuiltWithTheSpecifiedProsodyUnlessTheCallerChoosesTheNatural) {
    EXPECT_NE(CSentence(CString("kot pije.")).PhonemeText().find("\nk 60 0 220\n"), std::string::npos);
    EXPECT_EQ(LinesOf("kot pije.").at(1).symbol, "k");
    EXPECT_NE(LinesOf("kot pije.").at(1).duration, 60);
}

}  // namespace
