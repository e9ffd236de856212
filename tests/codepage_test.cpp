#include <gtest/gtest.h>

#include <string>

#include "platform/codepage.h"

namespace {

// Every byte of code page 852 is a character of its own: through UTF-8 and back it stays itself.
TEST(CodePage852, EveryByteRoundTripsThroughUtf8) {
    std::string all;
    for (int byte = 1; byte < 256; ++byte) all += static_cast<char>(byte);
    const std::string utf8 = Cp852ToUtf8(all);
    EXPECT_EQ(Utf8ToCp852(utf8, '?'), all);
    EXPECT_EQ(Cp852ToUtf8("\xBE\xA2\x88\x86 g\xA9\x98l\xA5 ja\xAB\xE4"), u8"żółć gęślą jaźń");
}

TEST(CodePage852, RefusesMalformedUtf8) {
    for (const char* bad : {"\xC5", "\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "a\x80", "\xE2\x82"}) {
        EXPECT_EQ(Utf8ToCp852(bad, '?'), std::nullopt) << bad;
    }
    EXPECT_EQ(Utf8ToCp852(u8"1 € 2 \U0001F600", '?'), "1 ? 2 ?");
}

struct TypedCase {
    const char* name;
    std::string raw;
    std::string bytes;
    bool notUtf8;
};

TEST(TypedText, IsMendedIntoCp852) {
    const std::string nfcLetters = u8"ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ";
    // The same letters with each accent typed as a combining mark (ł has no decomposition).
    const std::string nfdLetters =
        u8"a\u0328c\u0301e\u0328łn\u0301o\u0301s\u0301z\u0301z\u0307 "
        u8"A\u0328C\u0301E\u0328ŁN\u0301O\u0301S\u0301Z\u0301Z\u0307";
    const TypedCase cases[] = {
        {"ASCII stays", "Kot pije.", "Kot pije.", false},
        {"control bytes and DEL are spaces", "a\x01" "b\x1B[2Jc\x7F" "d\te\r\n\x1F", "a b [2Jc d e   ", false},
        {"NUL is a space", std::string("a\0b", 3), "a b", false},
        {"UTF-8 becomes 852", u8"żółć", "\xBE\xA2\x88\x86", false},
        {"decomposed letters are composed", nfdLetters, Utf8ToCp852(nfcLetters, '?').value(), false},
        {"composed and decomposed mixed", u8"z\u0307o\u0301łć", "\xBE\xA2\x88\x86", false},
        {"a mark that composes to a letter outside Polish", u8"a\u0308", "a", false},
        {"letters outside Polish are their base letters", u8"Müller Dvořák Ibáñez ÇÉ ǖ", "Muller Dvorak Ibanez CE u", false},
        {"sharp s is ss", u8"Straße STRAẞE", "Strasse STRASSE", false},
        {"typographic marks are the ASCII ones", u8"a – b — c… „d” “e” ‘f’ ‚g‛ ‟h\u00A0i",
         "a - b - c... \"d\" \"e\" \"f\" \"g\" \"h i", false},
        {"a letter without a decomposition stays as 852 has it", u8"đø", "\xD0 ", false},
        {"a mark with no composed letter is a space", u8"q\u0301x", "q x", false},
        {"a character 852 lacks is a space", u8"1\u20AC2", "1 2", false},
        {"C1 controls are spaces", u8"a\u0085b\u009B", "a b ", false},
        {"852 bytes stay, flagged", "\xBE\xA2\x88\x86", "\xBE\xA2\x88\x86", true},
        {"852 letters outside Polish are their base letters", "\x81\x82\x87\xE1 \xA5\xBE", "uecss \xA5\xBE", true},
        // The bytes of ę and ś read as 852 hold the letters Ö and Ť.
        {"a stray byte in UTF-8: all taken as 852", u8"gęś \xFE", "g\xC4O\xC5T \xFE", true},
        {"852's no-break space is a space", "a\xFF" "b\xFF", "a b ", true},
        {"control bytes go in 852 text too", "\xBE\x1B\xA2", "\xBE \xA2", true},
    };
    for (const TypedCase& c : cases) {
        const Cp852Text text = TypedTextToCp852(c.raw);
        EXPECT_EQ(text.bytes, c.bytes) << c.name;
        EXPECT_EQ(text.notUtf8, c.notUtf8) << c.name;
    }
}

// The text mode reads the mended text before it becomes 852 bytes, so the mend keeps what the
// reading needs and the code page lacks.
TEST(TypedText, IsMendedInUtf8BeforeTheCodePage) {
    const MendedText utf8 = MendTypedText(u8"1 € − 2\t× 3‰ 5° Müller… „tak”");
    EXPECT_EQ(utf8.utf8, u8"1 € − 2 × 3‰ 5° Muller... \"tak\"");
    EXPECT_FALSE(utf8.notUtf8);
    EXPECT_EQ(MendedTextToCp852(utf8.utf8), "1     2 \x9E 3  5\xF8 Muller... \"tak\"");

    const MendedText cp852 = MendTypedText("\xBE\xA2\x88\x86 \x9E \x81");
    EXPECT_EQ(cp852.utf8, u8"żółć × u");
    EXPECT_TRUE(cp852.notUtf8);
    EXPECT_EQ(MendedTextToCp852(cp852.utf8), "\xBE\xA2\x88\x86 \x9E u");
}

}  // namespace
