#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "mbrplay/sample_sink.h"

namespace mbrplay {

// The compressed and lossless formats of libsndfile that a file's extension asks for: .flac,
// .ogg (Vorbis), .opus and .mp3, in any case; nothing for another name, which is a WAV file.
enum class SoundFormat { kFlac, kVorbis, kOpus, kMp3 };
std::optional<SoundFormat> SoundFormatOf(const std::string& path);

// Writes the speech into a sound file of such a format through libsndfile, which is loaded
// when the first file is opened, so that a run that writes none does not pay for it.
class SoundFileWriter final : public SampleSink {
public:
    // Throws PlayerError naming the file when it cannot be made.
    SoundFileWriter(const std::string& path, SoundFormat format, std::uint32_t sampleRate);
    ~SoundFileWriter() override;

    void Write(const std::int16_t* samples, std::size_t count) override;
    void Finish() override;
    void Stop() noexcept override;

    struct Library;
    struct Closer {
        const Library* library;
        void operator()(void* file) const noexcept;
    };

private:
    [[noreturn]] void Fail(const std::string& reason) const;

    std::string path_;
    const Library& library_;
    std::unique_ptr<void, Closer> file_;
};

}  // namespace mbrplay
