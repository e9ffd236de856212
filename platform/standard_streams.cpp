#include "platform/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>

namespace {

// Opens /dev/null as descriptor `fd` when the process has none of that number; true if it did.
// Descriptors below `fd` are open by then, so the lowest free number is `fd` itself. It is open
// for the other direction only, so reading standard input or writing standard output or error
// fails with EBADF, as on the missing descriptor, and only when it is tried.
bool HoldIfMissing(int fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) return false;
    const int held = open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
    if (held == fd) return true;
    if (held >= 0) close(held);
    return false;
}

}  // namespace

FdInputBuffer::FdInputBuffer(int fd) : m_fd(fd), m_seekable(lseek(fd, 0, SEEK_CUR) >= 0) {}

FdInputBuffer::~FdInputBuffer() {
    if (m_seekable && gptr() < egptr()) (void)lseek(m_fd, -static_cast<off_t>(egptr() - gptr()), SEEK_CUR);
}

FdInputBuffer::int_type FdInputBuffer::underflow() {
    const std::size_t got = ReadWhenReady(m_fd, m_bytes.data(), m_seekable ? m_bytes.size() : 1, nullptr);
    if (got == 0) return traits_type::eof();
    setg(m_bytes.data(), m_bytes.data(), m_bytes.data() + got);
    return traits_type::to_int_type(m_bytes[0]);
}

FdOutputBuffer::FdOutputBuffer(int fd, const EndingSignals* signals) : m_fd(fd), m_signals(signals) {
    setp(m_bytes.data(), m_bytes.data() + m_bytes.size());
}

bool FdOutputBuffer::WriteOut() {
    if (!m_error) {
        try {
            WriteWhenReady(m_fd, pbase(), static_cast<size_t>(pptr() - pbase()), m_signals);
        } catch (const std::system_error& error) {
            m_error = error.code();
        } catch (const Interrupted&) {
            m_error = std::error_code(EINTR, std::generic_category());
        }
    }
    setp(m_bytes.data(), m_bytes.data() + m_bytes.size());
    return !m_error;
}

FdOutputBuffer::int_type FdOutputBuffer::overflow(int_type c) {
    if (!WriteOut()) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

int FdOutputBuffer::sync() { return WriteOut() ? 0 : -1; }

HeldDescriptors::HeldDescriptors() {
    for (int fd = 0; fd < 3; ++fd) m_held[fd] = HoldIfMissing(fd);
}

HeldDescriptors::~HeldDescriptors() {
    for (int fd = 0; fd < 3; ++fd) {
        if (m_held[fd]) close(fd);
    }
}

StandardStreams::StandardStreams() : m_input(STDIN_FILENO), m_output(STDOUT_FILENO) {
    m_oldInput = std::cin.rdbuf(&m_input);
    m_oldOutput = std::cout.rdbuf(&m_output);
}

StandardStreams::~StandardStreams() {
    std::cout.flush();
    std::cout.rdbuf(m_oldOutput);
    std::cin.rdbuf(m_oldInput);
}

std::error_code StandardStreams::FinishOutput() {
    std::cout.flush();
    return m_output.Error();
}
