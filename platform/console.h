#pragma once

#include <string_view>

// Writes one line of program text (852 bytes) to standard output, then a line end and a
// flush. Bytes above 127 are shown as UTF-8 when the terminal's locale is UTF-8.
void ConsoleLine(std::string_view text);

// Whether the user's locale (taken by AfxWinInit) expects UTF-8 on the terminal.
bool ConsoleSpeaksUtf8();
