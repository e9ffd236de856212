#include "mbrplay/posix_handles.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system_error.h"

extern char** environ;

namespace mbrplay {

namespace {

class SpawnFileActions {
public:
    SpawnFileActions() {
        if (const int error = posix_spawn_file_actions_init(&actions_)) ThrowSystemError(error, "posix_spawn_file_actions_init");
    }
    ~SpawnFileActions() { posix_spawn_file_actions_destroy(&actions_); }
    SpawnFileActions(const SpawnFileActions&) = delete;
    SpawnFileActions& operator=(const SpawnFileActions&) = delete;

    void Dup2(int fd, int target) {
        if (const int error = posix_spawn_file_actions_adddup2(&actions_, fd, target)) ThrowSystemError(error, "posix_spawn_file_actions_adddup2");
    }
    const posix_spawn_file_actions_t* Get() const { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

class SpawnAttributes {
public:
    SpawnAttributes() {
        if (const int error = posix_spawnattr_init(&attributes_)) ThrowSystemError(error, "posix_spawnattr_init");
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;

    // Exec keeps ignored signals ignored and the signal mask as it was; the engine should
    // not inherit either from whatever program embeds this library.
    void ResetSignals() {
        sigset_t all;
        sigfillset(&all);
        sigset_t none;
        sigemptyset(&none);
        Check(posix_spawnattr_setsigdefault(&attributes_, &all));
        Check(posix_spawnattr_setsigmask(&attributes_, &none));
        Check(posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK));
    }
    const posix_spawnattr_t* Get() const { return &attributes_; }

private:
    static void Check(int error) {
        if (error) ThrowSystemError(error, "posix_spawnattr");
    }
    posix_spawnattr_t attributes_;
};

}  // namespace

Pipe MakePipe() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) ThrowSystemError(errno, "cannot create a pipe");
    return Pipe{UniqueFd(ends[0]), UniqueFd(ends[1])};
}

UniqueFd OpenDevNull() {
    const int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd < 0) ThrowSystemError(errno, "cannot open /dev/null");
    return UniqueFd(fd);
}

ChildProcess ChildProcess::Spawn(const std::string& program, const std::vector<std::string>& arguments,
                                 int inputFd, int outputFd, int errorFd) {
    SpawnFileActions actions;
    actions.Dup2(inputFd, STDIN_FILENO);
    actions.Dup2(outputFd, STDOUT_FILENO);
    actions.Dup2(errorFd, STDERR_FILENO);
    SpawnAttributes attributes;
    attributes.ResetSignals();

    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t pid = -1;
    if (const int error = posix_spawn(&pid, program.c_str(), actions.Get(), attributes.Get(), argv.data(), environ)) {
        ThrowSystemError(error, "cannot start " + program);
    }
    return ChildProcess(pid);
}

namespace {

// While it lives, the end of a child shows on a descriptor: SIGCHLD is held back and read from
// a signalfd. A child that ended before is still found by waitpid, and the signal is put back
// as pending for the caller when it goes.
class ChildEnds {
public:
    ChildEnds() noexcept {
        sigset_t child;
        sigemptyset(&child);
        sigaddset(&child, SIGCHLD);
        masked_ = pthread_sigmask(SIG_BLOCK, &child, &previous_) == 0;
        if (masked_) fd_.Reset(signalfd(-1, &child, SFD_NONBLOCK | SFD_CLOEXEC));
    }
    ~ChildEnds() {
        if (taken_) raise(SIGCHLD);  // held back still: it arrives as the mask is put back
        if (masked_) pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    ChildEnds(const ChildEnds&) = delete;
    ChildEnds& operator=(const ChildEnds&) = delete;

    // Waits for the next end of a child, or a few milliseconds where none can be watched.
    void Await(const EndingSignals& signals) {
        constexpr std::chrono::milliseconds kLookAgain{10};
        if (fd_.Get() < 0) {
            signals.Await(-1, 0, kLookAgain);
            return;
        }
        signals.Await(fd_.Get(), POLLIN);
        signalfd_siginfo info {};
        taken_ = read(fd_.Get(), &info, sizeof info) > 0 || taken_;
    }

private:
    sigset_t previous_;
    bool masked_ = false;
    bool taken_ = false;
    UniqueFd fd_;
};

}  // namespace

int ChildProcess::Wait(const EndingSignals& signals) {
    ChildEnds ends;
    for (;;) {
        int status = 0;
        const pid_t waited = waitpid(pid_, &status, WNOHANG);
        if (waited == pid_) {
            pid_ = -1;
            return status;
        }
        if (waited < 0 && errno != EINTR) {
            const int error = errno;
            pid_ = -1;  // not ours to wait for or kill any more
            ThrowSystemError(error, "waitpid");
        }
        ends.Await(signals);
    }
}

int ChildProcess::Kill() noexcept {
    if (pid_ < 0) return 0;
    kill(pid_, SIGKILL);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return status;
}

void ChildProcess::Stop(std::chrono::milliseconds grace) noexcept {
    if (pid_ < 0) return;
    kill(pid_, SIGTERM);
    End(grace);
}

int ChildProcess::End(std::chrono::milliseconds grace) noexcept {
    if (pid_ < 0) return 0;
    constexpr std::chrono::milliseconds kStep{1};
    for (std::chrono::milliseconds waited{0}; waited < grace; waited += kStep) {
        int status = 0;
        const pid_t ended = waitpid(pid_, &status, WNOHANG);
        if (ended == pid_ || (ended < 0 && errno != EINTR)) {
            const bool reaped = ended == pid_;
            pid_ = -1;
            return reaped ? status : 0;
        }
        const timespec step{0, static_cast<long>(std::chrono::nanoseconds(kStep).count())};
        nanosleep(&step, nullptr);
    }
    return Kill();
}

ChildrenWaitable::ChildrenWaitable() noexcept {
    if (sigaction(SIGCHLD, nullptr, &previous_) != 0) return;
    if (previous_.sa_handler != SIG_IGN && (previous_.sa_flags & SA_NOCLDWAIT) == 0) return;
    struct sigaction waitable {};
    waitable.sa_handler = SIG_DFL;
    sigemptyset(&waitable.sa_mask);
    changed_ = sigaction(SIGCHLD, &waitable, nullptr) == 0;
}

ChildrenWaitable::~ChildrenWaitable() {
    if (changed_) sigaction(SIGCHLD, &previous_, nullptr);
}

IgnoredSignal::IgnoredSignal(int signalNumber) noexcept : signalNumber_(signalNumber) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    changed_ = sigaction(signalNumber_, &ignore, &previous_) == 0;
}

IgnoredSignal::~IgnoredSignal() {
    if (changed_) sigaction(signalNumber_, &previous_, nullptr);
}

}  // namespace mbrplay
