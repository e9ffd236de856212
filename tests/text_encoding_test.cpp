#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "front/text_encoding.h"

namespace {

// "Zażółć gęślą jaźń" in each code page, and in UTF-8.
const std::string kIso = "Za\xBF\xF3\xB3\xE6 g\xEA\xB6l\xB1 ja\xBC\xF1";
const std::string kWindows = "Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1";
const std::string k852 = "Za\xBE\xA2\x88\x86 g\xA9\x98l\xA5 ja\xAB\xE4";
const std::string kUtf8 = u8"Zażółć gęślą jaźń";

TEST(TextEncoding, ThePolishCodePageIsToldByItsLetters) {
    EXPECT_EQ(PolishCodePageOf(kIso), std::optional<std::string>("ISO-8859-2"));
    EXPECT_EQ(PolishCodePageOf(kWindows), std::optional<std::string>("WINDOWS-1250"));
    EXPECT_EQ(PolishCodePageOf(k852), std::nullopt) << "852 is read as the dialogue reads it";
    EXPECT_EQ(PolishCodePageOf("abc"), std::nullopt);
}

TEST(TextEncoding, ConvertsPieceByPieceAndMarksWhatIsNoCharacter) {
    ToUtf8 iso("ISO-8859-2");
    EXPECT_EQ(iso.Convert(kIso), kUtf8);
    ToUtf8 utf16("UTF-16LE");
    const std::string text("K\0o\0t\0", 6);
    std::string converted = utf16.Convert(text.substr(0, 3));
    converted += utf16.Convert(text.substr(3));
    EXPECT_EQ(converted, "Kot") << "a character cut between reads";
    ToUtf8 utf8("UTF-8");
    EXPECT_EQ(utf8.Convert("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
    EXPECT_THROW(ToUtf8("no-such-encoding"), UnknownEncodingError);
}

TEST(TextEncoding, AUtf8CharacterCutAtTheEndOfAReadIsStillUtf8) {
    EXPECT_TRUE(IsUtf8Piece(kUtf8));
    EXPECT_TRUE(IsUtf8Piece(kUtf8.substr(0, 3)));  // "Za" and the first byte of ż
    EXPECT_FALSE(IsUtf8Piece(kIso));
    EXPECT_FALSE(IsUtf8Piece("ab\xC4" "c"));
}

}  // namespace
