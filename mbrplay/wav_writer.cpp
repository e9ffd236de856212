#include "mbrplay/wav_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

#include "mbrplay/error_text.h"

namespace mbrplay {

namespace {

constexpr std::size_t kHeaderSize = 44;
constexpr std::uint16_t kPcmFormat = 1;
constexpr std::uint16_t kChannels = 1;
constexpr std::uint16_t kBytesPerSample = 2;
// The data size of a stream whose length is not known, as sox and eSpeak NG write it.
constexpr std::uint32_t kUnknownDataBytes = 0x7FFFF000;
// The file is written in blocks of this size, not of the page-sized default.
constexpr std::size_t kWriteBlockBytes = 1 << 16;

void PutLittleEndian(std::uint8_t*& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) *out++ = static_cast<std::uint8_t>(value >> (8 * i));
}

void PutTag(std::uint8_t*& out, const char (&tag)[5]) {
    std::memcpy(out, tag, 4);
    out += 4;
}

}  // namespace

WavWriter::WavWriter(std::string path, std::uint32_t sampleRate)
    : WavWriter("WAV file \"" + path + "\"", sampleRate, std::fopen(path.c_str(), "wbe")) {}

WavWriter WavWriter::ToStandardOutput(std::uint32_t sampleRate) {
    const int fd = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    std::FILE* file = fd < 0 ? nullptr : fdopen(fd, "wb");
    if (fd >= 0 && !file) {
        // fdopen refuses a descriptor open only for reading, which a write would call EBADF.
        const int error = errno == EINVAL ? EBADF : errno;
        close(fd);
        errno = error;
    }
    return WavWriter("the WAV stream on standard output", sampleRate, file);
}

WavWriter::WavWriter(std::string description, std::uint32_t sampleRate, std::FILE* file)
    : description_(std::move(description)), sampleRate_(sampleRate), file_(file) {
    if (!file_) Fail(errno);
    buffer_.reset(new char[kWriteBlockBytes]);  // left uninitialised: a short file touches only its part
    if (std::setvbuf(file_.get(), buffer_.get(), _IOFBF, kWriteBlockBytes) != 0) Fail(errno);
    // Standard output may already hold bytes before the WAV, or append to a file, where every
    // write lands at the end and the header cannot be completed in place.
    const int fd = fileno(file_.get());
    headerOffset_ = lseek(fd, 0, SEEK_CUR);
    const int flags = fcntl(fd, F_GETFL);
    seekable_ = headerOffset_ >= 0 && flags >= 0 && (flags & O_APPEND) == 0;
    WriteHeader(seekable_ ? 0 : kUnknownDataBytes);
}

void WavWriter::Fail(int error) const {
    throw PlayerError(ErrorText("cannot write ").AddName(description_).Add(": " + std::string(std::strerror(error))));
}

void WavWriter::WriteBytes(const std::uint8_t* bytes, std::size_t size) {
    if (std::fwrite(bytes, 1, size, file_.get()) != size) Fail(errno);
}

void WavWriter::WriteHeader(std::uint32_t dataBytes) {
    std::uint8_t header[kHeaderSize];
    std::uint8_t* out = header;
    PutTag(out, "RIFF");
    PutLittleEndian(out, static_cast<std::uint32_t>(kHeaderSize - 8) + dataBytes, 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutLittleEndian(out, 16, 4);
    PutLittleEndian(out, kPcmFormat, 2);
    PutLittleEndian(out, kChannels, 2);
    PutLittleEndian(out, sampleRate_, 4);
    PutLittleEndian(out, sampleRate_ * kChannels * kBytesPerSample, 4);
    PutLittleEndian(out, kChannels * kBytesPerSample, 2);
    PutLittleEndian(out, 8 * kBytesPerSample, 2);
    PutTag(out, "data");
    PutLittleEndian(out, dataBytes, 4);
    WriteBytes(header, sizeof header);
}

void WavWriter::Write(const std::int16_t* samples, std::size_t count) {
    constexpr std::uint32_t kMaxDataBytes = std::numeric_limits<std::uint32_t>::max() - (kHeaderSize - 8);
    if (count > (kMaxDataBytes - dataBytes_) / kBytesPerSample) {
        throw PlayerError(ErrorText("cannot write ").AddName(description_).Add(": the speech is longer than a WAV file holds"));
    }
    constexpr std::size_t kChunkSamples = 4096;
    std::uint8_t bytes[kChunkSamples * kBytesPerSample];
    while (count > 0) {
        const std::size_t chunk = std::min(count, kChunkSamples);
        for (std::size_t i = 0; i < chunk; ++i) {
            const auto sample = static_cast<std::uint16_t>(samples[i]);
            bytes[2 * i] = static_cast<std::uint8_t>(sample);
            bytes[2 * i + 1] = static_cast<std::uint8_t>(sample >> 8);
        }
        WriteBytes(bytes, chunk * kBytesPerSample);
        dataBytes_ += static_cast<std::uint32_t>(chunk * kBytesPerSample);
        samples += chunk;
        count -= chunk;
    }
}

void WavWriter::Finish() {
    if (!file_) return;
    if (seekable_) {
        if (fseeko(file_.get(), headerOffset_, SEEK_SET) != 0) Fail(errno);
        WriteHeader(dataBytes_);
    }
    // fclose reports the errors of the last buffered writes, such as a full disk.
    if (std::fclose(file_.release()) != 0) Fail(errno);
}

}  // namespace mbrplay
