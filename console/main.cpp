#include <cstdio>
#include <iostream>
#include <new>

#include "console/command_line.h"
#include "console/dialogue.h"
#include "console/exit_status.h"
#include "platform/standard_streams.h"
#include "platform/winapp.h"

// The framework's single application object.
CWinApp theApp;

int main(int argc, char** argv) {
    try {
        StandardStreams standard;
        int status = argc > 1 ? RunCommandLine(argc, argv) : RunDialogue(std::cin, "");
        if (const std::error_code error = standard.FinishOutput()) {
            std::cerr << "mowa: cannot write to standard output: " << error.message() << '\n';
            if (status == kExitSpoken) status = kExitStreamFailed;
        }
        return status;
    } catch (const std::bad_alloc&) {
        // What the listing holds has gone out with the streams; this line needs no memory.
        std::fputs("mowa: out of memory\n", stderr);
        return kExitFrameworkFailed;
    }
}
