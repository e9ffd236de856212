#include <gtest/gtest.h>

#include <string>

#include "phones/trans.h"
#include "tests/support/console_capture.h"
#include "tests/support/stage_cases.h"
#include "text/sentence.h"

namespace {

std::string LowerOf(std::string bytes) {
    CString text(bytes);
    text.MakeLower();
    return text.Bytes();
}

struct LowerCase {
    unsigned char from;
    unsigned char to;
};

TEST(Lowercasing, MapsEveryByteAsTheCaseTableSays) {
    const LowerCase cases[] = {
        {'A', 'a'}, {'Z', 'z'}, {'a', 'a'}, {'@', '@'}, {'[', '['},
        // The small letters of code page 852 stay; 0xA5 is small a-ogonek and becomes 0xB9.
        {0xA5, 0xB9}, {0xA9, 0xA9}, {0x86, 0x86}, {0x88, 0x88}, {0xE4, 0xE4}, {0xA2, 0xA2},
        {0x98, 0x98}, {0xAB, 0xAB}, {0xBE, 0xBE},
        // The capitals of code page 852 become their small letters.
        {0xA4, 0xB9}, {0xA8, 0xA9}, {0x8F, 0x86}, {0x9D, 0x88}, {0xE3, 0xE4}, {0xE0, 0xA2},
        {0x97, 0x98}, {0x8D, 0xAB}, {0xBD, 0xBE},
        // The rest of the Windows-1250 table.
        {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8E, 0x9E}, {0xA3, 0xB3}, {0xAA, 0xBA}, {0xAF, 0xBF},
        {0xBC, 0xBE}, {0xC0, 0xE0}, {0xDE, 0xFE}, {0xD7, 0xD7}, {0xDF, 0xDF}, {0xFF, 0xFF},
    };
    for (const LowerCase& c : cases) {
        EXPECT_EQ(static_cast<unsigned char>(LowerOf(std::string(1, static_cast<char>(c.from)))[0]), c.to)
            << std::hex << "byte 0x" << int(c.from);
    }
}

TEST(Lowercasing, CapitalPolishWordsReachTheRulesAsSmallLetters) {
    EXPECT_EQ(LowerOf("\xBD" "ABA"), "\xBE" "aba");          // Żaba
    EXPECT_EQ(LowerOf("\x9D\xE0" "D\x8D"), "\x88\xA2" "d\xAB");  // ŁÓDŹ
}

TEST(DigitExpansion, WritesOneWordPerDigit) {
    const LineTextCase cases[] = {
        {"7", " siedem "},
        {"5", " pi\xA9\x86 "},
        {"12", " jeden  dwa "},
        {"6 i 9", " sze\x98\x86  i  dziewi\xA9\x86 "},
        {"a0b", "a zero b"},
        {"Kot 3.", "kot  trzy ."},
        {"", ""},
    };
    for (const LineTextCase& c : cases) {
        const ConsoleCapture console;
        auto sentence = CSentence::BuiltThrough(CSentence::Stage::kBuildPhones, CString(c.line));
        EXPECT_EQ(console.Text(), "NUMBERS\n");
        const CString& text = sentence->Text();
        EXPECT_EQ(text.Bytes(), c.text) << "line \"" << c.line << "\"";
        // One phone per byte of the expanded text, spaces included, with the default values.
        const CTransList& list = sentence->List();
        ASSERT_EQ(list.GetCount(), text.GetLength());
        for (int i = 0; i < text.GetLength(); ++i) {
            const CTrans* phone = list.GetTransAtIndex(i);
            EXPECT_EQ(phone->GetSymbol(), CString(static_cast<char>(text[i])));
            EXPECT_EQ(phone->GetDuration(), 80);
            EXPECT_EQ(phone->GetPitch(), 220);
        }
    }
}

// Only letters, spaces and . , ? ! reach the letter rules.
TEST(UnspeakableMarks, BecomePausesOrSpaces) {
    const LineTextCase cases[] = {
        {"Dobra - zgodzi\x88 si\xA9 troll.", "dobra , zgodzi\x88 si\xA9 troll."},
        {"M\xA2wi\xA5: Oby\x98 \xBEy\x88", "m\xA2wi\xB9, oby\x98 \xBEy\x88"},
        {"a;b(c)d", "a,b,c,d"},
        // A dash is a pause with a space or the text's edge on both sides, judged before any
        // byte around it is replaced.
        {"-", ","},
        {"- tak -", ", tak ,"},
        {"1-2", " jeden , dwa "},
        {"(-)", ", ,"},
        {"a -- b", "a    b"},
        {"6-latkami", " sze\x98\x86  latkami"},
        {"Polsko-Japo\xE4skiej", "polsko japo\xE4skiej"},
        // A pause before a spoken mark is left to the mark, so the sentence keeps its contour.
        {"Kot pije (mleko).", "kot pije ,mleko ."},
        {"Tak (nie) ?", "tak ,nie  ?"},
        {"Tak: , nie", "tak  , nie"},
        // Everything else that is not a letter parts words as a space.
        {"\"Tak\" + 'nie' * / [x] # _ ~", " tak     nie       x       "},
        {"\xB0\xAE\xAF\xF0\xFF", "     "},  // a shade, the angle quotes, the soft hyphen, the no-break space
        // The letters, Polish ones included, and the spoken marks stay.
        {"Za\xBE\xA2\x88\x86 g\xA9\x98l\xA5 ja\xAB\xE4, tak? Nie! Tak.", "za\xBE\xA2\x88\x86 g\xA9\x98l\xB9 ja\xAB\xE4, tak? nie! tak."},
    };
    for (const LineTextCase& c : cases) {
        const ConsoleCapture console;
        auto sentence = CSentence::BuiltThrough(CSentence::Stage::kReplaceUnspeakableMarks, CString(c.line));
        EXPECT_EQ(sentence->Text().Bytes(), c.text) << "line \"" << c.line << "\"";
    }
}

// x ends in the plain s (0x01) that no letter rule softens or joins.
TEST(ForeignLetters, AreThePolishLettersThatSayThem) {
    const LineTextCase cases[] = {
        {"Taxi", "tak\x01i"},
        {"xero", "k\x01" "ero"},
        {"quiz", "kwiz"},
        {"Iraq", "irak"},
        {"Aqua q", "akwa k"},
        {"VAT", "wat"},
        {"xx", "k\x01k\x01"},
        {"ksi\xA9ga", "ksi\xA9ga"},
    };
    for (const LineTextCase& c : cases) {
        const ConsoleCapture console;
        auto sentence = CSentence::BuiltThrough(CSentence::Stage::kReplaceForeignLetters, CString(c.line));
        EXPECT_EQ(sentence->Text().Bytes(), c.text) << "line \"" << c.line << "\"";
    }
}

TEST(DigitExpansion, WordsAreInsertedAfterLowercasing) {
    const ConsoleCapture console;
    auto sentence = CSentence::BuiltThrough(CSentence::Stage::kBuildPhones, CString("A1"));
    EXPECT_EQ(sentence->Text().Bytes(), "a jeden ");
}

}  // namespace
