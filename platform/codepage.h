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

// The UTF-8 of a Unicode character; a surrogate or a value past U+10FFFF is U+FFFD's.
std::string UnicodeToUtf8(char32_t character);

// UTF-8 composed to NFC, so that a letter typed as a base and combining marks is the one letter;
// bytes that are no UTF-8 become U+FFFD. Throws std::bad_alloc when memory runs out.
std::string ComposeUtf8(std::string_view utf8);

// Whether every byte is below 128, which both encodings spell alike.
bool IsAscii(std::string_view text);

// Text as a person typed or saved it, mended, in UTF-8 (NFC).
struct MendedText {
    std::string utf8;
    bool notUtf8 = false;  // bytes above 127 that are not well-formed UTF-8: taken as 852 bytes
};

// Mends text from outside the program. Every control byte (0x00-0x1F) and DEL becomes a space,
// so none reaches the terminal or a symbol of the phoneme file. Well-formed UTF-8 with bytes above
// 127 is composed to NFC, so that a letter typed as a base and combining marks is the one letter;
// any other text is taken as 852 bytes. In both, a letter with a diacritic Polish does not have is
// its base letter (Müller is Muller, Dvořák Dvorak) and ß is ss; the Polish letters stay. The en
// and em dash are '-', the ellipsis "...", the typographic quotes '"' and the no-break space a
// space. Every other character stays, also where 852 lacks it (€, −). Nothing is cut.
MendedText MendTypedText(std::string_view raw);

// Mended text as 852 bytes: a character the code page lacks is a space.
std::string MendedTextToCp852(std::string_view utf8);

// Text as a person typed or saved it, in 852 bytes ready for the sentence.
struct Cp852Text {
    std::string bytes;
    bool notUtf8 = false;  // as MendedText's
};

// MendTypedText, then MendedTextToCp852: the typed line as the sentence takes it.
Cp852Text TypedTextToCp852(std::string_view raw);
