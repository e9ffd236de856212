#pragma once

#include <sstream>
#include <string>

#include "platform/console.h"

// The program's console text while it lives, for a test to read; nothing reaches standard output.
class ConsoleCapture {
public:
    std::string Text() const { return m_text.str(); }

private:
    std::ostringstream m_text;
    ConsoleSink m_sink{m_text};
};
