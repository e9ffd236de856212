#pragma once

#include <optional>
#include <string>
#include <string_view>

// The console's Polish code page is 852. Text inside the program is 852 bytes; these
// functions convert at its edges (terminal, archive) and hold the system's case table.

// The byte's small letter: ASCII and the Windows-1250 letter-case table, except that the
// capitals of code page 852 map to their 852 small letters (0xA5 stays the table's 0xB9).
unsigned char LowerCaseByte(unsigned char byte);

// The 852 byte of a Unicode character, or nothing when the code page lacks it.
std::optional<unsigned char> UnicodeToCp852(char32_t character);

// Decodes UTF-8 into 852 bytes; a character the code page lacks becomes `missing`.
// Nothing when the text is not well-formed UTF-8.
std::optional<std::string> Utf8ToCp852(std::string_view utf8, char missing);

// Encodes 852 bytes as UTF-8.
std::string Cp852ToUtf8(std::string_view bytes);
