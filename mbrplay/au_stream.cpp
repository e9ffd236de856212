#include "mbrplay/au_stream.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace mbrplay {

namespace {

constexpr std::uint32_t kAuMagic = 0x2e736e64;  // ".snd"
constexpr std::uint32_t kLinear16Encoding = 3;

std::uint32_t BigEndian32(const std::uint8_t* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
           std::uint32_t{bytes[3]};
}

std::int16_t BigEndianSample(std::uint8_t high, std::uint8_t low) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>((high << 8) | low));
}

}  // namespace

void AuStreamDecoder::ParseFixedHeader() {
    const std::uint32_t dataOffset = BigEndian32(fixedHeader_ + 4);
    const std::uint32_t encoding = BigEndian32(fixedHeader_ + 12);
    const std::uint32_t sampleRate = BigEndian32(fixedHeader_ + 16);
    const std::uint32_t channels = BigEndian32(fixedHeader_ + 20);
    if (dataOffset < kFixedHeaderSize) {
        throw std::runtime_error("its .au header claims to be " + std::to_string(dataOffset) + " bytes long, less than " +
                                 std::to_string(kFixedHeaderSize));
    }
    if (encoding != kLinear16Encoding) {
        throw std::runtime_error("its .au audio has encoding " + std::to_string(encoding) + ", not 16-bit linear (3)");
    }
    if (channels != 1) throw std::runtime_error("its .au audio has " + std::to_string(channels) + " channels, not 1");
    sampleRate_ = sampleRate;
    toSkip_ = dataOffset - kFixedHeaderSize;
    headerRead_ = true;
}

void AuStreamDecoder::Feed(const std::uint8_t* bytes, std::size_t size, std::vector<std::int16_t>& samples) {
    bytesSeen_ += size;
    if (!headerRead_) {
        const std::size_t taken = std::min(size, kFixedHeaderSize - headerBytes_);
        std::copy(bytes, bytes + taken, fixedHeader_ + headerBytes_);
        headerBytes_ += taken;
        bytes += taken;
        size -= taken;
        // Checked early, so that a short message in place of audio is called what it is.
        if (headerBytes_ >= 4 && BigEndian32(fixedHeader_) != kAuMagic) {
            throw std::runtime_error("its output is not Sun .au audio (no \".snd\" at the start)");
        }
        if (headerBytes_ < kFixedHeaderSize) return;
        ParseFixedHeader();
    }
    const std::size_t skipped = static_cast<std::size_t>(std::min<std::uint64_t>(size, toSkip_));
    toSkip_ -= skipped;
    bytes += skipped;
    size -= skipped;
    if (size == 0) return;

    if (pendingHighByte_ >= 0) {
        samples.push_back(BigEndianSample(static_cast<std::uint8_t>(pendingHighByte_), bytes[0]));
        pendingHighByte_ = -1;
        ++bytes;
        --size;
    }
    // Sized once and filled by index, so that the loop over a whole block vectorises.
    const std::size_t count = size / 2;
    const std::size_t start = samples.size();
    samples.resize(start + count);
    std::int16_t* out = samples.data() + start;
    for (std::size_t i = 0; i < count; ++i) out[i] = BigEndianSample(bytes[2 * i], bytes[2 * i + 1]);
    if (size % 2 == 1) pendingHighByte_ = bytes[size - 1];
}

void AuStreamDecoder::CheckEnded() const {
    if (!HeaderComplete()) {
        throw std::runtime_error("its output ended after " + std::to_string(bytesSeen_) +
                                 " bytes, before the end of the .au header");
    }
}

}  // namespace mbrplay
