#include <poll.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "mbrplay/mbrplay.h"
#include "mbrplay/phoneme_stream.h"
#include "mbrplay/voice_search.h"
#include "mbrplay/warm_engine.h"
#include "platform/cstring.h"
#include "tests/support/console_capture.h"
#include "tests/support/processes.h"
#include "tests/support/test_files.h"
#include "tests/support/wav_file.h"
#include "text/sentence.h"

// The engine kept running for one segment after another, as the speech service uses it.
namespace {

namespace fs = std::filesystem;
using mbrplay::WarmEngine;

const mbrplay::VoiceAndEngine kRealEngine{"/usr/share/mbrola/pl1/pl1", "/usr/bin/mbrola"};

std::string PhonemesOf(const std::string& sentence) {
    const ConsoleCapture quiet;
    return CSentence(CString(sentence)).PhonemeText();
}

// One segment through the engine, waited for at most a few seconds.
std::vector<std::int16_t> Segment(WarmEngine& engine, const std::string& phonemes,
                                  const mbrplay::SegmentProsody& prosody = {}) {
    std::vector<std::int16_t> samples;
    engine.Synthesise(phonemes, prosody);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!engine.Collect(samples)) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "the segment did not end";
            break;
        }
        std::vector<pollfd> watched;
        engine.Watch(watched);
        poll(watched.data(), watched.size(), 100);
    }
    return samples;
}

class Pieces final : public mbrplay::PhonemeSource {
public:
    explicit Pieces(std::vector<std::string> pieces) : pieces_(std::move(pieces)) {}
    std::optional<std::string> NextPiece() override {
        if (next_ == pieces_.size()) return std::string();
        return pieces_[next_++];
    }

private:
    std::vector<std::string> pieces_;
    std::size_t next_ = 0;
};

// The text mode's way: every piece through one run of the engine, into a WAV file.
std::vector<std::int16_t> OneRun(const std::vector<std::string>& pieces, const fs::path& dir,
                                 const mbrplay::StreamSettings& base = {}) {
    EXPECT_EQ(MBR_SetDatabase("pl1"), 0);
    Pieces source(pieces);
    mbrplay::StreamSettings settings = base;
    settings.wavFile = (dir / "one-run.wav").string();
    mbrplay::SpeakStream(source, settings);
    MBR_MBRUnload();
    const std::optional<Wav> wav = ReadWav(settings.wavFile);
    EXPECT_TRUE(wav);
    return wav ? wav->samples : std::vector<std::int16_t>{};
}

TEST(WarmEngine, EachSegmentEndsExactlyWhereItsPieceEndsInOneRun) {
    const TempDir dir;
    std::string longPiece;
    while (longPiece.size() < 200000) longPiece += PhonemesOf("Litwo, ojczyzno moja, ty jesteś jak zdrowie.");
    const std::vector<std::string> pieces = {PhonemesOf("Dzień dobry."), longPiece, PhonemesOf("Jak się masz?"),
                                             PhonemesOf("Kot.")};
    WarmEngine engine(kRealEngine, 1.0);
    std::vector<std::int16_t> spoken;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE("piece " + std::to_string(i));
        const std::vector<std::int16_t> segment = Segment(engine, pieces[i]);
        EXPECT_FALSE(segment.empty());
        spoken.insert(spoken.end(), segment.begin(), segment.end());
        // The pieces so far, spoken in one run, end where this segment ends: none of its audio
        // is left for the next one, and none of the next one's came early.
        const std::vector<std::string> sofar(pieces.begin(), pieces.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        EXPECT_TRUE(spoken == OneRun(sofar, dir.path())) << spoken.size() << " samples";
        EXPECT_FALSE(engine.Busy());
    }
    EXPECT_EQ(engine.SampleRate(), 16000u);
}

