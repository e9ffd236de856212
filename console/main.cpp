#include <iostream>
#include <string>

#include "console/dialogue.h"
#include "platform/winapp.h"

// The framework's single application object.
CWinApp theApp;

int main(int argc, char** argv) {
    std::string commandLine;
    for (int i = 1; i < argc; ++i) commandLine += (i > 1 ? " " : "") + std::string(argv[i]);
    return RunDialogue(std::cin, commandLine.c_str());
}
