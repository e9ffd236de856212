#include "mbrplay/wav_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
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
// The file is written in blocks of about this size.
constexpr std::size_t kWriteBlockBytes = 1 << 16;

void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) { out.insert(out.end(), tag, tag + 4); }

// The descriptor, or -1 and the reason.
std::pair<int, int> OpenFile(const std::string& path, const EndingSignals& signals) {
    try {
        return {OpenWhenReady(path, O_WRONLY | O_CREAT | O_TRUNC, 0666, signals), 0};
    } catch (const std::system_error& error) {
        return {-1, error.code().value()};
    }
}

// A descriptor of our own for standard output, or -1 and the reason.
std::pair<int, int> StandardOutput() {
    const int flags = fcntl(STDOUT_FILENO, F_GETFL);
    if (flags >= 0 && (flags & O_ACCMODE) == O_RDONLY) return {-1, EBADF};
    const int fd = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    return {fd, fd < 0 ? errno : 0};
}

}  // namespace

WavWriter::WavWriter(const std::string& path, std::uint32_t sampleRate, const EndingSignals& signals,
                     std::uint64_t maxDataBytes)
    : WavWriter("WAV file \"" + path + "\"", sampleRate, signals, OpenFile(path, signals), maxDataBytes) {}

WavWriter WavWriter::ToStandardOutput(std::uint32_t sampleRate, const EndingSignals& signals) {
    return WavWriter("the WAV stream on standard output", sampleRate, signals, StandardOutput(), kMaxDataBytes);
}

WavWriter::WavWriter(std::string description, std::uint32_t sampleRate, const EndingSignals& signals,
                     std::pair<int, int> opened, std::uint64_t maxDataBytes)
    : description_(std::move(description)),
      sampleRate_(sampleRate),
      signals_(signals),
      fd_(opened.first),
      maxDataBytes_(maxDataBytes) {
    if (fd_.Get() < 0) Fail(opened.second);
    buffer_.reserve(kWriteBlockBytes + kHeaderSize);
    // Standard output may already hold bytes before the WAV, or append to a file, where every
    // write lands at the end and the header cannot be completed in place.
    headerOffset_ = lseek(fd_.Get(), 0, SEEK_CUR);
    const int flags = fcntl(fd_.Get(), F_GETFL);
    seekable_ = headerOffset_ >= 0 && flags >= 0 && (flags & O_APPEND) == 0;
    buffer_ = Header(seekable_ ? 0 : kUnknownDataBytes);
}

void WavWriter::Fail(int error) const {
    throw PlayerError(ErrorText("cannot write ").AddName(description_).Add(": " + std::string(std::strerror(error))));
}

std::vector<std::uint8_t> WavWriter::Header(std::uint32_t dataBytes) const {
    std::vector<std::uint8_t> header;
    header.reserve(kHeaderSize);
    PutTag(header, "RIFF");
    PutLittleEndian(header, static_cast<std::uint32_t>(kHeaderSize - 8) + dataBytes, 4);
    PutTag(header, "WAVE");
    PutTag(header, "fmt ");
    PutLittleEndian(header, 16, 4);
    PutLittleEndian(header, kPcmFormat, 2);
    PutLittleEndian(header, kChannels, 2);
    PutLittleEndian(header, sampleRate_, 4);
    PutLittleEndian(header, sampleRate_ * kChannels * kBytesPerSample, 4);
    PutLittleEndian(header, kChannels * kBytesPerSample, 2);
    PutLittleEndian(header, 8 * kBytesPerSample, 2);
    PutTag(header, "data");
    PutLittleEndian(header, dataBytes, 4);
    return header;
}

void WavWriter::WriteOut() {
    if (buffer_.empty()) return;
    const std::uint64_t before = storedBytes_;
    std::size_t written = 0;
    try {
        WriteWhenReady(fd_.Get(), buffer_.data(), buffer_.size(), &signals_, &written);
    } catch (const std::system_error& error) {
        storedBytes_ = before + written;
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(written));
        Fail(error.code().value());
    } catch (const Interrupted&) {
        storedBytes_ = before + written;
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(written));
        throw;
    }
    storedBytes_ = before + buffer_.size();
    buffer_.clear();
}

void WavWriter::Write(const std::int16_t* samples, std::size_t count) {
    if (seekable_ && count > (maxDataBytes_ - dataBytes_) / kBytesPerSample) {
        throw PlayerError(ErrorText("cannot write ").AddName(description_).Add(": the speech is longer than a WAV file holds"));
    }
    dataBytes_ += std::uint64_t{count} * kBytesPerSample;
    while (count > 0) {
        const std::size_t room = kWriteBlockBytes - std::min(buffer_.size(), kWriteBlockBytes - kBytesPerSample);
        const std::size_t chunk = std::min(count, room / kBytesPerSample);
        const std::size_t at = buffer_.size();
        buffer_.resize(at + chunk * kBytesPerSample);
        // WAV's samples are little-endian: on such a machine they are the samples' own bytes.
        if constexpr (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__) {
            std::memcpy(buffer_.data() + at, samples, chunk * kBytesPerSample);
        } else {
            for (std::size_t i = 0; i < chunk; ++i) {
                const auto sample = static_cast<std::uint16_t>(samples[i]);
                buffer_[at + 2 * i] = static_cast<std::uint8_t>(sample);
                buffer_[at + 2 * i + 1] = static_cast<std::uint8_t>(sample >> 8);
            }
        }
        if (buffer_.size() >= kWriteBlockBytes) WriteOut();
        samples += chunk;
        count -= chunk;
    }
}

void WavWriter::Flush() {
    if (!seekable_) WriteOut();
}

// The header takes the size of the whole samples the file holds.
void WavWriter::CompleteHeader() {
    const std::uint64_t stored = storedBytes_ > kHeaderSize ? storedBytes_ - kHeaderSize : 0;
    const auto dataBytes = static_cast<std::uint32_t>(std::min(stored, maxDataBytes_) / kBytesPerSample * kBytesPerSample);
    const std::vector<std::uint8_t> header = Header(dataBytes);
    if (pwrite(fd_.Get(), header.data(), header.size(), headerOffset_) != static_cast<ssize_t>(header.size())) {
        Fail(errno);
    }
}

void WavWriter::Finish() {
    if (fd_.Get() < 0) return;
    WriteOut();
    if (seekable_ && storedBytes_ >= kHeaderSize) CompleteHeader();
    // A network file system may report a failed write only here.
    if (close(fd_.Release()) != 0) Fail(errno);
}

void WavWriter::Stop() noexcept {
    if (fd_.Get() < 0) return;
    // What cannot be written at once is left out; the header tells what the file holds.
    storedBytes_ += WriteWithoutWaiting(fd_.Get(), buffer_.data(), buffer_.size());
    buffer_.clear();
    try {
        if (seekable_ && storedBytes_ >= kHeaderSize) CompleteHeader();
    } catch (...) {
    }
    fd_.Reset();
}

}  // namespace mbrplay
