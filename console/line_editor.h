#pragma once

#include <optional>
#include <string>

// The dialogue's line on a terminal, typed with line editing (the arrow keys, Home and End, the
// history of the lines typed before) through libedit. The history is kept in
// $XDG_STATE_HOME/mowa/history (or ~/.local/state/mowa/history) when that can be written.
// Nothing at the end of input (Ctrl-D on an empty line). Only when LineEditingAvailable: libedit
// is loaded the first time it is asked for.
bool LineEditingAvailable();
std::optional<std::string> ReadEditedLine();
