#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "phones/phone_set.h"
#include "tests/support/console_capture.h"
#include "tests/support/sentence_notation.h"
#include "tests/support/stage_cases.h"

namespace {

using Symbols = std::vector<std::string>;

Symbols TranscriptionOf(const std::string& line) {
    const ConsoleCapture console;
    auto sentence = CSentence::BuiltThrough(CSentence::Stage::kTranscribe, CString(line));
    return SymbolsOf(sentence->List());
}

void ExpectTranscriptions(const std::vector<LinePhonesCase>& cases) {
    for (const LinePhonesCase& c : cases) {
        EXPECT_EQ(TranscriptionOf(c.line), c.phones) << "line \"" << c.line << "\"";
    }
}

TEST(Transcribe, DigitWordsKeepTheirSpaces) {
    ExpectTranscriptions({
        {"1", {" ", "j", "e", "d", "e", "n", " "}},
        {"2", {" ", "d", "v", "a", " "}},
        {"3", {" ", "t", "S", "I", " "}},
        {"4", {" ", "tS", "t", "e", "r", "I", " "}},
        {"5", {" ", "p", "j", "en'", "ts'", " "}},
        {"6", {" ", "S", "e", "s'", "ts'", " "}},
        {"7", {" ", "s'", "e", "d", "e", "m", " "}},
        {"8", {" ", "o", "s'", "e", "m", " "}},
        {"9", {" ", "dz'", "e", "v", "j", "en'", "ts'", " "}},
        {"0", {" ", "z", "e", "r", "o", " "}},
    });
}

TEST(Transcribe, PlainConsonants) {
    ExpectTranscriptions({
        {"", {}},
        // Devoicing: at the end of the text, before a space whatever follows, before a voiceless letter.
        {"b", {"p"}},
        {"b a", {"p", " ", "a"}},
        {"ab da", {"a", "p", " ", "d", "a"}},
        {"ba", {"b", "a"}},
        {"bk", {"p", "k"}},
        {"bh", {"p", "x"}},  // h, s-acute and c-acute are voiceless too
        // A punctuation mark ends a word as a space does; a colon or a semicolon is a comma.
        {"ab.", {"a", "p", "."}},
        {"ab, a", {"a", "p", ",", " ", "a"}},
        {"ag?", {"a", "k", "?"}},
        {"a\xBE!", {"a", "S", "!"}},
        {"ad:", {"a", "t", ","}},
        {"az;", {"a", "s", ","}},
        {"adz.", {"a", "ts", "."}},
        {"g\x98", {"k", "s'"}},
        {"\xBE\x86", {"S", "ts'"}},
        {"g", {"k"}},
        {"\xBE", {"S"}},
        {"\xBE a", {"S", " ", "a"}},
        {"\xBE" "k", {"S", "k"}},
        {"\xBE" "a", {"Z", "a"}},
        // Voicing: looks through the space to the next word, but not at the text's first byte
        // nor right after a space.
        {"tak bo", {"t", "a", "g", " ", "b", "o"}},
        {"k bo", {"k", " ", "b", "o"}},
        {"a kbo", {"a", " ", "k", "b", "o"}},
        {"afbo", {"a", "v", "b", "o"}},
        {"apda", {"a", "b", "d", "a"}},
        {"atga", {"a", "d", "g", "a"}},
        {"ak", {"a", "k"}},
        // n, h and the letters that always change.
        {"bank", {"b", "a", "N", "k"}},
        // n before a soft consonant of its word is soft.
        {"n\x86", {"n'", "ts'"}},
        {"n\x98", {"n'", "s'"}},
        {"n\xAB", {"n'", "s'"}},
        {"ncia", {"n'", "ts'", "a"}},
        {"nsi", {"n'", "s'", "i"}},
        {"nzia", {"n'", "z'", "a"}},
        {"nd\xAB", {"n'", "ts'"}},
        {"ndzia", {"n'", "dz'", "a"}},
        {"n \x98", {"n", " ", "s'"}},
        {"nca", {"n", "ts", "a"}},
        {"ndza", {"n", "dz", "a"}},
        {"ng", {"N", "k"}},
        {"ch", {"x"}},
        {"ha", {"x", "a"}},
        {"y", {"I"}},
        {"u\xA2", {"u", "u"}},
        // u after a word-initial a or e is the glide w.
        {"au", {"a", "w"}},
        {"eu", {"e", "w"}},
        {"a eu", {"a", " ", "e", "w"}},
        {"a,au", {"a", ",", "a", "w"}},
        {"nau", {"n", "a", "u"}},
        {"a\xA2", {"a", "u"}},
        {"\x88", {"w"}},
        {"\xE4", {"n'"}},
        // w.
        {"wa", {"v", "a"}},
        {"kwa", {"k", "f", "a"}},
        {"a w a", {"a", " ", "v", " ", "a"}},
        {"w a", {"f", " ", "a"}},
        {"aw", {"a", "f"}},
        {"aw.", {"a", "f", "."}},
        {"aw?", {"a", "f", "?"}},
        {"aw!", {"a", "f", "!"}},
        {"aw,", {"a", "f", ","}},
        {"aw:", {"a", "f", ","}},
        {"aw;", {"a", "f", ","}},
        {"a w,", {"a", " ", "v", ","}},
        {"aws", {"a", "f", "s"}},
        {"a ws", {"a", " ", "v", "s"}},
        {"swa", {"s", "f", "a"}},
        {"chwa", {"x", "f", "a"}},
        {"\x98wa", {"s'", "f", "a"}},  // w gives no voice to the consonant before it
        {"atwa", {"a", "t", "f", "a"}},
        {"adwa", {"a", "d", "v", "a"}},
        {"\x86wa", {"ts'", "f", "a"}},
        // Bytes without a rule keep their symbols.
        {"ma je, o!", {"m", "a", " ", "j", "e", ",", " ", "o", "!"}},
    });
}

// The s of x stays a plain s: no i softens it, an i after it is the vowel, and it forms no sz.
TEST(Transcribe, ForeignLetters) {
    ExpectTranscriptions({
        {"taxi", {"t", "a", "k", "s", "i"}},
        {"xero", {"k", "s", "e", "r", "o"}},
        {"xia", {"k", "s", "i", "a"}},
        {"xza", {"k", "s", "z", "a"}},
        {"ax", {"a", "k", "s"}},
        {"quiz", {"k", "f", "i", "s"}},
        {"iraq", {"i", "r", "a", "k"}},
        {"vat", {"v", "a", "t"}},
        {"xqv", {"k", "s", "k", "f"}},
    });
}

TEST(Transcribe, SoftPairsAndTheGlide) {
    ExpectTranscriptions({
        {"nic", {"n'", "i", "ts"}},
        {"zima", {"z'", "i", "m", "a"}},
        {"cicho", {"ts'", "i", "x", "o"}},
        {"pies", {"p", "j", "e", "s"}},
        {"mia", {"m", "j", "a"}},
        {"chia", {"x", "j", "a"}},
        {"ciebie", {"ts'", "e", "b", "j", "e"}},
        {"chemii", {"x", "e", "m", "j", "i"}},
        {"radio", {"r", "a", "d", "j", "o"}},
        {"dieta", {"d", "j", "e", "t", "a"}},
        {"pi\xA2ro", {"p", "j", "u", "r", "o"}},  // pióro
        // The glide needs the vowel letter in its own word.
        {"mi \xA2", {"m", "i", " ", "u"}},
        {"kupi owoc", {"k", "u", "p", "i", " ", "o", "v", "o", "ts"}},
        {"boli i", {"b", "o", "l", "i", " ", "i"}},
        {"dzisiaj", {"dz'", "i", "s'", "a", "j"}},
        {"dzia", {"dz'", "a"}},
        {"dzi", {"dz'", "i"}},
        {"dzi a", {"dz'", "i", " ", "a"}},
        // After z, c, s and n the i is dropped only right before a vowel letter, never through a space.
        {"ci owoc", {"ts'", "i", " ", "o", "v", "o", "ts"}},
        {"linii", {"l", "i", "n'", "i"}},
        {"si\xA9", {"s'", "e"}},
        {"ni\xA2", {"n'", "u"}},
        {"zi\xB9", {"z'", "o~"}},
    });
}

TEST(Transcribe, Digraphs) {
    ExpectTranscriptions({
        {"dzwon", {"dz", "v", "o", "n"}},
        {"d\xBE" "em", {"dZ", "e", "m"}},                       // dżem
        {"d\xABwi\xA9k", {"dz'", "v", "j", "eN", "k"}},         // dźwięk
        {"d\xAB", {"ts'"}},
        {"d\xBE", {"tS"}},
        {"adz", {"a", "ts"}},
        {"adza", {"a", "dz", "a"}},
        {"ad", {"a", "t"}},
        {"przez", {"p", "S", "e", "s"}},
        {"rzeka", {"Z", "e", "k", "a"}},
        {"rz", {"S"}},
        {"arzk", {"a", "S", "k"}},
        {"chrza", {"x", "S", "a"}},
        {"czy", {"tS", "I"}},
        {"liczba", {"l", "i", "dZ", "b", "a"}},
        {"szko\x88" "a", {"S", "k", "o", "w", "a"}},             // szkoła
        {"te\xBE", {"t", "e", "S"}},                             // też
    });
}

TEST(Transcribe, VoicingOfSAndC) {
    ExpectTranscriptions({
        {"a sbo", {"a", " ", "z", "b", "o"}},  // s right after a space is voiced
        {"a kbo", {"a", " ", "k", "b", "o"}},
        {"las bo", {"l", "a", "z", " ", "b", "o"}},
        {"sba", {"s", "b", "a"}},              // but never as the text's first byte
        {"\x98" "ba", {"z'", "b", "a"}},       // while s-acute is
        {"asiba", {"a", "s'", "i", "b", "a"}},
        {"aszba", {"a", "Z", "b", "a"}},
        {"ac", {"a", "ts"}},
        {"acb", {"a", "dz", "p"}},
        {"a cib", {"a", " ", "ts'", "i", "p"}},
        {"acib", {"a", "ts'", "i", "p"}},
        {"aczba", {"a", "dZ", "b", "a"}},
        {"\x86", {"ts'"}},
        {"\x86" "ba", {"ts'", "b", "a"}},
    });
}

TEST(Transcribe, DevoicingOfZ) {
    ExpectTranscriptions({
        {"z", {"s"}},
        {"azk", {"a", "s", "k"}},
        {"azia", {"a", "z'", "a"}},
        {"zib", {"z'", "i", "p"}},
        {"azi ", {"a", "z'", "i", " "}},
        {"\xAB", {"s'"}},
        {"\xAB" "a", {"z'", "a"}},
    });
}

TEST(Transcribe, NasalVowels) {
    ExpectTranscriptions({
        // At a word's end the e-ogonek is a plain e, the a-ogonek stays nasal.
        {"id\xA9", {"i", "d", "e"}},
        {"id\xA9.", {"i", "d", "e", "."}},
        {"id\xA9?", {"i", "d", "e", "?"}},
        {"\xA9 a", {"e", " ", "a"}},
        {"\xA9,", {"e", ","}},
        {"\xA9!", {"e", "!"}},
        {"s\xB9 a", {"s", "o~", " ", "a"}},
        {"s\xB9,", {"s", "o~", ","}},
        {"r\xA9ka", {"r", "eN", "k", "a"}},
        {"z\xA9" "by", {"z", "em", "b", "I"}},                 // zęby
        {"r\xA9" "ce", {"r", "en", "ts", "e"}},                // ręce
        {"b\xA9" "dzie", {"b", "en'", "dz'", "e"}},            // będzie
        {"\xA9" "ci", {"en'", "ts'", "i"}},
        {"\xA9" "d\xAB", {"en'", "ts'"}},
        {"\xA9" "d", {"en", "t"}},
        {"\xA9t", {"en", "t"}},
        {"\xA9\x88", {"e", "w"}},
        {"z\xB9" "b", {"z", "om", "p"}},                       // ząb
        {"z\xB9" "b?", {"z", "om", "p", "?"}},
        {"z\xA5" "b", {"z", "om", "p"}},                       // as typed: lowercasing makes 0xA5 the a-ogonek
        {"\xB9" "d", {"on", "t"}},
        {"\xB9" "dzi", {"on'", "dz'", "i"}},
        {"\xB9l", {"o", "l"}},
        {"\xB9!", {"o~", "!"}},
        {"\xB9" "g", {"oN", "k"}},
        {"\xB9\x86", {"on'", "ts'"}},
        {"\xB9" "c", {"on", "ts"}},
        {"\xB9" "ch", {"o~", "x"}},
        {"\xA9" "ch", {"e~", "x"}},
        {"\xA9" "cz", {"en", "tS"}},
        // Where no row holds, the vowel stays nasal; ą before t gives "on" as ę does.
        {"\xA9s", {"e~", "s"}},
        {"\xA9" "a", {"e~", "a"}},
        {"k\xB9t", {"k", "on", "t"}},                          // kąt
        {"s\xB9 tu", {"s", "o~", " ", "t", "u"}},              // są tu
        {"\xB9" "r", {"o~", "r"}},
    });
}

// Every symbol the transcription makes has a row of its own in the phone table: a phone of the
// voice, a combined nasal or a mark that grouping takes out.
TEST(Transcribe, MakesOnlySymbolsOfThePhoneTable) {
    // Czy szybki chrząszcz brzmi w trzcinie? Dzwon, dźwięk i dżem; siano, zima, ciało, dzień, koń,
    // źle, ćma, śnieg, łóżko, pięć gęsi, są tu!
    const std::string line =
        "Czy szybki chrz\xA5szcz brzmi w trzcinie? Dzwon, d\xABwi\xA9k i d\xBE" "em; siano, zima, cia\x88o, "
        "dzie\xE4, ko\xE4, \xABle, \x86ma, \x98nieg, \x88\xA2\xBEko, pi\xA9\x86 g\xA9si, s\xA5 tu!";
    const Symbols symbols = TranscriptionOf(line);
    ASSERT_FALSE(symbols.empty());
    for (const std::string& symbol : symbols) {
        EXPECT_EQ(FactsOf(CString(symbol)).symbol, symbol);
    }
}

// The walk rewrites phones in place: the survivors are the very objects the text was built
// into, in text order, with their durations and pitches. The dropped ones are destroyed, which
// the leak checker sees.
TEST(Transcribe, KeepsThePhoneObjectsItDoesNotDrop) {
    const ConsoleCapture console;
    auto sentence = CSentence::BuiltThrough(CSentence::Stage::kElideL, CString("cicho szcz\xA9" "dzi ni"));
    const CTransList& list = sentence->List();
    std::vector<CObject*> before(list.begin(), list.end());

    sentence->Run(CSentence::Stage::kTranscribe);

    EXPECT_EQ(SymbolsOf(list), (Symbols{"ts'", "i", "x", "o", " ", "S", "tS", "en'", "dz'", "i", " ", "n'", "i"}));
    EXPECT_EQ(sentence->Text().Bytes(), "cicho szcz\xA9" "dzi ni");
    size_t next = 0;
    for (CObject* phone : list) {
        while (next < before.size() && before[next] != phone) ++next;
        ASSERT_LT(next, before.size()) << "a phone that was not in the list, or out of order";
        EXPECT_EQ(static_cast<CTrans*>(phone)->GetDuration(), 80);
        EXPECT_EQ(static_cast<CTrans*>(phone)->GetPitch(), 220);
        ++next;
    }
}

}  // namespace
