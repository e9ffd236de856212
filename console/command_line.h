#pragma once

// A run with arguments: speaks a text given on the command line, in a file or on standard
// input (see `mowa --help`). Returns the process's exit status.
int RunCommandLine(int argc, char** argv);
