#include <gtest/gtest.h>

#include <cerrno>
#include <sstream>
#include <string>
#include <system_error>

#include "console/line_reader.h"

namespace {

struct LineCase {
    const char* name;
    std::string input;
    std::string line;
    bool cut;
    bool notUtf8 = false;
};

TEST(LineReader, TakesTheLineAsTheConsoleWouldDeliverIt) {
    const LineCase cases[] = {
        {"plain", "Kot pije.\nrest", "Kot pije.", false},
        {"no newline", "Kot", "Kot", false},
        {"empty line", "\n", "", false},
        {"no input", "", "", false},
        {"carriage return", "Kot.\r\n", "Kot.", false},
        {"white space is a space", "Kot\tpije\v\fmleko\rdzi\r\n", "Kot pije  mleko dzi", false},
        {"control bytes are spaces", "Kot\x1B]0;x\x07pije\x7F\x01.\n", "Kot ]0;x pije  .", false},
        {"decomposed UTF-8 is composed", "z\xCC\x87o\xCC\x81\xC5\x82" "c\xCC\x81\n", "\xBE\xA2\x88\x86", false},
        {"NUL ends the line", std::string("ab\0cd\n", 6), "ab", false},
        {"UTF-8 becomes 852", "\xC5\xBC\xC3\xB3\xC5\x82w \xC4\x85\n", "\xBE\xA2\x88w \xA5", false},
        {"UTF-8 capitals", "\xC5\x81\xC3\x93\x44\xC5\xB9\n", "\x9D\xE0" "D\x8D", false},
        {"character 852 lacks", "a\xE2\x82\xAC" "b\n", "a b", false},
        {"852 bytes stay", "\xBE\xA2\x88w \xA5\n", "\xBE\xA2\x88w \xA5", false, true},
        {"invalid UTF-8 stays", "a\xC5(b\n", "a\xC5(b", false, true},
        {"exactly 3999", std::string(3999, 'a') + "\n", std::string(3999, 'a'), false},
        {"4000 is cut", std::string(4000, 'a') + "\n", std::string(3999, 'a'), true},
    };
    for (const LineCase& c : cases) {
        std::istringstream in(c.input);
        const TypedLine line = ReadTypedLine(in);
        EXPECT_EQ(line.bytes, c.line) << c.name;
        EXPECT_EQ(line.cut, c.cut) << c.name;
        EXPECT_EQ(line.notUtf8, c.notUtf8) << c.name;
        EXPECT_FALSE(line.readError) << c.name;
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

// Three bytes of UTF-8 compose into one 852 letter: a line of 3999 such letters is not cut.
TEST(LineReader, CutsDecomposedLinesAfterComposition) {
    std::string dots;
    for (int i = 0; i < 3999; ++i) dots += "z\xCC\x87";
    std::istringstream whole(dots + "\n");
    const TypedLine fits = ReadTypedLine(whole);
    EXPECT_EQ(fits.bytes, std::string(3999, '\xBE'));
    EXPECT_FALSE(fits.cut);

    std::istringstream longer(dots + dots + "\n");
    const TypedLine cut = ReadTypedLine(longer);
    EXPECT_EQ(cut.bytes, std::string(3999, '\xBE'));
    EXPECT_TRUE(cut.cut);
}

TEST(LineReader, LeavesTheRestOfALongLineUnread) {
    std::istringstream in(std::string(100000, 'x') + "\nnext");
    const TypedLine line = ReadTypedLine(in);
    EXPECT_TRUE(line.cut);
    EXPECT_EQ(line.bytes.size(), 3999u);
    std::string rest;
    std::getline(in, rest);
    EXPECT_EQ(rest.size() + kMaxLineReadBytes, 100000u);
}

// A buffer that gives a few bytes and then fails as a read of a directory does.
class FailingBuffer : public std::streambuf {
protected:
    int_type underflow() override {
        if (m_given) throw std::system_error(EISDIR, std::generic_category());
        m_given = true;
        setg(m_bytes, m_bytes, m_bytes + 3);
        return traits_type::to_int_type(m_bytes[0]);
    }

private:
    char m_bytes[3] = {'K', 'o', 't'};
    bool m_given = false;
};

TEST(LineReader, AReadErrorIsNotALine) {
    FailingBuffer buffer;
    std::istream in(&buffer);
    const TypedLine line = ReadTypedLine(in);
    EXPECT_EQ(line.readError, std::error_code(EISDIR, std::generic_category()));
    EXPECT_EQ(line.bytes, "");
}

TEST(LineReader, TheEndOfInputIsNoError) {
    std::istringstream in("Kot");
    const TypedLine line = ReadTypedLine(in);
    EXPECT_FALSE(line.readError);
    EXPECT_TRUE(in.eof());
    EXPECT_EQ(ReadTypedLine(in).bytes, "");
}

}  // namespace
