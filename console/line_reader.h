#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <system_error>

#include "text/sentence.h"

// The reader looks at no more than this many bytes of a line, and one more to learn whether it
// goes on; whatever lies beyond is lost to the cut anyway and is left unread. Nine bytes of UTF-8
// compose to at most one character (a Hangul syllable of three jamo), so a line that reaches this
// limit still fills kMaxLineBytes.
constexpr std::size_t kMaxLineReadBytes = 9 * kMaxLineBytes + 9;

struct TypedLine {
    std::string bytes;           // code page 852, at most kMaxLineBytes
    bool cut = false;            // the line was longer and lost its end
    bool notUtf8 = false;        // it was not well-formed UTF-8, so its bytes were taken as 852
    std::error_code readError;   // reading failed (not the end of input); the line is empty
};

// Reads one line as the console delivers it: up to the newline (consumed), or the end of input.
// A carriage return before the line end is part of the line end; a NUL byte ends the line. The
// rest is mended as TypedTextToCp852 does (control bytes are spaces, UTF-8 is composed and
// converted to 852) and cut to kMaxLineBytes. A stream whose buffer throws std::system_error on
// a read error gives that error in readError.
TypedLine ReadTypedLine(std::istream& in);
