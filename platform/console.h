#pragma once

#include <ostream>
#include <string_view>

// Program text goes to the console: standard output, unless a ConsoleSink stands in for it.
std::ostream& Console();

// While it lives, console text goes to `stream` instead; tests read the listing this way.
// Sinks nest: each puts back the one it replaced.
class ConsoleSink {
public:
    explicit ConsoleSink(std::ostream& stream);
    ConsoleSink(const ConsoleSink&) = delete;
    ConsoleSink& operator=(const ConsoleSink&) = delete;
    ~ConsoleSink();

private:
    std::ostream* m_replaced;
};

// While it lives, console text goes nowhere: the text mode and the speech service build
// sentences, whose stages announce themselves there, for their own output.
class ConsoleSilenced {
public:
    ConsoleSilenced() = default;
    ConsoleSilenced(const ConsoleSilenced&) = delete;
    ConsoleSilenced& operator=(const ConsoleSilenced&) = delete;

private:
    std::ostream m_nowhere{nullptr};  // without a buffer, every write is dropped
    ConsoleSink m_sink{m_nowhere};
};

// Writes one line of program text (852 bytes) and a line end to the console. Bytes above 127
// are shown as UTF-8 when the terminal's locale is UTF-8. The line is buffered: ConsoleFlush
// sends it on.
void ConsoleLine(std::string_view text);

// Sends on what the console holds, where a person must see it now: the prompt before the line is
// read, the listing before the speech starts.
void ConsoleFlush();

// Whether the user's locale (taken by AfxWinInit) expects UTF-8 on the terminal.
bool ConsoleSpeaksUtf8();
