#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/unique_fd.h"

// The one way this program waits: for a descriptor, or for a signal that ends the program,
// whichever comes first. Every read, write, open and wait for a child that may block goes
// through it, so that no wait outlasts such a signal.

// The signals that end a program from a terminal or a session manager.
inline constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// A wait was cut short because an ending signal waits. The signal is still waiting: it
// arrives, as it would have, when the EndingSignals that held it back goes.
struct Interrupted {
    int signalNumber;
};

// Takes over the ending signals while it lives, so that work cut short can be cleaned up
// first: the signals are held back and show on a descriptor to poll instead. A signal the
// process ignores or already holds back is left alone. Whatever waits arrives, as it would
// have, when the object goes.
//
// Signals are held back for the calling thread only: use from one thread, in a program whose
// other threads hold these signals back.
class EndingSignals {
public:
    EndingSignals() noexcept;
    ~EndingSignals();
    EndingSignals(const EndingSignals&) = delete;
    EndingSignals& operator=(const EndingSignals&) = delete;

    // Readable while a signal waits; -1 when none is watched.
    int Fd() const noexcept { return fd_.Get(); }
    // The number of a waiting signal, or 0 when none waits. The signal keeps waiting.
    int Waiting() const noexcept;
    // Throws Interrupted when a signal waits.
    void Check() const;

    // Waits until `fd` is ready for `events` (poll's POLLIN, POLLOUT), or for `limit` when it
    // is not negative; fd -1 waits only for the time. Returns whether fd is ready. Throws
    // Interrupted when a signal waits, before the wait or once it comes.
    bool Await(int fd, short events, std::chrono::milliseconds limit = std::chrono::milliseconds(-1)) const;
    // The same for several descriptors: waits until one of `watched` is ready, its revents
    // set as poll sets them, and returns whether one is. `watched` is as it was given after.
    bool Await(std::vector<pollfd>& watched, std::chrono::milliseconds limit = std::chrono::milliseconds(-1)) const;

private:
    sigset_t taken_;
    sigset_t previousMask_;
    bool masked_ = false;
    UniqueFd fd_;
};

// The waits of reading and writing a descriptor, through Await. Each throws Interrupted, or
// std::system_error with the system's reason (a file too large is EFBIG, as SIGXFSZ is
// ignored by the program). A descriptor without O_NONBLOCK (one this process was given, whose
// mode it must not change for the others that share it) is written only as far as it is
// known to take without blocking: a pipe buffer at a time once poll says it has room.
// Without `signals` (null) nothing throws Interrupted: the descriptor is read or written at
// once, as much as it takes, and waited for only when it is in non-blocking mode and would block.

// What `fd` has, up to `size` bytes, once it has something; 0 at its end.
std::size_t ReadWhenReady(int fd, void* buffer, std::size_t size, const EndingSignals* signals);
// All of `size` bytes; on failure, `written` (when given) holds how many went out.
void WriteWhenReady(int fd, const void* bytes, std::size_t size, const EndingSignals* signals,
                    std::size_t* written = nullptr);
// As much of `size` bytes as `fd` takes without waiting; returns how many went out. For what
// is left to write once a signal has come, when nothing may wait any more.
std::size_t WriteWithoutWaiting(int fd, const void* bytes, std::size_t size) noexcept;
// Opens `path` with O_NONBLOCK added, so that opening a FIFO never blocks: one opened for
// writing while it has no reader is opened again every few milliseconds until one comes.
// Returns the descriptor, close-on-exec.
int OpenWhenReady(const std::string& path, int flags, mode_t mode, const EndingSignals& signals);
