/*
 * Lets ending signals interrupt blocking input and output only at chosen points. The constructor
 * blocks them for the calling thread and opens a signalfd, which Await polls beside the caller's
 * descriptors, throwing Interrupted once a signal is pending. The read, write and open loops wait
 * through Await before or between system calls. A pending signal is looked at but not consumed, so
 * it is still delivered when the destructor restores the mask, which must happen on the same
 * thread.
 */
#include "platform/ending_signals.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/system_error.h"

namespace {

// How often a FIFO without a reader is tried again: no event says that one has come.
constexpr std::chrono::milliseconds kFifoRetry{20};

// How much one write may take without blocking once poll has said the descriptor has room.
std::size_t WriteRoom(int fd, std::size_t wanted) {
    // A non-blocking write takes what fits and returns, and a regular file waits for no reader. On
    // a blocking pipe, readiness promises room for PIPE_BUF bytes only, and a larger write could
    // sleep where Await cannot end it. With a PIPE_BUF of 4096, 10000 bytes go as 4096, 4096 and
    // 1808.
    const int flags = fcntl(fd, F_GETFL);
    struct stat status {};
    if ((flags >= 0 && (flags & O_NONBLOCK) != 0) || (fstat(fd, &status) == 0 && S_ISREG(status.st_mode))) {
        return wanted;
    }
    return std::min<std::size_t>(wanted, PIPE_BUF);
}

// A non-blocking descriptor's wait where no signal may cut it short.
void AwaitWithoutSignals(int fd, short events) {
    pollfd ready{fd, events, 0};
    (void)poll(&ready, 1, -1);
}

}  // namespace

EndingSignals::EndingSignals() noexcept {
    sigemptyset(&taken_);
    sigset_t current;
    if (pthread_sigmask(SIG_SETMASK, nullptr, &current) != 0) return;
    bool any = false;
    for (const int signalNumber : kEndingSignals) {
        struct sigaction disposition {};
        // An ignored signal, as under nohup, stays ignored, and one the thread already blocks
        // stays under the caller's control.
        if (sigaction(signalNumber, nullptr, &disposition) != 0 || disposition.sa_handler == SIG_IGN) continue;
        if (sigismember(&current, signalNumber) == 1) continue;
        sigaddset(&taken_, signalNumber);
        any = true;
    }
    if (!any) return;
    masked_ = pthread_sigmask(SIG_BLOCK, &taken_, &previousMask_) == 0;
    if (masked_) fd_.Reset(signalfd(-1, &taken_, SFD_NONBLOCK | SFD_CLOEXEC));
}

EndingSignals::~EndingSignals() {
    fd_.Reset();
    // A signal still pending is delivered here, and its default action may end the process before
    // the destructor returns.
    if (masked_) pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
}

int EndingSignals::Waiting() const noexcept {
    if (!masked_) return 0;
    sigset_t pending;
    if (sigpending(&pending) != 0) return 0;
    for (const int signalNumber : kEndingSignals) {
        if (sigismember(&taken_, signalNumber) == 1 && sigismember(&pending, signalNumber) == 1) return signalNumber;
    }
    return 0;
}

void EndingSignals::Check() const {
    if (const int signalNumber = Waiting()) throw Interrupted{signalNumber};
}

bool EndingSignals::Await(int fd, short events, std::chrono::milliseconds limit) const {
    std::vector<pollfd> watched;
    watched.reserve(2);
    watched.push_back({fd, events, 0});
    return Await(watched, limit);
}

bool EndingSignals::Await(std::vector<pollfd>& watched, std::chrono::milliseconds limit) const {
    // The signals are watched last, and taken off again however the wait ends.
    const std::size_t given = watched.size();
    watched.push_back({fd_.Get(), POLLIN, 0});
    const struct Restored {
        std::vector<pollfd>& watched;
        std::size_t size;
        ~Restored() { watched.resize(size); }
    } restored{watched, given};
    const auto ready = [&watched, given] {
        // Any event counts, also POLLHUP or POLLERR, so the caller's next read or write meets the
        // end or the error.
        return std::any_of(watched.begin(), watched.begin() + static_cast<std::ptrdiff_t>(given),
                           [](const pollfd& one) { return one.revents != 0; });
    };
    for (;;) {
        Check();
        const int count = poll(watched.data(), watched.size(), static_cast<int>(limit.count()));
        if (count < 0 && errno != EINTR) ThrowSystemError(errno, "poll");
        // Checked before the result is used, so a pending signal wins over both a timeout and
        // ready data.
        Check();
        if (count == 0) return false;
        if (count > 0 && ready()) return true;
    }
}

std::size_t ReadWhenReady(int fd, void* buffer, std::size_t size, const EndingSignals* signals) {
    for (;;) {
        if (signals) signals->Await(fd, POLLIN);
        const ssize_t got = read(fd, buffer, size);
        if (got >= 0) return static_cast<std::size_t>(got);
        // Without this wait, an empty non-blocking descriptor would keep the loop spinning.
        if (errno == EAGAIN && !signals) {
            AwaitWithoutSignals(fd, POLLIN);
        } else if (errno != EINTR && errno != EAGAIN) {
            ThrowSystemError(errno, "read");
        }
    }
}

void WriteWhenReady(int fd, const void* bytes, std::size_t size, const EndingSignals* signals, std::size_t* written) {
    const auto* next = static_cast<const char*>(bytes);
    std::size_t done = 0;
    if (written) *written = 0;
    while (done < size) {
        if (signals) signals->Await(fd, POLLOUT);
        // With no wait before, a blocking descriptor blocks until it has taken all.
        const ssize_t put = write(fd, next + done, signals ? WriteRoom(fd, size - done) : size - done);
        if (put < 0) {
            if (errno == EAGAIN && !signals) {
                AwaitWithoutSignals(fd, POLLOUT);
            } else if (errno != EINTR && errno != EAGAIN) {
                ThrowSystemError(errno, "write");
            }
            continue;
        }
        done += static_cast<std::size_t>(put);
        // Kept current after each piece, so the caller knows how much went out when a later wait
        // or write throws.
        if (written) *written = done;
    }
}

std::size_t WriteWithoutWaiting(int fd, const void* bytes, std::size_t size) noexcept {
    const auto* next = static_cast<const char*>(bytes);
    std::size_t done = 0;
    while (done < size) {
        pollfd writable{fd, POLLOUT, 0};
        // A zero timeout only asks. The POLLOUT test is needed because poll also returns 1 for an
        // error or hang-up alone.
        if (poll(&writable, 1, 0) != 1 || (writable.revents & POLLOUT) == 0) break;
        const ssize_t put = write(fd, next + done, WriteRoom(fd, size - done));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) break;
        done += static_cast<std::size_t>(put);
    }
    return done;
}

int OpenWhenReady(const std::string& path, int flags, mode_t mode, const EndingSignals& signals) {
    for (;;) {
        // O_NONBLOCK makes a FIFO without a reader fail with ENXIO instead of blocking, and the
        // returned descriptor stays non-blocking.
        const int fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, mode);
        if (fd >= 0) return fd;
        if (errno == ENXIO && (flags & O_ACCMODE) == O_WRONLY) {
            // poll skips descriptor -1, so this is a pause of 20 ms that a signal can end by
            // throwing.
            signals.Await(-1, 0, kFifoRetry);
        } else if (errno != EINTR) {
            ThrowSystemError(errno, "open");
        }
    }
}
