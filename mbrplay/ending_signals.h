#pragma once

#include <signal.h>

namespace mbrplay {

// Takes over SIGINT, SIGTERM and SIGHUP while it lives, so that speech that is cut short can
// be cleaned up first: the signals are held back and arrive on a descriptor to poll instead.
// A signal the process ignores or already holds back is left alone. Whatever was not taken
// with Caught arrives, as it would have, when the object goes.
//
// Signals are held back for the calling thread only: use from the thread that speaks, in a
// program whose other threads hold these signals back.
class EndingSignals {
public:
    EndingSignals() noexcept;
    ~EndingSignals();
    EndingSignals(const EndingSignals&) = delete;
    EndingSignals& operator=(const EndingSignals&) = delete;

    // Readable when a signal is waiting; -1 when none is watched.
    int Fd() const noexcept { return fd_; }
    // Takes a waiting signal and returns its number, or returns 0 when none waits.
    int Caught() noexcept;
    // Whether a signal waits, without taking it.
    bool Waiting() const noexcept;

private:
    sigset_t previousMask_;
    bool masked_ = false;
    int fd_ = -1;
};

}  // namespace mbrplay
