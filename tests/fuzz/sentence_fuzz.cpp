// Any line the dialogue could hand over, and more (NUL bytes too), goes through the whole
// front end: built into a sentence, listed and written as a phoneme file.

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "console/line_reader.h"
#include "output/phoneme_file.h"
#include "text/sentence.h"

// The phoneme file lands in a directory of its own (under TMPDIR when set), and the listing
// goes nowhere.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/mowa-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr || chdir(pattern.c_str()) != 0) {
        perror("sentence_fuzz: cannot make a working directory");
        abort();
    }
    if (std::freopen("/dev/null", "w", stdout) == nullptr) {
        perror("sentence_fuzz: cannot silence stdout");
        abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > static_cast<std::size_t>(kMaxLineBytes)) return -1;  // longer lines never reach a sentence
    const CSentence sentence{CString(std::string(reinterpret_cast<const char*>(data), size))};
    sentence.PrintPhones();
    try {
        sentence.WritePho();
    } catch (const PhonemeFileError&) {
        // A full disk is the machine's business, not a fault of the sentence.
    }
    return 0;
}
