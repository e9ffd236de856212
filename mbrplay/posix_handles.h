#pragma once

#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/ending_signals.h"
#include "platform/unique_fd.h"

namespace mbrplay {

// Both ends are close-on-exec, so no other child inherits them by accident.
struct Pipe {
    UniqueFd readEnd;
    UniqueFd writeEnd;
};

// Throws std::system_error when the system refuses.
Pipe MakePipe();
UniqueFd OpenDevNull();

// A program started without a shell. Until it has been waited for, destroying the handle
// kills the program and reaps it, so no error path leaves a process behind.
class ChildProcess {
public:
    // Starts `program` with `arguments` (argv[0] first) and the given descriptors as its
    // standard input, output and error. Signals come to it with their default disposition
    // and unblocked, whatever this process ignores or blocks. Throws std::system_error when
    // the program cannot be started.
    static ChildProcess Spawn(const std::string& program, const std::vector<std::string>& arguments,
                              int inputFd, int outputFd, int errorFd);

    ChildProcess(ChildProcess&& other) noexcept : pid_(other.pid_) { other.pid_ = -1; }
    ChildProcess& operator=(ChildProcess&&) = delete;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() { Kill(); }

    // Waits for the program to end and returns its wait status. Throws Interrupted when an
    // ending signal comes first; the program then still runs.
    int Wait(const EndingSignals& signals);
    // Kills the program and reaps it; returns its wait status, 0 when it was reaped already.
    int Kill() noexcept;
    // Asks the program to end (SIGTERM), kills it when it has not ended within `grace`, and
    // reaps it.
    void Stop(std::chrono::milliseconds grace) noexcept;
    // Lets the program end by itself within `grace`, kills it after, and returns its wait
    // status; for a program whose input was closed, or whose output has ended.
    int End(std::chrono::milliseconds grace) noexcept;

private:
    explicit ChildProcess(pid_t pid) noexcept : pid_(pid) {}
    pid_t pid_ = -1;
};

// Ignores one signal for as long as it lives, then puts back the disposition it found.
class IgnoredSignal {
public:
    explicit IgnoredSignal(int signalNumber) noexcept;
    ~IgnoredSignal();
    IgnoredSignal(const IgnoredSignal&) = delete;
    IgnoredSignal& operator=(const IgnoredSignal&) = delete;

private:
    int signalNumber_;
    struct sigaction previous_ {};
    bool changed_ = false;
};

// Lets this process wait for its children while it lives. A parent that ignores SIGCHLD
// passes that on through exec, and the system would then reap the engine before we could
// read its exit status. Puts back what it found.
class ChildrenWaitable {
public:
    ChildrenWaitable() noexcept;
    ~ChildrenWaitable();
    ChildrenWaitable(const ChildrenWaitable&) = delete;
    ChildrenWaitable& operator=(const ChildrenWaitable&) = delete;

private:
    struct sigaction previous_ {};
    bool changed_ = false;
};

}  // namespace mbrplay
