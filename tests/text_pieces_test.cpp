#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "front/text_pieces.h"
#include "text/sentence.h"

namespace {

std::vector<std::string> PiecesOf(const std::string& text, bool* notUtf8 = nullptr,
                                  reading::Numbers numbers = reading::Numbers::kAsWords) {
    TextInput input = TextInput::FromWords(text);
    TextPieces pieces(input, numbers);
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

TEST(TextPieces, TheLastPieceOfAParagraphSaysSo) {
    const std::string text = "Kot pije. Pies je.\n  \nNowy akapit\nbez kropki\n\n\n" + Repeated("kot ", 1200) + "\n\nKoniec.";
    TextInput input = TextInput::FromWords(text);
    TextPieces pieces(input);
    std::vector<bool> ends;
    while (pieces.Next()) ends.push_back(pieces.EndsParagraph());
    EXPECT_EQ(ends, (std::vector<bool>{false, true, true, false, true, false}))
        << "the long sentence's second piece ends its paragraph, not its first";
}

TEST(TextPieces, EachSentenceIsReadInItsOwnEncoding) {
    bool notUtf8 = false;
    EXPECT_EQ(PiecesOf("\xC5\xBC\xC3\xB3\xC5\x82w. \xBE\xA2\x88w!\tKot\x01pije", &notUtf8),
              (std::vector<std::string>{"\xBE\xA2\x88w.", "\xBE\xA2\x88w!", "Kot pije"}));
    EXPECT_TRUE(notUtf8);
    EXPECT_EQ(PiecesOf("Kot. \xC5\xBC\xC3\xB3\xC5\x82w.", &notUtf8), (std::vector<std::string>{"Kot.", "\xBE\xA2\x88w."}));
    EXPECT_FALSE(notUtf8);
}

TEST(TextPieces, SentencesAreReadAloud) {
    bool notUtf8 = true;
    EXPECT_EQ(PiecesOf(u8"Mam 12 kotów. Jem np. jabłka, gruszki itd. Kot.", &notUtf8),
              (std::vector<std::string>{"Mam dwana\x98" "cie kot\xA2w.",
                                        "Jem na przyk\x88" "ad jab\x88ka, gruszki i tak dalej.", "Kot."}));
    EXPECT_FALSE(notUtf8);
    EXPECT_EQ(PiecesOf("Jest -3\xF8" "C.", &notUtf8), (std::vector<std::string>{"Jest minus trzy stopnie Celsjusza."}))
        << "852 text, with its degree sign";
    EXPECT_TRUE(notUtf8);
    EXPECT_EQ(PiecesOf("Mam 12 kotów.", nullptr, reading::Numbers::kDigitByDigit),
              (std::vector<std::string>{"Mam jeden dwa kot\xA2w."}));
}

// What no reader writes still comes in pieces of a line, with every word kept.
TEST(TextPieces, HostileTextsComeInPiecesOfALine) {
    const auto piecesWithin = [](const std::vector<std::string>& pieces) {
        for (const std::string& piece : pieces) {
            if (piece.empty() || piece.size() > static_cast<std::size_t>(kMaxLineBytes)) return false;
        }
        return !pieces.empty();
    };
    const auto onlyWords = [](const std::vector<std::string>& pieces, const std::string& word) {
        std::size_t count = 0;
        for (const std::string& piece : pieces) {
            for (std::size_t at = 0; at < piece.size(); at += word.size() + 1, ++count) {
                if (piece.compare(at, word.size(), word) != 0) return std::size_t(0);
            }
        }
        return count;
    };
    const std::vector<std::string> digits = PiecesOf(std::string(1000000, '7'));
    EXPECT_TRUE(piecesWithin(digits));
    EXPECT_EQ(onlyWords(digits, "siedem"), 1000000u);

    const std::vector<std::string> abbreviations = PiecesOf(Repeated("np. ", 100000) + "kot.");
    EXPECT_TRUE(piecesWithin(abbreviations));
    EXPECT_EQ(abbreviations.back().substr(abbreviations.back().size() - 16), "na przyk\x88" "ad kot.");

    const std::vector<std::string> roman = PiecesOf(std::string(10000, 'X'));
    EXPECT_EQ(roman, (std::vector<std::string>{std::string(3999, 'X'), std::string(3999, 'X'), std::string(2002, 'X')}));
}

TEST(TextPieces, ATextLongerThanOneReadKeepsItsSentencesWhole) {
    const std::string sentence = "Ala ma kota i psa. ";
    const std::vector<std::string> pieces = PiecesOf(Repeated(sentence, 5000));  // about 95 KB
    ASSERT_EQ(pieces.size(), 5000u);
    for (const std::string& piece : pieces) ASSERT_EQ(piece, "Ala ma kota i psa.");
}

}  // namespace
