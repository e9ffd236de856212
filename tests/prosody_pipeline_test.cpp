#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "phones/structure.h"
#include "tests/support/console_capture.h"
#include "tests/support/sentence_notation.h"

namespace {

std::unique_ptr<CSentence> Whole(const std::string& line) {
    const ConsoleCapture console;
    auto sentence = std::make_unique<CSentence>(CString(line));
    return sentence;
}

int LowestPitch(CSentence& sentence) {
    int lowest = INT_MAX;
    ForEachPhone(sentence.List(), [&lowest](const CTrans& phone) {
        lowest = std::min(lowest, phone.GetPitch());
    });
    return lowest;
}

struct TimingCase {
    const char* line;
    const char* timings;
};

TEST(ProsodyPipeline, TimesAndPitchesWholeSentences) {
    const TimingCase cases[] = {
        {"Kot pije.", "(k:60/220 o:70/220)(t:60/220 p:60/230 i:70/240)(j:80/205 e:70/180)|(_:80/220)"},
        // Split nasals take their durations and stress: ręka zęby.
        {"r\xA9ka z\xA9" "by.",
         "(r:80/220 e:70/220 N:80/220)(k:60/220 a:70/220)(z:65/220 e:70/230 m:85/240)(b:60/205 I:70/180)|(_:80/220)"},
    };
    for (const TimingCase& c : cases) {
        EXPECT_EQ(Timings(*Whole(c.line)), c.timings) << "line \"" << c.line << "\"";
    }
}

// The contour follows the last mark that is not a space once the marks the voice cannot speak
// are replaced: a closing quote or a trailing space after a full stop leaves the statement, a
// closing bracket or a colon is a comma, which takes no contour.
TEST(ProsodyPipeline, TheLastMarkChoosesTheContour) {
    const std::string statement = Pitches(*Whole("Kot pije mleko."));
    const std::string plain = Pitches(*Whole("Kot pije mleko"));
    ASSERT_NE(statement, plain);
    EXPECT_EQ(Pitches(*Whole("Kot pije mleko. ")), statement);
    EXPECT_EQ(Pitches(*Whole("Kot pije \"mleko.\"")), statement);
    EXPECT_EQ(Pitches(*Whole("Kot pije mleko.'  ")), statement);
    for (const char* line : {"Kot pije mleko)", "Kot pije mleko:"}) {
        std::string pitches = Pitches(*Whole(line));
        EXPECT_EQ(pitches, plain + "|(,:220)|") << line;
    }
}

// Commas make the counted phones far fewer than the walk, and long lines make long walks.
TEST(ProsodyPipeline, NoPitchFallsBelowOneHundredHertz) {
    std::string longQuestion;
    while (longQuestion.size() < 3980) longQuestion += "kotamamakota, ";
    const std::string lines[] = {
        "kotamamakota, ala?",
        "Idziesz do domu, tak?",
        longQuestion + "ala?",
        std::string(3998, 'a') + "?",
        std::string(3998, '9') + "!",
        std::string(3998, '9') + ".",
    };
    for (const std::string& line : lines) {
        auto sentence = Whole(line);
        EXPECT_GE(LowestPitch(*sentence), 100) << line.substr(0, 40);
    }
}

}  // namespace
