#pragma once

#include <stdexcept>

// The phoneme file that CSentence::WritePho writes in the working directory.
inline constexpr const char* kPhonemeFileName = "fonik.pho";

// The phoneme file could not be written or put in place. what() is one line naming the
// file and the system's reason, e.g. "cannot write fonik.pho: Is a directory".
class PhonemeFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
