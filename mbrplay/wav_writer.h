#pragma once

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "mbrplay/sample_sink.h"

namespace mbrplay {

// Writes a 16-bit mono PCM WAV file. Its sizes are known only at the end, so the header is
// written with zero sizes first and completed by Finish; a file left unfinished stays
// recognisably incomplete. A target that cannot seek (a pipe, a FIFO, a terminal, a file open
// for appending) gets the customary placeholder sizes instead, which readers of a stream take
// as "up to the end".
class WavWriter final : public SampleSink {
public:
    WavWriter(std::string path, std::uint32_t sampleRate);
    // Writes to this process's standard output.
    static WavWriter ToStandardOutput(std::uint32_t sampleRate);

    void Write(const std::int16_t* samples, std::size_t count) override;
    void Finish() override;
    void Stop() override { Finish(); }

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    WavWriter(std::string description, std::uint32_t sampleRate, std::FILE* file);

    [[noreturn]] void Fail(int error) const;
    void WriteBytes(const std::uint8_t* bytes, std::size_t size);
    void WriteHeader(std::uint32_t dataBytes);

    std::string description_;  // for error texts
    std::uint32_t sampleRate_;
    std::unique_ptr<char[]> buffer_;  // the file's, so it outlives the file
    std::unique_ptr<std::FILE, FileCloser> file_;
    std::uint32_t dataBytes_ = 0;
    off_t headerOffset_ = 0;
    bool seekable_ = true;
};

}  // namespace mbrplay
