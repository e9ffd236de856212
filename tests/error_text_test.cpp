#include <gtest/gtest.h>

#include <string>

#include "mbrplay/error_text.h"
#include "platform/visible_text.h"

namespace {

using mbrplay::ErrorText;

// "\xC5\xBC" is z with a dot above and "\xE2\x82\xAC" the euro sign, in UTF-8.
TEST(ErrorText, NamesAreShortenedInTheMiddleOnCharacterBoundaries) {
    struct Case {
        std::string text;
        std::size_t room;
        std::string expected;
    };
    const Case cases[] = {
        {"/tmp/short.wav", 14, "/tmp/short.wav"},
        {"/tmp/abcdefghij/x.wav", 13, "/tmp/...x.wav"},
        {"\xC5\xBC\xC5\xBC\xC5\xBC\xC5\xBC\xC5\xBC", 8, "\xC5\xBC...\xC5\xBC"},
        {"a\xE2\x82\xAC" "bcdefgh\xE2\x82\xAC", 9, "a...\xE2\x82\xAC"},
        // Bytes that are not UTF-8 are characters of their own.
        {"\xA5\xA5\xA5\xA5\xA5\xA5\xA5\xA5", 7, "\xA5\xA5...\xA5\xA5"},
    };
    for (const Case& c : cases) {
        const std::string shortened = ShortenedInTheMiddle(c.text, c.room);
        EXPECT_EQ(shortened, c.expected) << c.text;
        EXPECT_LE(shortened.size(), c.room) << c.text;
    }
    EXPECT_EQ(CharacterBoundary("a\xC5\xBC", 2), 1u);
    EXPECT_EQ(CharacterBoundary("a\xE2\x82\xAC", 3), 1u);
    EXPECT_EQ(CharacterBoundary("a\xE2\x82\xAC", 4), 4u);
}

TEST(ErrorText, QuotedTextShowsEveryControlCharacterAndStrayByteEscaped) {
    struct Case {
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"line:\r\x1B[2J\tx\x7F", "line:^M^[[2J^Ix^?"},
        {"C1: \xC2\x85 \xC2\x9B \xC2\x9F, not C1: \xC2\xA0", "C1: \\u0085 \\u009B \\u009F, not C1: \xC2\xA0"},
        {"stray: \xFF \xA5 \xC5", "stray: \\xFF \\xA5 \\xC5"},
        // An overlong form and a surrogate are no UTF-8 either.
        {"\xC0\xAF \xED\xA0\x80", "\\xC0\\xAF \\xED\\xA0\\x80"},
        {"Polish: \xC5\xBC\xC3\xB3\xC5\x82\xE2\x82\xAC", "Polish: \xC5\xBC\xC3\xB3\xC5\x82\xE2\x82\xAC"},
    };
    for (const Case& c : cases) EXPECT_EQ(Visible(c.text, 100), c.shown) << c.text;
}

TEST(ErrorText, QuotedTextIsCutAfterAWholeCharacterOrEscape) {
    struct Case {
        std::string text;
        std::size_t room;
        std::string shown;
    };
    const Case cases[] = {
        {"abcdefghij", 10, "abcdefghij"},
        {"abcdefghijk", 10, "abcdefg..."},
        {"\xC5\xBC\xC5\xBC\xC5\xBC\xC5\xBC\xC5\xBC\xC5\xBC", 10, "\xC5\xBC\xC5\xBC\xC5\xBC..."},
        {"abcde\r\rxyz", 10, "abcde^M..."},
        {"abcdef\xFFxyz", 10, "abcdef..."},
    };
    for (const Case& c : cases) {
        const std::string shown = Visible(c.text, c.room);
        EXPECT_EQ(shown, c.shown) << c.text;
        EXPECT_LE(shown.size(), c.room) << c.text;
    }
}

TEST(ErrorText, ALongSentenceGivesUpTheMiddleOfItsNamesThenTheEndOfItsQuote) {
    const std::string longPath = "/tmp/" + std::string(200, 'a') + "/x.wav";
    ErrorText text("cannot write WAV file \"");
    text.AddName(longPath).Add("\": No such file or directory");
    const std::string fitted = text.Fitted(100);
    EXPECT_EQ(fitted.rfind("cannot write WAV file \"/tmp/aaa", 0), 0u) << fitted;
    EXPECT_NE(fitted.find("aaa...aaa"), std::string::npos) << fitted;
    EXPECT_EQ(fitted.substr(fitted.size() - 37), "aaa/x.wav\": No such file or directory") << fitted;
    EXPECT_EQ(fitted.size(), 100u);
    EXPECT_EQ(text.Whole(), "cannot write WAV file \"" + longPath + "\": No such file or directory");

    // Two names share the room alike; a short sentence is left whole.
    ErrorText two("engine ");
    two.AddName(std::string(100, 'e')).Add(" voice ").AddName(std::string(50, 'v')).Add(" failed");
    EXPECT_EQ(two.NameRoom(80), 29u);
    EXPECT_EQ(two.Fitted(80), "engine " + std::string(13, 'e') + "..." + std::string(13, 'e') + " voice " +
                                  std::string(13, 'v') + "..." + std::string(13, 'v') + " failed");
    EXPECT_EQ(two.NameRoom(1000), 100u);

    // Names stop at 24 bytes; the quote then takes what room is left, down to 24 bytes.
    ErrorText quoted("the engine ");
    quoted.AddName(std::string(100, 'p')).Add(" failed: ").AddQuote(std::string(100, 'r'), 100);
    const std::string cut = quoted.Fitted(80);
    EXPECT_EQ(cut, "the engine " + std::string(11, 'p') + "..." + std::string(10, 'p') + " failed: " +
                       std::string(33, 'r') + "...");
}

}  // namespace
