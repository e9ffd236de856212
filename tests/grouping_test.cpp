#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "phones/ownership.h"
#include "phones/structure.h"
#include "phones/trans.h"
#include "tests/support/console_capture.h"
#include "text/sentence.h"

namespace {

// Each group as "[...]", each syllable as "(...)" with its phones' symbols. A pause shows as
// "_" (after '.', '!', '?') or "," (after ','); an ordinary phone whose symbol looks like a
// pause is quoted, so that it cannot pass for one.
std::string Shape(const CSentence& sentence) {
    std::string shape;
    for (const CTransList& group : Groups(sentence.List())) {
        shape += '[';
        for (const CTransList& syllable : Syllables(group)) {
            shape += '(';
            const char* separator = "";
            for (const CTrans& phone : Phones(syllable)) {
                const std::string symbol = phone.GetSymbol().Bytes();
                shape += separator;
                separator = " ";
                if (dynamic_cast<const CBrake*>(&phone)) {
                    shape += symbol == " " ? "," : symbol;
                } else if (symbol == "_" || symbol == " " || symbol == ",") {
                    shape += "'" + symbol + "'";
                } else {
                    shape += symbol;
                }
            }
            shape += ')';
        }
        shape += ']';
    }
    return shape;
}

std::string ShapeOfText(const std::string& line) {
    const ConsoleCapture console;
    auto sentence = CSentence::BuiltThrough(CSentence::Stage::kSplitPhrases, CString(line));
    return Shape(*sentence);
}

std::string ShapeOfPhones(const std::vector<std::string>& symbols) {
    OwnedList phones(new CTransList);
    for (const std::string& symbol : symbols) {
        CTrans& phone = AppendOwned(*phones, std::make_unique<CTrans>(symbol[0], 80, 220, 0));
        phone.SetSymbol(CString(symbol));
    }
    auto sentence = CSentence::Made(CString(), std::move(phones));
    sentence->Run(CSentence::Stage::kSplitPhrases);
    return Shape(*sentence);
}

struct ShapeCase {
    const char* text;
    const char* shape;
};

// The letters used here keep their own symbols through transcription.
TEST(PhraseGrouping, CutsPhrasesAtMarksAndPutsPausesInTheirPlace) {
    const ShapeCase cases[] = {
        {"", ""},
        {"   ", "[]"},
        {"kot", "[(k o t)]"},
        {"kot.", "[(k o t)][(_)]"},
        {"kot ! ", "[(k o t)][(_)]"},
        {"kot,", "[(k o t)][(,)][]"},
        {"kot,  ", "[(k o t)][(,)][]"},
        {"kot. pat", "[(k o t)][(_)][(p a t)]"},
        {",kot", "[][(,)][(k o t)]"},
        {"kot?!", "[(k o t)][(_)][][(_)]"},
        {"a,e.o", "[(a)][(,)][(e)][(_)][(o)]"},
        // A mark at the very first position does not count as the sentence's end.
        {".", "[][(_)][]"},
        {".,", "[][(_)][][(,)][]"},
        {". .", "[][(_)][][(_)]"},
        // A sentence-final mark anywhere after the first position: no empty phrase at the end,
        // even behind a comma.
        {"kot.pa,", "[(k o t)][(_)][(p a)][(,)]"},
        // A semicolon comes to grouping as a comma, a hyphen inside a word as a space.
        {"ko;ta-m", "[(k o)][(,)][(t a m)]"},
    };
    for (const ShapeCase& c : cases) EXPECT_EQ(ShapeOfText(c.text), c.shape) << "text \"" << c.text << "\"";
}

TEST(SyllableGrouping, EndsEachSyllableWithItsVowelAndRunsAcrossWords) {
    const ShapeCase cases[] = {
        {"ala", "[(a)(l a)]"},
        {"kotam", "[(k o)(t a m)]"},
        {"ptk", "[(p t k)]"},
        {"aeo", "[(a)(e)(o)]"},
        {"mama tata", "[(m a)(m a)(t a)(t a)]"},
        {"kot pot.", "[(k o)(t p o t)][(_)]"},
        {"tkam jej", "[(t k a)(m j e j)]"},
    };
    for (const ShapeCase& c : cases) EXPECT_EQ(ShapeOfText(c.text), c.shape) << "text \"" << c.text << "\"";
}

struct PhonesCase {
    std::vector<std::string> symbols;
    const char* shape;
};

// A vowel phone is one whose symbol begins with I, a, e, i, o or u: case counts, and the
// first byte alone decides.
TEST(SyllableGrouping, TellsVowelsByTheFirstByteOfTheSymbol) {
    const PhonesCase cases[] = {
        {{"k", "o~", "t", "I", "m"}, "[(k o~)(t I m)]"},
        {{"e~", "j", "u", "i", "tS"}, "[(e~)(j u)(i tS)]"},
        {{"w", "n'", "dz'", "A", "E", "O", "y"}, "[(w n' dz' A E O y)]"},
        {{"s'", "ix", "N", "u~"}, "[(s' ix)(N u~)]"},
    };
    for (const PhonesCase& c : cases) EXPECT_EQ(ShapeOfPhones(c.symbols), c.shape) << "shape " << c.shape;
}

TEST(PhraseGrouping, MovesThePhonesAndMakesPausesOfTheirOwn) {
    const ConsoleCapture console;
    auto sentence = CSentence::BuiltThrough(CSentence::Stage::kTranscribe, CString("ko, t."));
    const CTransList& list = sentence->List();
    const CObject* k = list.GetAtIndex(0);
    const CObject* t = list.GetAtIndex(4);
    sentence->Run(CSentence::Stage::kSplitPhrases);

    ASSERT_EQ(Shape(*sentence), "[(k o)][(,)][(t)][(_)]");
    EXPECT_EQ(list.GetListAtIndex(0)->GetListAtIndex(0)->GetAtIndex(0), k);
    EXPECT_EQ(list.GetListAtIndex(2)->GetListAtIndex(0)->GetAtIndex(0), t);
    for (int g : {1, 3}) {
        const CObject* pause = list.GetListAtIndex(g)->GetListAtIndex(0)->GetAtIndex(0);
        EXPECT_EQ(pause->GetRuntimeClass(), &CBrake::classCBrake) << "group " << g;
        // The pause's own symbol is what shows; the inherited one stays at its default.
        const auto* brake = static_cast<const CBrake*>(pause);
        EXPECT_EQ(brake->CTrans::GetSymbol(), CString(" "));
        EXPECT_EQ(brake->GetDuration(), 80);
        EXPECT_EQ(brake->GetPitch(), 220);
    }
}

}  // namespace
