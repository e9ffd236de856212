#pragma once

#include <iconv.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// The encodings of whole texts: one the user names (any of iconv's), or, for a text that is not
// UTF-8, the Polish code page its letters fit.

// An encoding iconv does not know.
class UnknownEncodingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Turns a text in `encoding` into UTF-8 piece by piece, as it is read: a character cut between
// two pieces waits for the rest, and a byte that is no character of the encoding is U+FFFD.
class ToUtf8 {
public:
    // Throws UnknownEncodingError.
    explicit ToUtf8(const std::string& encoding);
    ~ToUtf8();
    ToUtf8(const ToUtf8&) = delete;
    ToUtf8& operator=(const ToUtf8&) = delete;

    std::string Convert(std::string_view bytes);
    const std::string& Encoding() const { return encoding_; }

private:
    std::string encoding_;
    iconv_t converter_;
    std::string held_;  // the start of a character the next piece ends
};

// For bytes that are not UTF-8: the Polish 8-bit code page whose letters they are, "ISO-8859-2"
// or "WINDOWS-1250" (ą ś ź and their capitals lie at other bytes in each), or nothing when they
// read best as code page 852, the dialogue's, or hold no letter that tells.
std::optional<std::string> PolishCodePageOf(std::string_view bytes);

// Whether the bytes are UTF-8, but for a character that the end of the piece cuts.
bool IsUtf8Piece(std::string_view bytes);
