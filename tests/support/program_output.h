#pragma once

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
