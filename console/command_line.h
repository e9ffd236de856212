#pragma once

#include "platform/ending_signals.h"

// A run with arguments: speaks a text given on the command line, in a file or on standard
// input (see `mowa --help`). Every wait of the run ends at an ending signal (Interrupted),
// which `signals` holds back. Returns the process's exit status.
int RunCommandLine(int argc, char** argv, const EndingSignals& signals);
