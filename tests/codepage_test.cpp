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

}  // namespace
