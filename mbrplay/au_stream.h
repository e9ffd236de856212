#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mbrplay {

// Decodes a Sun .au stream of 16-bit linear mono audio as it arrives from a pipe, in pieces
// of any size: the header fields first, then the big-endian samples turned into native ones.
// The header's data size is not used: a stream written to a pipe ends where the pipe ends.
class AuStreamDecoder {
public:
    static constexpr std::size_t kFixedHeaderSize = 24;

    // Appends the samples that `bytes` completes to `samples`. Throws std::runtime_error,
    // saying what is wrong, when the header is not one of 16-bit linear mono audio.
    void Feed(const std::uint8_t* bytes, std::size_t size, std::vector<std::int16_t>& samples);

    bool HeaderComplete() const { return headerRead_ && toSkip_ == 0; }
    std::uint32_t SampleRate() const { return sampleRate_; }
    std::uint64_t BytesSeen() const { return bytesSeen_; }

    // Throws std::runtime_error when the stream ended before its header did.
    void CheckEnded() const;

private:
    void ParseFixedHeader();

    std::uint8_t fixedHeader_[kFixedHeaderSize] = {};
    std::size_t headerBytes_ = 0;
    bool headerRead_ = false;
    std::uint64_t toSkip_ = 0;  // header bytes after the fixed fields
    std::uint32_t sampleRate_ = 0;
    std::uint64_t bytesSeen_ = 0;
    int pendingHighByte_ = -1;  // first byte of a sample split between two pieces
};

}  // namespace mbrplay
