#include <gtest/gtest.h>

#include <string>

#include "tests/support/sentence_notation.h"

namespace {

constexpr const char* kStructureA = "(k o)(t a)(m:230 a:240)(m:230 a)|(_)";
constexpr const char* kStructureB = "(k o)(t a)(m a)(p r:230 a:240)(s:230 t a)|(_)";
constexpr const char* kStructureC = "(a)(l a)|(,)|(m a)(k:230 o:240)(t:230 a)|(_)";
constexpr const char* kStructureD = "(a)(l a)|(_)";

struct ContourCase {
    const char* structure;
    const char* text;
    const char* pitches;
};

std::string PitchesAfterIntonation(const ContourCase& c) {
    auto sentence = SentenceWithStructure(c.structure, c.text);
    sentence->Run(CSentence::Stage::kSetIntonation);
    return Pitches(*sentence);
}

TEST(Intonation, LaysTheContourOfTheFinalMark) {
    const ContourCase cases[] = {
        {kStructureA, "!", "(k:235 o:250)(t:235 a:220)(m:230 a:240)(m:230 a:220)|(_:220)"},
        {kStructureA, "?", "(k:235 o:250)(t:238 a:226)(m:214 a:202)(m:190 a:178)|(_:220)"},
        {kStructureA, ".", "(k:220 o:220)(t:220 a:220)(m:230 a:240)(m:205 a:180)|(_:220)"},
        {kStructureB, "?", "(k:235 o:250)(t:243 a:236)(m:229 a:222)(p:220 r:230 a:240)(s:230 t:220 a:220)|(_:220)"},
        {kStructureB, "!", "(k:235 o:250)(t:243 a:236)(m:229 a:222)(p:220 r:230 a:240)(s:230 t:220 a:220)|(_:220)"},
        {kStructureB, ".", "(k:220 o:220)(t:220 a:220)(m:220 a:220)(p:220 r:230 a:240)(s:214 t:198 a:182)|(_:220)"},
        {kStructureC, "!", "(a:250)(l:250 a:220)|(,:220)|(m:220 a:220)(k:230 o:240)(t:230 a:220)|(_:220)"},
        {kStructureC, "?", "(a:250)(l:256 a:232)|(,:220)|(m:220 a:220)(k:208 o:184)(t:160 a:136)|(_:220)"},
        {kStructureC, ".", "(a:220)(l:220 a:220)|(,:220)|(m:220 a:220)(k:230 o:240)(t:205 a:180)|(_:220)"},
        {kStructureD, "?", "(a:250)(l:243 a:206)|(_:220)"},
        // Only the last byte that is not a space chooses.
        {kStructureA, "ala!.", "(k:220 o:220)(t:220 a:220)(m:230 a:240)(m:205 a:180)|(_:220)"},
        {kStructureA, "ala!.  ", "(k:220 o:220)(t:220 a:220)(m:230 a:240)(m:205 a:180)|(_:220)"},
        {kStructureA, "! ", "(k:235 o:250)(t:235 a:220)(m:230 a:240)(m:230 a:220)|(_:220)"},
        // Three syllables, the pause among them, are enough.
        {"(k o)(t a)|(_)", "!", "(k:235 o:250)(t:220 a:220)|(_:220)"},
        // A statement whose last syllable starts below 180 rises to it.
        {"(k o)(t:170 a)|(_)", ".", "(k:220 o:220)(t:175 a:180)|(_:220)"},
    };
    for (const ContourCase& c : cases) {
        EXPECT_EQ(PitchesAfterIntonation(c), c.pitches) << "structure " << c.structure << " text " << c.text;
    }
}

TEST(Intonation, LeavesPitchesAloneWithoutAContour) {
    const ContourCase cases[] = {
        {kStructureA, "a", ""},
        {kStructureA, "a. b", ""},
        {kStructureA, "", ""},
        {kStructureA, "   ", ""},
        {"(k o)|(_)", "!", ""},
        {"(k o)|(_)", "?", ""},
        {"(k o)|(_)", ".", ""},
        // No first syllable for the exclamation or the question.
        {"|(,)|(k o)(t a)(m a)|(_)", "!", ""},
        {"|(,)|(k o)(t a)(m a)|(_)", "?", ""},
        // No syllable in the group before the last: an ellipsis, a comma before the full stop.
        {"(k o)(t a)(m a)|(_)||(_)", "..", ""},
        {"(k o)(t a)(m a)|(,)||(_)", ",.", ""},
        // No group before the last.
        {"(k o)(t a)(m a)", ".", ""},
    };
    for (const ContourCase& c : cases) {
        auto sentence = SentenceWithStructure(c.structure, c.text);
        const std::string before = Pitches(*sentence);
        sentence->Run(CSentence::Stage::kSetIntonation);
        EXPECT_EQ(Pitches(*sentence), before) << "structure " << c.structure << " text " << c.text;
    }
}

TEST(Intonation, SkipsAFallWhoseStepHasNoValue) {
    const ContourCase cases[] = {
        // Exclamation with e = 0: the first syllable still climbs.
        {kStructureD, "!", "(a:250)(l:220 a:220)|(_:220)"},
        {"(a)(l a)|(,)|(t a)|(_)", "!", "(a:250)(l:220 a:220)|(,:220)|(t:220 a:220)|(_:220)"},
        // Question with x = 0: the reset at the first group and one phone after it.
        {"(a)|(k o)(a)|(_)", "?", "(a:250)|(k:220 o:220)(a:220)|(_:220)"},
        // Question with x below 0, a phrase of one syllable after the comma: no climbing fall.
        {"(a)(l a)|(,)|(t a)|(_)", "?", "(a:250)(l:220 a:220)|(,:220)|(t:220 a:220)|(_:220)"},
    };
    for (const ContourCase& c : cases) {
        EXPECT_EQ(PitchesAfterIntonation(c), c.pitches) << "structure " << c.structure << " text " << c.text;
    }
}

TEST(Intonation, WalksNeverGoBelowOneHundredHertz) {
    const ContourCase cases[] = {
        // One phone counted after the comma, a walk of twelve: s = 75 runs far below zero.
        {"(k o)(t a)(m a)(m a)(k:230 o:240)(t:230 a)|(,)|(a)(l a)|(_)", "?",
         "(k:235 o:250)(t:175 a:100)(m:100 a:100)(m:100 a:100)(k:100 o:100)(t:100 a:100)|(,:220)|"
         "(a:220)(l:100 a:100)|(_:220)"},
        {"(k:20 o)(t a)(m a)|(_)", "!", "(k:135 o:250)(t:100 a:220)(m:220 a:220)|(_:220)"},
    };
    for (const ContourCase& c : cases) {
        EXPECT_EQ(PitchesAfterIntonation(c), c.pitches) << "structure " << c.structure << " text " << c.text;
    }
}

struct CountCase {
    const char* structure;
    int syllableIndex;
    int groupIndex;
    int phones;
};

TEST(PhoneCounting, CountsFromTheSyllableIndexWithResetsAtShortGroups) {
    const CountCase cases[] = {
        {kStructureA, 1, 0, 6},
        {kStructureA, 0, 0, 8},
        {kStructureA, 1, 1, 6},
        {kStructureA, 1, 2, -1},
        {kStructureB, 1, 0, 10},
        {kStructureC, 1, 0, 3},
        {"(a)(l a)|(,)|(t a)|(_)", 1, 0, -1},
        {"(a)|(k o)(a)|(_)", 1, 0, 0},
        {"(k o)(t a)", 1, 0, 0},
        {"", 1, 0, -1},
    };
    for (const CountCase& c : cases) {
        auto sentence = SentenceWithStructure(c.structure, "");
        EXPECT_EQ(sentence->CountPhonesFrom(c.syllableIndex, c.groupIndex), c.phones)
            << "structure " << c.structure << " from syllable " << c.syllableIndex << " group " << c.groupIndex;
    }
}

TEST(SyllableCounting, CountsPausesAndNotEmptyGroups) {
    const std::pair<const char*, int> cases[] = {{kStructureA, 5}, {kStructureC, 7}, {"(a)||(_)", 2}, {"", 0}};
    for (const auto& [structure, syllables] : cases) {
        EXPECT_EQ(SentenceWithStructure(structure, "")->CountSyllables(), syllables) << structure;
    }
}

}  // namespace
