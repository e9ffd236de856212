#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "tests/support/sentence_notation.h"
#include "tests/support/stage_cases.h"

namespace {

using Stage = CSentence::Stage;

std::string AfterStages(const std::string& structure, std::initializer_list<Stage> stages) {
    auto sentence = SentenceWithStructure(structure, ".");
    for (const Stage stage : stages) sentence->Run(stage);
    return Timings(*sentence);
}

struct DurationCase {
    const char* symbol;
    int duration;
};

TEST(Durations, FollowTheClassOfTheFirstByte) {
    const DurationCase cases[] = {
        {"I", 70}, {"a", 70}, {"e", 70}, {"i", 70}, {"o", 70}, {"u", 70}, {"e~", 70}, {"o~", 70},
        {"S", 65}, {"Z", 65}, {"f", 65}, {"s", 65}, {"v", 65}, {"x", 65}, {"z", 65}, {"s'", 65}, {"z'", 65},
        {"b", 60}, {"d", 60}, {"g", 60}, {"k", 60}, {"p", 60}, {"t", 60}, {"tS", 60}, {"ts'", 60}, {"dz'", 60},
        {"m", 85}, {"n", 85}, {"n'", 85},
        // Outside every class: the duration the phone was made with stays.
        {"N", 80}, {"j", 80}, {"w", 80}, {"r", 80}, {"l", 80}, {"A", 80}, {"E", 80}, {"T", 80}, {"_", 80}, {",", 80},
    };
    for (const DurationCase& c : cases) {
        const std::string structure = std::string("(") + c.symbol + ":225)";
        const std::string expected = std::string("(") + c.symbol + ":" + std::to_string(c.duration) + "/225)";
        EXPECT_EQ(AfterStages(structure, {Stage::kSetDurations}), expected);
    }
}

TEST(DurationsAndStress, FourSyllablePhraseBeforeAPause) {
    EXPECT_EQ(AfterStages("(k o)(t a)(m a)(m a)|(_)", {Stage::kSetDurations, Stage::kSetStress}),
              "(k:60/220 o:70/220)(t:60/220 a:70/220)(m:85/230 a:70/240)(m:85/230 a:70/220)|(_:80/220)");
}

TEST(Stress, RaisesAroundThePenultimateVowelOfLongGroups) {
    const StructureCase cases[] = {
        {"(k o)(t a)|(_)", "(k:80/220 o:80/220)(t:80/220 a:80/220)|(_:80/220)"},
        {"(k o)(t a)(m a)", "(k:80/220 o:80/220)(t:80/230 a:80/240)(m:80/230 a:80/220)"},
        // After a split nasal the vowel takes +10 and its consonant +20.
        {"(k o)(tS e m)(t a)", "(k:80/220 o:80/220)(tS:80/220 e:80/230 m:80/240)(t:80/230 a:80/220)"},
        // A last syllable of its vowel alone takes the +10 on that vowel.
        {"(k o)(t a)(a)", "(k:80/220 o:80/220)(t:80/230 a:80/240)(a:80/230)"},
        // A penultimate lone vowel takes +20; the +10 before it has no phone and nothing else
        // is raised in its place.
        {"(k o)(a)(l a)", "(k:80/220 o:80/220)(a:80/240)(l:80/230 a:80/220)"},
        // Raises add to the pitch there is.
        {"(k o)(t:200 a:300)(m:10 a)", "(k:80/220 o:80/220)(t:80/210 a:80/320)(m:80/20 a:80/220)"},
        // Every long group on its own; pauses and empty groups untouched.
        {"(k o)(t a)(m a)|(,)||(a)(l a)(m a)(p a)|(_)",
         "(k:80/220 o:80/220)(t:80/230 a:80/240)(m:80/230 a:80/220)|(,:80/220)||"
         "(a:80/220)(l:80/220 a:80/220)(m:80/230 a:80/240)(p:80/230 a:80/220)|(_:80/220)"},
        {"", ""},
    };
    for (const StructureCase& c : cases) {
        EXPECT_EQ(AfterStages(c.before, {Stage::kSetStress}), c.after) << "structure " << c.before;
    }
}

}  // namespace
