#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "mbrplay/posix_handles.h"
#include "mbrplay/sample_sink.h"
#include "platform/ending_signals.h"

namespace mbrplay {

// Writes a 16-bit mono PCM WAV file. Its sizes are known only at the end, so the header is
// written with zero sizes first and completed by Finish or Stop, also after a failed write,
// with what the file holds; a file left unfinished stays recognisably incomplete. A target
// that cannot seek (a pipe, a FIFO, a terminal, a file open for appending) gets the
// customary placeholder sizes instead, which readers of a stream take as "up to the end", and
// has no size limit; what it is given goes out whenever Flush is called. Every write waits
// through `signals`, so an ending signal cuts it short (Interrupted).
class WavWriter final : public SampleSink {
public:
    // The most a WAV file's data can hold.
    static constexpr std::uint64_t kMaxDataBytes = 0xFFFFFFFFu - 36u;

    WavWriter(const std::string& path, std::uint32_t sampleRate, const EndingSignals& signals,
              std::uint64_t maxDataBytes = kMaxDataBytes);
    // Writes to this process's standard output.
    static WavWriter ToStandardOutput(std::uint32_t sampleRate, const EndingSignals& signals);

    void Write(const std::int16_t* samples, std::size_t count) override;
    void Finish() override;
    void Stop() noexcept override;
    void Flush() override;

private:
    // `opened`: the descriptor, or -1 and the reason it could not be opened.
    WavWriter(std::string description, std::uint32_t sampleRate, const EndingSignals& signals,
              std::pair<int, int> opened, std::uint64_t maxDataBytes);

    [[noreturn]] void Fail(int error) const;
    void WriteOut();
    void CompleteHeader();
    std::vector<std::uint8_t> Header(std::uint32_t dataBytes) const;

    std::string description_;  // for error texts
    std::uint32_t sampleRate_;
    const EndingSignals& signals_;
    UniqueFd fd_;
    std::uint64_t maxDataBytes_;
    std::vector<std::uint8_t> buffer_;
    std::uint64_t dataBytes_ = 0;    // taken so far
    std::uint64_t storedBytes_ = 0;  // of them, in the file
    off_t headerOffset_ = 0;
    bool seekable_ = true;
};

}  // namespace mbrplay
