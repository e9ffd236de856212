#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ending_signals.h"

// Speech Dispatcher's protocol for output modules, as lines: commands and data come on standard
// input, replies and events go to standard output, each line ended by a line feed.

// The server's lines as they come in, whatever the pieces they are read in.
class ServerLines {
public:
    // The longest line kept whole; the rest of a longer one is dropped, so that no message can
    // take all memory.
    static constexpr std::size_t kLongestLine = 1 << 20;

    void Feed(std::string_view bytes);
    // The next whole line, without its line end; nothing until one has come.
    std::optional<std::string> Next();
    // What was dropped of overlong lines since the last call, once Next has given the line it
    // was cut from.
    std::string TakeDropped() { return cutLineWaiting_ ? std::string() : std::exchange(dropped_, {}); }

private:
    std::string pending_;
    std::string dropped_;
    bool cutLineWaiting_ = false;  // the start of the line being cut is still in pending_
    std::size_t scanned_ = 0;  // of pending_, known to hold no line end
    bool cutting_ = false;     // the rest of an overlong line is being dropped
};

// A line of the data after SPEAK, SET and the like as it was meant: the server puts another
// dot before each line that begins with one, so that only the line "." ends the data.
std::string_view Unstuffed(std::string_view line);

// A reply: "CODE-line" for each of `lines`, then "CODE last". The lines are made one line each.
std::string Reply(int code, const std::vector<std::string>& lines, std::string_view last);

// The 705 AUDIO event that hands the server 16-bit mono samples to play: the encoding first,
// then the samples in the machine's byte order, with each line feed and 0x7D byte escaped as
// 0x7D and the byte with its fifth bit turned over.
std::string AudioEvent(const std::int16_t* samples, std::size_t count, std::uint32_t sampleRate);

// Standard output, to the server: each text goes out whole, a reply or an event never mixed
// with another. A wait for the server to take it ends at a signal that ends the module
// (Interrupted); a server that has gone is std::system_error (EPIPE).
class ToServer {
public:
    explicit ToServer(const EndingSignals& signals) : signals_(signals) {}
    void Send(std::string_view text);
    // Between Hold and its Release, what is sent is kept, and goes out in one write at the
    // Release of the outermost Hold.
    void Hold() { ++holds_; }
    void Release();

private:
    const EndingSignals& signals_;
    unsigned holds_ = 0;
    std::string heldText_;
};
