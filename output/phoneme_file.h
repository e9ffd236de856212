#pragma once

#include <stdexcept>

// The phoneme file that CSentence::WritePho writes and the player reads, in the working
// directory.
inline constexpr const char* kPhonemeFileName = "fonik.pho";

// The phoneme file could not be opened, written, flushed or closed. what() is one line
// naming the file and the system's reason, e.g. "cannot write fonik.pho: Is a directory".
class PhonemeFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
