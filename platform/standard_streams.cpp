#include "platform/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>

namespace {

std::error_code LastError() { return std::error_code(errno, std::generic_category()); }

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

FdInputBuffer::int_type FdInputBuffer::underflow() {
    ssize_t got;
    while ((got = read(m_fd, m_bytes.data(), m_bytes.size())) < 0 && errno == EINTR) {
    }
    if (got < 0) throw std::system_error(LastError());
    if (got == 0) return traits_type::eof();
    setg(m_bytes.data(), m_bytes.data(), m_bytes.data() + got);
    return traits_type::to_int_type(m_bytes[0]);
}

FdOutputBuffer::FdOutputBuffer(int fd) : m_fd(fd) {
    setp(m_bytes.data(), m_bytes.data() + m_bytes.size());
}

bool FdOutputBuffer::WriteOut() {
    const char* next = pbase();
    while (!m_error && next < pptr()) {
        const ssize_t written = write(m_fd, next, static_cast<size_t>(pptr() - next));
        if (written >= 0) {
            next += written;
        } else if (errno != EINTR) {
            m_error = LastError();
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
