#pragma once

#include <istream>

// The whole console dialogue of one run; returns the process's exit status.
int RunDialogue(std::istream& in, const char* commandLine);
