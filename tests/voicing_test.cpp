#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "phones/phone_set.h"
#include "tests/support/console_capture.h"
#include "tests/support/sentence_notation.h"
#include "tests/support/stage_cases.h"

namespace {

using Symbols = std::vector<std::string>;

// The obstruents come in pairs of the other voice, each the partner of its partner; x alone has
// no voiced partner.
TEST(VoicingPairs, PairEachObstruentWithOneOfTheOtherVoice) {
    std::set<std::string> voiced;
    std::set<std::string> voiceless;
    for (const PhoneFacts& phone : VoicePhones()) {
        if (!phone.IsObstruent()) continue;
        (phone.voicing.voice == Voice::kVoiced ? voiced : voiceless).insert(phone.symbol);
        if (phone.voicing.partner == nullptr) continue;
        const PhoneFacts& partner = FactsOf(phone.voicing.partner);
        EXPECT_EQ(std::string(partner.symbol), phone.voicing.partner) << phone.symbol;
        EXPECT_NE(partner.voicing.voice, phone.voicing.voice) << phone.symbol;
        ASSERT_NE(partner.voicing.partner, nullptr) << phone.symbol;
        EXPECT_EQ(std::string(partner.voicing.partner), phone.symbol);
    }
    EXPECT_EQ(voiced, (std::set<std::string>{"b", "d", "g", "v", "z", "Z", "z'", "dz", "dZ", "dz'"}));
    EXPECT_EQ(voiceless, (std::set<std::string>{"p", "t", "k", "f", "s", "S", "s'", "ts", "tS", "ts'", "x"}));
    EXPECT_EQ(FactsOf("x").voicing.partner, nullptr);
}

void ExpectVoicing(const std::vector<LinePhonesCase>& cases) {
    for (const LinePhonesCase& c : cases) {
        const ConsoleCapture console;
        auto sentence = CSentence::BuiltThrough(CSentence::Stage::kAssimilateVoicing, CString(c.line));
        EXPECT_EQ(SymbolsOf(sentence->List()), c.phones) << "line \"" << c.line << "\"";
    }
}

TEST(Voicing, AClusterTakesTheVoiceOfItsLastObstruentAcrossWordsToo) {
    ExpectVoicing({
        {"przed domem", {"p", "S", "e", "d", " ", "d", "o", "m", "e", "m"}},
        {"jest gotowy", {"j", "e", "z", "d", " ", "g", "o", "t", "o", "v", "I"}},
        {"z\xB9" "b tu", {"z", "om", "p", " ", "t", "u"}},
        {"a kbo", {"a", " ", "g", "b", "o"}},       // the letter rules leave a word's first k
        {"sba", {"z", "b", "a"}},                   // and the text's first s
        {"5 dni", {" ", "p", "j", "en'", "dz'", " ", " ", "d", "n'", "i"}},  // a run of spaces is one boundary
        {"ach bo", {"a", "x", " ", "b", "o"}},      // x has no voiced partner
        {"abch", {"a", "p", "x"}},
        // v gives no voice: the obstruent before it keeps its sound inside a word.
        {"dwa", {"d", "v", "a"}},
        {"kwa", {"k", "f", "a"}},
    });
}

TEST(Voicing, AWordEndsVoicelessButTheWordsWAndZ) {
    ExpectVoicing({
        {"nad morzem", {"n", "a", "t", " ", "m", "o", "Z", "e", "m"}},
        {"kot wie", {"k", "o", "t", " ", "v", "j", "e"}},
        {"z\xB9" "b.", {"z", "om", "p", "."}},
        {"chleb, ser", {"x", "l", "e", "p", ",", " ", "s", "e", "r"}},
        // One-letter w and z are voiced before a vowel, a sonorant or v, whatever the letter
        // rules gave them; voiceless before a voiceless obstruent, a mark or the end.
        {"z nami", {"z", " ", "n", "a", "m", "i"}},
        {"w ogrodzie", {"v", " ", "o", "g", "r", "o", "dz'", "e"}},
        {"W ogrodzie", {"v", " ", "o", "g", "r", "o", "dz'", "e"}},
        {"a, z nami", {"a", ",", " ", "z", " ", "n", "a", "m", "i"}},
        {"z wami", {"z", " ", "v", "a", "m", "i"}},
        {"z sob\xB9", {"s", " ", "s", "o", "b", "o~"}},
        {"z bratem", {"z", " ", "b", "r", "a", "t", "e", "m"}},
        {"w Polsce", {"f", " ", "p", "o", "l", "s", "ts", "e"}},
        {"a z.", {"a", " ", "s", "."}},
        {"a w", {"a", " ", "f"}},
        // Only those two letters: a lone s or f, or a word that ends in z, stays voiceless.
        {"s a", {"s", " ", "a"}},
        {"f a", {"f", " ", "a"}},
        {"az a", {"a", "s", " ", "a"}},
    });
}

// The w of a word-final ł right after an obstruent lets the obstruent hear what follows it.
TEST(Voicing, LooksThroughTheWOfAWordFinalLStroke) {
    ExpectVoicing({
        {"pad\x88.", {"p", "a", "t", "w", "."}},
        {"jad\x88 obiad", {"j", "a", "t", "w", " ", "o", "b", "j", "a", "t"}},
        {"m\xA2g\x88", {"m", "u", "k", "w"}},
        {"pad\x88 deszcz", {"p", "a", "d", "w", " ", "d", "e", "S", "tS"}},
        {"g\x88os", {"g", "w", "o", "s"}},          // not word-final: a sonorant like any other
    });
}

// A v right after a voiceless obstruent of its word is f, also where the letter before the w
// was the z of cz or sz.
TEST(Voicing, AVAfterAVoicelessObstruentIsF) {
    ExpectVoicing({
        {"czw\xA2rka", {"tS", "f", "u", "r", "k", "a"}},
        {"szwedzki", {"S", "f", "e", "ts", "k", "i"}},
        {"sw\xA2j", {"s", "f", "u", "j"}},
        {"trzwia", {"t", "S", "f", "j", "a"}},
        {"dwa", {"d", "v", "a"}},
        {"kot wie", {"k", "o", "t", " ", "v", "j", "e"}},  // a space stands between
        {"z wami", {"z", " ", "v", "a", "m", "i"}},
    });
}

}  // namespace
