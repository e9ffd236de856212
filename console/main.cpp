#include <csignal>
#include <cstdio>
#include <iostream>
#include <new>
#include <optional>

#include "console/command_line.h"
#include "console/dialogue.h"
#include "console/exit_status.h"
#include "platform/ending_signals.h"
#include "platform/standard_streams.h"
#include "platform/winapp.h"

// The framework's single application object.
CWinApp theApp;

namespace {

int RunWith(int argc, char** argv, StandardStreams& standard, const EndingSignals* signals) {
    int status;
    try {
        status = signals ? RunCommandLine(argc, argv, *signals) : RunDialogue(std::cin, "");
    } catch (const Interrupted& interrupted) {
        return 128 + interrupted.signalNumber;  // for a signal that does not end the process
    }
    if (const std::error_code error = standard.FinishOutput()) {
        std::cerr << "mowa: cannot write to standard output: " << error.message() << '\n';
        if (status == kExitSpoken) status = kExitStreamFailed;
    }
    return status;
}

int Run(int argc, char** argv) {
    // First, so that descriptors 0-2 are taken before anything else is opened.
    StandardStreams standard;
    // A run with arguments holds back the ending signals from start to end, so that every wait
    // ends at one and the files are left complete; the signal then arrives, as it came, when
    // `signals` goes. The dialogue's player holds them back only while it speaks.
    std::optional<EndingSignals> signals;
    if (argc > 1) signals.emplace();
    standard.WaitWith(signals ? &*signals : nullptr);
    const int status = RunWith(argc, argv, standard, signals ? &*signals : nullptr);
    standard.WaitWith(nullptr);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // A file too large is then the write error EFBIG, reported as such, instead of the end.
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        // What the listing holds has gone out with the streams; this line needs no memory.
        std::fputs("mowa: out of memory\n", stderr);
        return kExitFrameworkFailed;
    }
}
