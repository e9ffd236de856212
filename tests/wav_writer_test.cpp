#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "mbrplay/error_text.h"
#include "mbrplay/wav_writer.h"
#include "platform/ending_signals.h"
#include "tests/support/test_files.h"
#include "tests/support/wav_file.h"

// The WAV writer at the size limit of the format, which here is made small: a file keeps a
// valid header for what it holds, a stream (whose header has placeholder sizes) goes on.
namespace {

constexpr std::uint64_t kSmallLimit = 100;  // bytes of data: 50 samples

TEST(WavWriterLimit, AFileIsCompletedWithWhatItHoldsAndTheErrorSaysWhy) {
    const TempDir dir;
    const EndingSignals signals;
    const std::string path = (dir.path() / "limit.wav").string();
    mbrplay::WavWriter writer(path, 16000, signals, kSmallLimit);
    const std::vector<std::int16_t> samples(40, 7);
    writer.Write(samples.data(), samples.size());
    try {
        writer.Write(samples.data(), samples.size());
        ADD_FAILURE() << "the limit was passed";
    } catch (const mbrplay::PlayerError& error) {
        EXPECT_EQ(std::string(error.what()), "cannot write WAV file \"" + path + "\": the speech is longer than a WAV file holds");
    }
    writer.Stop();
    const std::string wav = ReadFile(path);
    ASSERT_EQ(wav.size(), 44u + 80u);
    EXPECT_EQ(LittleEndian(wav, 40, 4), 80u);
    EXPECT_EQ(LittleEndian(wav, 4, 4), 80u + 36u);
}

TEST(WavWriterLimit, AStreamGoesOnPastIt) {
    const TempDir dir;
    const EndingSignals signals;
    const std::string fifo = (dir.path() / "stream.wav").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const Descriptor reader(open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    ASSERT_GE(reader.get(), 0);
    mbrplay::WavWriter writer(fifo, 16000, signals, kSmallLimit);
    const std::vector<std::int16_t> samples(40, 7);
    for (int i = 0; i < 4; ++i) writer.Write(samples.data(), samples.size());
    writer.Finish();
    std::string stream(1024, '\0');
    const ssize_t got = read(reader.get(), stream.data(), stream.size());
    ASSERT_EQ(got, 44 + 4 * 80);
    EXPECT_EQ(LittleEndian(stream, 40, 4), 0x7FFFF000u) << "a stream keeps its placeholder size";
}

}  // namespace
