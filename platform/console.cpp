/*
 * Routes program text through one process-wide stream pointer that sinks swap and put back,
 * converting 852 bytes to UTF-8 only at the moment of output.
 */
#include "platform/console.h"

#include <langinfo.h>

#include <cstring>
#include <iostream>
#include <string>

#include "platform/codepage.h"

namespace {

// The stream console text goes to; ConsoleSink changes it for its lifetime.
std::ostream*& CurrentSink() {
    static std::ostream* sink = &std::cout;
    return sink;
}

}  // namespace

std::ostream& Console() { return *CurrentSink(); }

ConsoleSink::ConsoleSink(std::ostream& stream) : m_replaced(CurrentSink()) { CurrentSink() = &stream; }

// Sinks must go in the reverse order of their making, or an outer sink's stream comes back into
// use.
ConsoleSink::~ConsoleSink() { CurrentSink() = m_replaced; }

bool ConsoleSpeaksUtf8() { return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0; }

void ConsoleLine(std::string_view text) {
    std::ostream& console = Console();
    if (IsAscii(text) || !ConsoleSpeaksUtf8()) {
        console << text;
    } else {
        console << Cp852ToUtf8(text);
    }
    console << '\n';
}

void ConsoleFlush() { Console().flush(); }
