#pragma once

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

// What the whole program shows and writes, as the tests that run it read it back.

// The dialogue's banner and prompt, each line with its line end.
inline const std::string kBanner =
    "+------------------------------------------+\n"
    "|                   WITAM                  |\n"
    "+------------------------------------------+\n";
inline const std::string kPrompt = "Wpisz zdanie:: \n";

// The milliseconds a phoneme file asks for: every line's second field.
inline int PhonemeFileMilliseconds(const std::string& pho) {
    std::istringstream lines(pho);
    int total = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string symbol;
        int duration = 0;
        if (fields >> symbol >> duration) total += duration;
    }
    return total;
}

// A little-endian field of `size` bytes at `at`, as WAV headers hold them.
inline std::uint32_t LittleEndian(const std::string& bytes, std::size_t at, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = size; i-- > 0;) value = (value << 8) | static_cast<unsigned char>(bytes.at(at + i));
    return value;
}
