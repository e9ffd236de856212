#include "platform/console.h"

#include <langinfo.h>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <string>

#include "platform/codepage.h"

namespace {

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

bool ConsoleSpeaksUtf8() { return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0; }

void ConsoleLine(std::string_view text) {
    if (IsAscii(text) || !ConsoleSpeaksUtf8()) {
        std::cout << text;
    } else {
        std::cout << Cp852ToUtf8(text);
    }
    std::cout << std::endl;
}
