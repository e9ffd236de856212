#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "mbrplay/au_stream.h"
#include "tests/support/au_bytes.h"

namespace {

TEST(PlayerAuStream, DecodesBigEndianSamplesFromPiecesOfAnySize) {
    const std::vector<std::int16_t> samples = {0x0102, -2, 0x7FFF, -32768, 0, 0x00FF, -256};
    const std::string stream = AuStream(22050, samples, 13);
    for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}, stream.size()}) {
        mbrplay::AuStreamDecoder decoder;
        std::vector<std::int16_t> decoded;
        for (std::size_t at = 0; at < stream.size(); at += piece) {
            const std::string part = stream.substr(at, piece);
            decoder.Feed(reinterpret_cast<const std::uint8_t*>(part.data()), part.size(), decoded);
        }
        EXPECT_TRUE(decoder.HeaderComplete()) << "pieces of " << piece;
        EXPECT_EQ(decoder.SampleRate(), 22050u) << "pieces of " << piece;
        EXPECT_EQ(decoded, samples) << "pieces of " << piece;
        EXPECT_NO_THROW(decoder.CheckEnded());
    }
}

TEST(PlayerAuStream, RefusesHeadersOfOtherAudio) {
    struct Case {
        const char* name;
        std::string stream;
        const char* reason;
    };
    std::string shortOffset = AuStream(16000, {1});
    shortOffset[7] = 16;
    const Case cases[] = {
        {"WAV, not .au", "RIFF" + AuStream(16000, {1}).substr(4), "not Sun .au"},
        {"a short message", "Error!\n", "not Sun .au"},
        {"offset inside the fixed header", shortOffset, "16 bytes long"},
        {"mu-law", AuStream(16000, {1}, 4, 1), "encoding 1"},
        {"stereo", AuStream(16000, {1}, 4, 3, 2), "2 channels"},
    };
    for (const Case& c : cases) {
        mbrplay::AuStreamDecoder decoder;
        std::vector<std::int16_t> decoded;
        try {
            decoder.Feed(reinterpret_cast<const std::uint8_t*>(c.stream.data()), c.stream.size(), decoded);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << c.name << ": " << error.what();
        }
        EXPECT_TRUE(decoded.empty()) << c.name;
    }
}

TEST(PlayerAuStream, AStreamEndingInsideItsHeaderIsAnError) {
    const std::string stream = AuStream(16000, {}, 16);
    for (const std::size_t length : {std::size_t{0}, std::size_t{10}, std::size_t{24}, stream.size() - 1}) {
        mbrplay::AuStreamDecoder decoder;
        std::vector<std::int16_t> decoded;
        decoder.Feed(reinterpret_cast<const std::uint8_t*>(stream.data()), length, decoded);
        EXPECT_THROW(decoder.CheckEnded(), std::runtime_error) << length << " bytes";
    }
    mbrplay::AuStreamDecoder whole;
    std::vector<std::int16_t> decoded;
    whole.Feed(reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size(), decoded);
    EXPECT_NO_THROW(whole.CheckEnded()) << "a header and no samples is silence, not an error";
}

}  // namespace
