#include "lexicon/dictionary.h"

// The build gives MOWA_POLIMORF, the path of polish.dict taken out of the jar, when it found
// one; the file's bytes become read-only data of the program, mapped with it and read only
// where a lookup touches them.
#ifdef MOWA_POLIMORF
asm(".section .rodata\n"
    ".balign 16\n"
    ".globl mowa_polimorf_begin, mowa_polimorf_end\n"
    ".hidden mowa_polimorf_begin, mowa_polimorf_end\n"
    "mowa_polimorf_begin:\n"
    ".incbin \"" MOWA_POLIMORF "\"\n"
    "mowa_polimorf_end:\n"
    ".previous\n");
extern "C" __attribute__((visibility("hidden"))) const char mowa_polimorf_begin[];
extern "C" __attribute__((visibility("hidden"))) const char mowa_polimorf_end[];
#endif

namespace lexicon {

std::string_view PoliMorfBytes() {
#ifdef MOWA_POLIMORF
    return std::string_view(mowa_polimorf_begin, static_cast<std::size_t>(mowa_polimorf_end - mowa_polimorf_begin));
#else
    return std::string_view();
#endif
}

}  // namespace lexicon
