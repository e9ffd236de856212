#include <iostream>

#include "console/command_line.h"
#include "console/dialogue.h"
#include "platform/winapp.h"

// The framework's single application object.
CWinApp theApp;

int main(int argc, char** argv) {
    if (argc > 1) return RunCommandLine(argc, argv);
    return RunDialogue(std::cin, "");
}
