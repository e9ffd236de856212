// Prints the benchmarks' Polish prose in UTF-8, for whole-program timing: `mowa_prose BYTES`
// gives the text that is BYTES bytes long in code page 852, the longest line mowa takes
// whole at 3999.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/codepage.h"
#include "tests/support/polish_text.h"

int main(int argc, char** argv) {
    char* end = nullptr;
    const long bytes = argc == 2 ? std::strtol(argv[1], &end, 10) : -1;
    if (argc != 2 || end == argv[1] || *end != '\0' || bytes < 0) {
        std::fprintf(stderr, "usage: mowa_prose BYTES\n");
        return 2;
    }
    const std::string text = Cp852ToUtf8(PolishText(static_cast<size_t>(bytes)));
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0 ? 0 : 1;
}
