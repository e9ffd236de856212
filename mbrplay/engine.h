#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "mbrplay/error_text.h"
#include "mbrplay/posix_handles.h"

// What every run of the engine shares: its command line, its pipes and its messages.

namespace mbrplay {

// What an engine asked to stop gets before it is killed.
inline constexpr std::chrono::milliseconds kEngineGrace{500};

// Keeps a file name that starts with "-" from being read as an engine option.
std::string AsOperand(const std::string& path);

// Adds `option` and the ratio to the engine's arguments; the voice as it is (1) needs none.
// The number is written the same in every locale.
void AddRatio(std::vector<std::string>& arguments, const char* option, double ratio);

// The engine's audio pipe: large where the system allows it (the default size still works,
// only in smaller pieces), and read without blocking so that it can be emptied in one turn.
Pipe MakeAudioPipe();
// Whether the pipe is as large as MakeAudioPipe asks: a pipe of the default size would fill
// while the audio gathers and hold up the engine.
bool IsRoomy(const Pipe& audio);

// What the engine wrote on its standard error, the latest lines only, for the reason of a
// failure.
class EngineMessages {
public:
    void Append(std::string_view bytes);
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// The engine's own reason for failing in `messages`, as a quote for an error text: its
// warnings come first and its fatal message may be followed by advice, so the reason is the
// first line that is not a warning; empty when it said nothing.
std::string_view EngineReason(std::string_view messages);

// ": REASON" with the engine's reason quoted, or nothing when it said none.
ErrorText QuotedReason(std::string_view messages);

// How a process ended, from its wait status: "exit status 1", "killed by signal 9, Killed".
std::string DescribeEnd(int status);

}  // namespace mbrplay
