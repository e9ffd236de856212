#pragma once

#include <istream>
#include <string>

// The longest line the dialogue takes, in code page 852 bytes.
constexpr int kMaxLineBytes = 3999;

struct TypedLine {
    std::string bytes;  // code page 852, at most kMaxLineBytes
    bool cut = false;   // the line was longer and lost its end
};

// Reads one line as the console delivers it: up to the newline (consumed), or the end of input.
// A carriage return before the line end is part of the line end; a NUL byte ends the line; a
// tab, vertical tab, form feed or stray carriage return separates words as a space does.
// A well-formed UTF-8 line with non-ASCII characters is converted to code page 852 (a character
// the code page lacks becomes a space); any other line is taken byte for byte. Then the line is
// cut to kMaxLineBytes.
TypedLine ReadTypedLine(std::istream& in);
