#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "console/line_reader.h"

namespace {

struct LineCase {
    const char* name;
    std::string input;
    std::string line;
    bool cut;
};

TEST(LineReader, TakesTheLineAsTheConsoleWouldDeliverIt) {
    const LineCase cases[] = {
        {"plain", "Kot pije.\nrest", "Kot pije.", false},
        {"no newline", "Kot", "Kot", false},
        {"empty line", "\n", "", false},
        {"no input", "", "", false},
        {"carriage return", "Kot.\r\n", "Kot.", false},
        {"white space is a space", "Kot\tpije\v\fmleko\rdzi\r\n", "Kot pije  mleko dzi", false},
        {"NUL ends the line", std::string("ab\0cd\n", 6), "ab", false},
        {"UTF-8 becomes 852", "\xC5\xBC\xC3\xB3\xC5\x82w \xC4\x85\n", "\xBE\xA2\x88w \xA5", false},
        {"UTF-8 capitals", "\xC5\x81\xC3\x93\x44\xC5\xB9\n", "\x9D\xE0" "D\x8D", false},
        {"character 852 lacks", "a\xE2\x82\xAC" "b\n", "a b", false},
        {"852 bytes stay", "\xBE\xA2\x88w \xA5\n", "\xBE\xA2\x88w \xA5", false},
        {"invalid UTF-8 stays", "a\xC5(b\n", "a\xC5(b", false},
        {"exactly 3999", std::string(3999, 'a') + "\n", std::string(3999, 'a'), false},
        {"4000 is cut", std::string(4000, 'a') + "\n", std::string(3999, 'a'), true},
    };
    for (const LineCase& c : cases) {
        std::istringstream in(c.input);
        const TypedLine line = ReadTypedLine(in);
        EXPECT_EQ(line.bytes, c.line) << c.name;
        EXPECT_EQ(line.cut, c.cut) << c.name;
    }
}

TEST(LineReader, CutsUtf8LinesAfterConversionWithoutSplittingCharacters) {
    std::string ogonki;
    for (int i = 0; i < 3999; ++i) ogonki += "\xC4\x85";  // 7998 bytes of UTF-8, 3999 letters
    std::istringstream whole(ogonki + "\n");
    const TypedLine fits = ReadTypedLine(whole);
    EXPECT_EQ(fits.bytes, std::string(3999, '\xA5'));
    EXPECT_FALSE(fits.cut);

    std::string huge;
    for (int i = 0; i < 20000; ++i) huge += "\xE2\x94\x80";  // box-drawing line, 3 bytes each
    std::istringstream longer(huge + "\n");
    const TypedLine cut = ReadTypedLine(longer);
    EXPECT_EQ(cut.bytes, std::string(3999, '\xC4'));
    EXPECT_TRUE(cut.cut);
}

TEST(LineReader, LeavesTheRestOfALongLineUnread) {
    std::istringstream in(std::string(100000, 'x') + "\nnext");
    const TypedLine line = ReadTypedLine(in);
    EXPECT_TRUE(line.cut);
    EXPECT_EQ(line.bytes.size(), 3999u);
}

}  // namespace
