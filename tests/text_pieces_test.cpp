#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/text_pieces.h"

namespace {

std::vector<std::string> PiecesOf(const std::string& text, bool* notUtf8 = nullptr) {
    TextInput input = TextInput::FromWords(text);
    TextPieces pieces(input);
    std::vector<std::string> all;
    while (std::optional<std::string> piece = pieces.Next()) all.push_back(*piece);
    if (notUtf8) *notUtf8 = pieces.NotUtf8();
    return all;
}

std::string Repeated(const std::string& unit, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += unit;
    return text;
}

TEST(TextPieces, SentencesAreMendedBeforeTheyAreCut) {
    // 3998 letters of two UTF-8 bytes each and a full stop fit one piece once they are 852 bytes.
    const std::vector<std::string> whole = PiecesOf(Repeated("\xC4\x85", 3998) + ".");
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_TRUE(whole[0] == Repeated("\xA5", 3998) + ".");

    const std::vector<std::string> pieces = PiecesOf(Repeated("\xC4\x85\xC4\x85\xC4\x85 ", 1500));  // 6000 bytes in 852
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_TRUE(pieces[0] == Repeated("\xA5\xA5\xA5 ", 999) + "\xA5\xA5\xA5") << "cut at the last space within 3999 bytes";
    EXPECT_TRUE(pieces[1] == Repeated("\xA5\xA5\xA5 ", 499) + "\xA5\xA5\xA5");
}

TEST(TextPieces, EachSentenceIsReadInItsOwnEncoding) {
    bool notUtf8 = false;
    EXPECT_EQ(PiecesOf("\xC5\xBC\xC3\xB3\xC5\x82w. \xBE\xA2\x88w!\tKot\x01pije", &notUtf8),
              (std::vector<std::string>{"\xBE\xA2\x88w.", "\xBE\xA2\x88w!", "Kot pije"}));
    EXPECT_TRUE(notUtf8);
    EXPECT_EQ(PiecesOf("Kot. \xC5\xBC\xC3\xB3\xC5\x82w.", &notUtf8), (std::vector<std::string>{"Kot.", "\xBE\xA2\x88w."}));
    EXPECT_FALSE(notUtf8);
}

TEST(TextPieces, ATextLongerThanOneReadKeepsItsSentencesWhole) {
    const std::string sentence = "Ala ma kota i psa. ";
    const std::vector<std::string> pieces = PiecesOf(Repeated(sentence, 5000));  // about 95 KB
    ASSERT_EQ(pieces.size(), 5000u);
    for (const std::string& piece : pieces) ASSERT_EQ(piece, "Ala ma kota i psa.");
}

}  // namespace
