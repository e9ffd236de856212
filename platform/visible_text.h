#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text shown in a message: names and quotes from elsewhere made safe for one line of a
// terminal, and cut on UTF-8 character boundaries.

// The length of the longest start of `text` of at most `room` bytes that does not end inside
// a UTF-8 character.
std::size_t CharacterBoundary(std::string_view text, std::size_t room);

// `text` in at most `room` bytes: its middle is taken out and marked "...", on character
// boundaries.
std::string ShortenedInTheMiddle(std::string_view text, std::size_t room);

// Text quoted from another program, safe to show as one line on a terminal: control
// characters (C0, DEL and C1) are escaped, ^M for a carriage return, \u0085 for U+0085, and
// so are bytes that are not UTF-8 (\xFF). Longer than `room` bytes, it is cut after a whole
// character or escape and ends in "...".
std::string Visible(std::string_view text, std::size_t room);

// A name (a file, a device) as a message shows it: in double quotes, shown as Visible shows
// text, so that no name can forge a line or reach the terminal as a command.
std::string QuotedName(std::string_view name);

