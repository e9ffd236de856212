#include "mbrplay/ending_signals.h"

#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <initializer_list>

namespace mbrplay {

EndingSignals::EndingSignals() noexcept {
    sigset_t current;
    if (pthread_sigmask(SIG_SETMASK, nullptr, &current) != 0) return;
    sigset_t taken;
    sigemptyset(&taken);
    bool any = false;
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction disposition {};
        if (sigaction(signalNumber, nullptr, &disposition) != 0 || disposition.sa_handler == SIG_IGN) continue;
        if (sigismember(&current, signalNumber) == 1) continue;
        sigaddset(&taken, signalNumber);
        any = true;
    }
    if (!any) return;
    masked_ = pthread_sigmask(SIG_BLOCK, &taken, &previousMask_) == 0;
    if (masked_) fd_ = signalfd(-1, &taken, SFD_NONBLOCK | SFD_CLOEXEC);
}

EndingSignals::~EndingSignals() {
    if (fd_ >= 0) close(fd_);
    if (masked_) pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
}

int EndingSignals::Caught() noexcept {
    if (fd_ < 0) return 0;
    signalfd_siginfo info {};
    const ssize_t got = read(fd_, &info, sizeof info);
    return got == static_cast<ssize_t>(sizeof info) ? static_cast<int>(info.ssi_signo) : 0;
}

bool EndingSignals::Waiting() const noexcept {
    pollfd watched{fd_, POLLIN, 0};
    return fd_ >= 0 && poll(&watched, 1, 0) == 1;
}

}  // namespace mbrplay