TEST(WarmEngine, SpeaksEachSegmentAtItsOwnRateAndPitchAndTheWholeAtItsVolume) {
    const TempDir dir;
    const std::string piece = PhonemesOf("Kot pije mleko.");
    const std::vector<std::int16_t> asItIs = OneRun({piece}, dir.path());
    mbrplay::StreamSettings slowHigh;
    slowHigh.timeRatio = 1.5;
    slowHigh.frequencyRatio = 1.25;
    WarmEngine engine(kRealEngine, 1.0);
    EXPECT_TRUE(Segment(engine, piece, {1.5, 1.25}) == OneRun({piece}, dir.path(), slowHigh));
    // A later segment is not the same samples as a first one (the engine goes on from where
    // its voice was), but it is as long, give or take a pitch period or two.
    const double ratio = static_cast<double>(Segment(engine, piece).size()) / static_cast<double>(asItIs.size());
    EXPECT_NEAR(ratio, 1.0, 0.02) << "the rate did not go back";

    mbrplay::StreamSettings loud;
    loud.volumeRatio = 2.0;
    WarmEngine loudEngine(kRealEngine, 2.0);
    EXPECT_TRUE(Segment(loudEngine, piece) == OneRun({piece}, dir.path(), loud));
    WarmEngine silentEngine(kRealEngine, 0.0);
    EXPECT_EQ(Segment(silentEngine, piece), std::vector<std::int16_t>(asItIs.size(), 0));
}

TEST(WarmEngine, AnEngineThatEndsIsReportedWithItsReason) {
    const TempDir dir;
    const fs::path stand = dir.path() / "mbrola";
    WriteExecutable(stand, "#!/bin/sh\nhead -n 3 > /dev/null; echo 'Segmentation fault in Concat' >&2; kill -KILL $$\n");
    const fs::path notAVoice = dir.path() / "pl1";
    WriteFile(notAVoice, "this is not a voice database");
    struct Case {
        const char* name;
        mbrplay::VoiceAndEngine voice;
        std::string expected;
    };
    const Case cases[] = {
        {"an engine that dies before its first audio", {kRealEngine.voicePath, stand.string()},
         "the speech engine " + stand.string() + " could not load the voice \"/usr/share/mbrola/pl1/pl1\" (killed by "
         "signal 9, Killed): Segmentation fault in Concat"},
        {"a broken voice", {notAVoice.string(), kRealEngine.enginePath},
         "the speech engine /usr/bin/mbrola could not load the voice \"" + notAVoice.string() + "\" (exit status "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::set<int> fdsBefore = OpenFds();
        {
            WarmEngine engine(c.voice, 1.0);
            try {
                Segment(engine, PhonemesOf("Kot pije mleko."));
                ADD_FAILURE() << "no failure";
            } catch (const mbrplay::EngineEnded& ended) {
                EXPECT_EQ(std::string(ended.what()).rfind(c.expected, 0), 0u) << ended.what();
            }
            EXPECT_FALSE(engine.Busy());
        }
        EXPECT_TRUE(NoChildLeft());
        EXPECT_EQ(OpenFds(), fdsBefore);
    }
}

TEST(WarmEngine, AnEngineKilledAfterItsFirstSegmentSaysItEnded) {
    WarmEngine engine(kRealEngine, 1.0);
    EXPECT_FALSE(Segment(engine, PhonemesOf("Kot.")).empty());
    // The one child of this test is the engine.
    for (const pid_t child : Children(getpid(), "mbrola")) kill(child, SIGKILL);
    try {
        Segment(engine, PhonemesOf("Pies."));
        ADD_FAILURE() << "no failure";
    } catch (const mbrplay::EngineEnded& ended) {
        EXPECT_EQ(std::string(ended.what()), "the speech engine /usr/bin/mbrola ended (killed by signal 9, Killed)");
    }
}

TEST(WarmEngine, QuitEndsTheEngineAndLeavesNoDescriptor) {
    const std::set<int> fdsBefore = OpenFds();
    {
        WarmEngine engine(kRealEngine, 1.0);
        Segment(engine, PhonemesOf("Kot."));
        engine.Quit();
        EXPECT_TRUE(NoChildLeft());
    }
    EXPECT_EQ(OpenFds(), fdsBefore);
}

}  // namespace
