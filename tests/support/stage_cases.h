#pragma once

#include <string>
#include <vector>

// The rows of the stage tests' tables, one shape each.

// A typed line (code page 852) and the text a stage leaves of it.
struct LineTextCase {
    const char* line;
    const char* text;
};

// A typed line (code page 852) and the symbols of the phones a stage leaves of it.
struct LinePhonesCase {
    const char* line;
    std::vector<std::string> phones;
};

// A structure in the notation of SentenceWithStructure (tests/support/sentence_notation.h),
// before a stage and after it.
struct StructureCase {
    const char* before;
    const char* after;
};
