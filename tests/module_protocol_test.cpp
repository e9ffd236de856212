#include <gtest/gtest.h>

#include <cmath>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "sd_mowa/protocol.h"
#include "sd_mowa/settings.h"

// The output module's protocol as lines, and the settings it takes from them.
namespace {

std::vector<std::string> LinesFrom(const std::vector<std::string>& pieces) {
    ServerLines lines;
    std::vector<std::string> whole;
    for (const std::string& piece : pieces) {
        lines.Feed(piece);
        while (const std::optional<std::string> line = lines.Next()) whole.push_back(*line);
    }
    return whole;
}

TEST(ModuleProtocol, TakesWholeLinesWhateverThePiecesTheyComeIn) {
    EXPECT_EQ(LinesFrom({"SP", "EAK\n<speak>a", "</speak>\n.\nST", "OP\n", "QUI"}),
              (std::vector<std::string>{"SPEAK", "<speak>a</speak>", ".", "STOP"}));
    EXPECT_EQ(LinesFrom({"\n\nx\n"}), (std::vector<std::string>{"", "", "x"}));
}

TEST(ModuleProtocol, CutsAnOverlongLineAndGoesOnAtTheNext) {
    const std::string overlong(ServerLines::kLongestLine + 5000, 'a');
    const std::vector<std::string> lines = LinesFrom({overlong.substr(0, 700000), overlong.substr(700000), "\nnext\n"});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), ServerLines::kLongestLine);
    EXPECT_TRUE(lines[0] == std::string(ServerLines::kLongestLine, 'a'));
    EXPECT_EQ(lines[1], "next");
}

TEST(ModuleProtocol, TakesBackTheDotTheServerPutsBeforeALineThatStartsWithOne) {
    EXPECT_EQ(Unstuffed(".."), ".");
    EXPECT_EQ(Unstuffed("...<mark name=\"__spd_0\"/>"), "..<mark name=\"__spd_0\"/>");
    EXPECT_EQ(Unstuffed("..b"), ".b");
    EXPECT_EQ(Unstuffed("a.b"), "a.b");
    EXPECT_EQ(Unstuffed(""), "");
}

TEST(ModuleProtocol, RepliesKeepEachOfTheirLinesOneLine) {
    EXPECT_EQ(Reply(299, {"ready"}, "OK LOADED SUCCESSFULLY"), "299-ready\n299 OK LOADED SUCCESSFULLY\n");
    EXPECT_EQ(Reply(399, {"voice \"x\nforged\"", "two"}, "ERR CANT INIT MODULE"),
              "399-voice \"x forged\"\n399-two\n399 ERR CANT INIT MODULE\n");
    EXPECT_EQ(Reply(700, {"a\rb"}, "INDEX MARK"), "700-a b\n700 INDEX MARK\n");
}

TEST(ModuleProtocol, AudioEscapesLineFeedsAndTheEscapeByte) {
    const std::vector<std::int16_t> samples = {0x0A7D, 0x2A0A, 0x1234, 0x5D7D};
    const std::string event = AudioEvent(samples.data(), samples.size(), 16000);
    const std::string head = "705-bits=16\n705-num_channels=1\n705-sample_rate=16000\n705-num_samples=4\n705-AUDIO";
    ASSERT_EQ(event.compare(0, head.size(), head), 0) << event;
    const std::string tail = "\n705 AUDIO\n";
    ASSERT_EQ(event.compare(event.size() - tail.size(), tail.size(), tail), 0);
    const std::string data = event.substr(head.size() + 1, event.size() - head.size() - 1 - tail.size());
    EXPECT_EQ(event[head.size()], '\0');
    EXPECT_EQ(data.find('\n'), std::string::npos);
    std::string raw(samples.size() * 2, '\0');
    std::memcpy(raw.data(), samples.data(), raw.size());
    std::string expected;
    for (const char byte : raw) {
        if (byte == '\n' || byte == '\x7D') {
            expected += '\x7D';
            expected += static_cast<char>(byte ^ 0x20);
        } else {
            expected += byte;
        }
    }
    EXPECT_EQ(data, expected);
    EXPECT_EQ(data.size(), raw.size() + 4);
}

TEST(ModuleSettings, TakesWhatTheServerSetsAndRefusesTheRest) {
    SpeechSettings settings;
    for (const char* line : {"rate=40", "pitch=-20", "volume=50", "punctuation_mode=most", "punctuation_some=@#",
                             "spelling_mode=on", "cap_let_recogn=icon", "voice=female1", "synthesis_voice=pl1",
                             "language=szl", "pitch_range=30"}) {
        EXPECT_TRUE(ApplySetting(line, settings)) << line;
    }
    EXPECT_EQ(settings.rate, 40);
    EXPECT_EQ(settings.pitch, -20);
    EXPECT_EQ(settings.volume, 50);
    EXPECT_EQ(settings.punctuation, Punctuation::kMost);
    EXPECT_EQ(settings.punctuationSome, "@#");
    EXPECT_TRUE(settings.spelling);
    EXPECT_EQ(settings.capitals, CapitalLetters::kIcon);
    EXPECT_EQ(settings.voiceType, "female1");
    EXPECT_EQ(settings.synthesisVoice, "pl1");
    EXPECT_EQ(settings.language, "szl");
    EXPECT_DOUBLE_EQ(settings.TimeRatio(), std::pow(3.0, -0.4)) << "40 is 3 to the power 0.4 times as fast";
    EXPECT_DOUBLE_EQ(settings.FrequencyRatio(), 0.9);
    EXPECT_DOUBLE_EQ(settings.VolumeRatio(), 0.75);

    for (const char* line : {"rate=fast", "rate=", "punctuation_mode=loud", "spelling_mode=yes", "cap_let_recogn=x",
                             "colour=blue", "no equals sign"}) {
        EXPECT_FALSE(ApplySetting(line, settings)) << line;
    }
    EXPECT_EQ(settings.rate, 40) << "a refused value changed the setting";
    EXPECT_EQ(settings.punctuation, Punctuation::kMost);

    EXPECT_TRUE(ApplySetting("rate=1000", settings));
    EXPECT_EQ(settings.rate, 100);
    for (const char* line : {"rate=NULL", "punctuation_mode=NULL", "punctuation_some=NULL", "cap_let_recogn=NULL",
                             "synthesis_voice=NULL"}) {
        EXPECT_TRUE(ApplySetting(line, settings)) << line;
    }
    EXPECT_EQ(settings.rate, 0);
    EXPECT_EQ(settings.punctuation, Punctuation::kNone);
    EXPECT_FALSE(settings.punctuationSome);
    EXPECT_EQ(settings.capitals, CapitalLetters::kNone);
    EXPECT_EQ(settings.synthesisVoice, "");
}

TEST(ModuleSettings, MapsTheServersRangesAsTheGenericModuleDid) {
    SpeechSettings settings;
    EXPECT_DOUBLE_EQ(settings.TimeRatio(), 1.0);
    EXPECT_DOUBLE_EQ(settings.FrequencyRatio(), 1.0);
    EXPECT_DOUBLE_EQ(settings.VolumeRatio(), 1.0);
    settings.rate = -100;
    settings.pitch = 100;
    settings.volume = -100;
    EXPECT_DOUBLE_EQ(settings.TimeRatio(), 2.0);
    EXPECT_DOUBLE_EQ(settings.FrequencyRatio(), 1.5);
    EXPECT_DOUBLE_EQ(settings.VolumeRatio(), 0.0);
}

}  // namespace
