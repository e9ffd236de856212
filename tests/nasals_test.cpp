#include <gtest/gtest.h>

#include <string>

#include "tests/support/sentence_notation.h"
#include "tests/support/stage_cases.h"

namespace {

std::string SplitTimings(const std::string& structure) {
    auto sentence = SentenceWithStructure(structure, ".");
    sentence->Run(CSentence::Stage::kSplitNasals);
    return Timings(*sentence);
}

TEST(NasalSplitting, SplitsEachJoinedNasalIntoVowelAndConsonant) {
    const StructureCase cases[] = {
        {"(em)(en)(en')(eN)", "(e:80/220 m:80/220)(e:80/220 n:80/220)(e:80/220 n':80/220)(e:80/220 N:80/220)"},
        {"(om)(on)(on')(oN)", "(o:80/220 m:80/220)(o:80/220 n:80/220)(o:80/220 n':80/220)(o:80/220 N:80/220)"},
        // A syllable that ended in the nasal now ends in its consonant; in the last syllable the
        // consonant comes before the consonants that followed the vowel.
        {"(b em)(k on t)|(_)", "(b:80/220 e:80/220 m:80/220)(k:80/220 o:80/220 n:80/220 t:80/220)|(_:80/220)"},
        // The split vowel keeps its pitch; the new consonant starts at 220 whatever the vowel had.
        {"(tS em:240)", "(tS:80/220 e:80/240 m:80/220)"},
        // After a split the walk goes on past the new consonant to the next phone.
        {"(em on' oN)", "(e:80/220 m:80/220 o:80/220 n':80/220 o:80/220 N:80/220)"},
        // Whole symbols with case: no prefix, no other case, no lone nasal vowel matches.
        {"(e~ o~ e o m n n' N)", "(e~:80/220 o~:80/220 e:80/220 o:80/220 m:80/220 n:80/220 n':80/220 N:80/220)"},
        {"(eM On EN en'' emm)", "(eM:80/220 On:80/220 EN:80/220 en'':80/220 emm:80/220)"},
        {"(a)|(,)||(_)", "(a:80/220)|(,:80/220)||(_:80/220)"},
        {"", ""},
    };
    for (const StructureCase& c : cases) EXPECT_EQ(SplitTimings(c.before), c.after) << "structure " << c.before;
}

TEST(NasalSplitting, KeepsTheVowelObjectAndInsertsAPlainPhone) {
    auto sentence = SentenceWithStructure("(k on' t)", ".");
    CTransList* syllable = sentence->List().GetListAtIndex(0)->GetListAtIndex(0);
    const CObject* vowel = syllable->GetAtIndex(1);
    const CObject* follower = syllable->GetAtIndex(2);
    sentence->Run(CSentence::Stage::kSplitNasals);
    ASSERT_EQ(syllable->GetCount(), 4);
    EXPECT_EQ(syllable->GetAtIndex(1), vowel);
    EXPECT_EQ(syllable->GetAtIndex(3), follower);
    const CObject* consonant = syllable->GetAtIndex(2);
    EXPECT_EQ(consonant->GetRuntimeClass(), &CTrans::classCTrans);
}

}  // namespace
