#pragma once

#include <array>
#include <cstddef>
#include <streambuf>
#include <system_error>
#include <vector>

#include "platform/ending_signals.h"

// Standard input and output through buffers of the program's own, so that their errors are seen
// and named instead of passing for the end of input or a listing that went out. The buffers are
// on the heap: where memory is short that is an exception to report, a stack too big to grow is not.

constexpr std::size_t kStandardBufferBytes = 64 * 1024;

// Reads a file descriptor, no further than it is asked to, so that what comes after is left
// to whoever reads the descriptor next: one that can seek is read in blocks, and what was not
// taken is given back when the buffer goes; one that cannot (a pipe, a terminal) is read a
// byte at a time. A descriptor in non-blocking mode is waited for. A read error (not the end
// of input) throws std::system_error, which reaches whoever reads the buffer itself (an
// istream would only set badbit).
class FdInputBuffer : public std::streambuf {
public:
    explicit FdInputBuffer(int fd);
    FdInputBuffer(const FdInputBuffer&) = delete;
    FdInputBuffer& operator=(const FdInputBuffer&) = delete;
    ~FdInputBuffer() override;

protected:
    int_type underflow() override;

private:
    int m_fd;
    bool m_seekable;
    std::vector<char> m_bytes = std::vector<char>(kStandardBufferBytes);
};

// Writes a file descriptor when it is full or flushed. The first write error is kept, and what
// follows it is dropped; the stream using the buffer then goes bad. A descriptor in
// non-blocking mode is waited for; with `signals`, every wait ends at an ending signal, which
// counts as the error EINTR and keeps waiting.
class FdOutputBuffer : public std::streambuf {
public:
    explicit FdOutputBuffer(int fd, const EndingSignals* signals = nullptr);
    std::error_code Error() const { return m_error; }
    void WaitWith(const EndingSignals* signals) { m_signals = signals; }

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    bool WriteOut();

    int m_fd;
    const EndingSignals* m_signals;
    std::error_code m_error;
    std::vector<char> m_bytes = std::vector<char>(kStandardBufferBytes);
};

// Descriptors 0-2 that the process was started without, held open on /dev/null while this
// lives, in the direction that makes their use fail with EBADF.
class HeldDescriptors {
public:
    HeldDescriptors();
    HeldDescriptors(const HeldDescriptors&) = delete;
    HeldDescriptors& operator=(const HeldDescriptors&) = delete;
    ~HeldDescriptors();

private:
    std::array<bool, 3> m_held{};
};

// The process's standard streams for as long as it lives: std::cin and std::cout read and write
// descriptors 0 and 1 through the buffers above (std::cerr stays unbuffered and, tied to
// std::cout, writes out the listing before each of its lines). A descriptor 0-2 that the process
// was started without is held open on /dev/null, so that no file the program opens takes its
// number and receives the listing; reading or writing it is then the error EBADF.
class StandardStreams {
public:
    StandardStreams();
    StandardStreams(const StandardStreams&) = delete;
    StandardStreams& operator=(const StandardStreams&) = delete;
    ~StandardStreams();

    // From now on, standard output's waits end at an ending signal (see FdOutputBuffer); null
    // goes back to plain waits.
    void WaitWith(const EndingSignals* signals) { m_output.WaitWith(signals); }
    // Writes out what std::cout holds; the first error standard output met, or none.
    std::error_code FinishOutput();

private:
    HeldDescriptors m_held;
    FdInputBuffer m_input;
    FdOutputBuffer m_output;
    std::streambuf* m_oldInput = nullptr;
    std::streambuf* m_oldOutput = nullptr;
};
