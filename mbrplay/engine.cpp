#include "mbrplay/engine.h"

#include <fcntl.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>

namespace mbrplay {

namespace {

// The engine's reason for failing, when quoted in an error.
constexpr std::size_t kQuotedMessageRoom = 100;
// Engine messages kept while it runs, the latest ones; one line of them may be shown.
constexpr std::size_t kKeptMessageBytes = 4096;
// The engine writes its audio in pieces of a page. A pipe that holds many of them lets the
// audio be taken in large blocks whenever the sink is busy, and the engine go on meanwhile.
constexpr int kAudioPipeBytes = 1 << 20;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trimmed(std::string_view line) {
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
    return line;
}

bool IsWarning(std::string_view line) {
    constexpr std::string_view kWarning = "warning";
    if (line.size() < kWarning.size()) return false;
    return std::equal(kWarning.begin(), kWarning.end(), line.begin(),
                      [](char expected, char c) { return expected == std::tolower(static_cast<unsigned char>(c)); });
}

}  // namespace

std::string AsOperand(const std::string& path) { return path.compare(0, 1, "-") == 0 ? "./" + path : path; }

void AddRatio(std::vector<std::string>& arguments, const char* option, double ratio) {
    if (ratio == 1.0) return;
    char text[32];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, ratio, std::chars_format::general, 6);
    arguments.push_back(option);
    arguments.emplace_back(text, written.ptr);
}

Pipe MakeAudioPipe() {
    Pipe audio = MakePipe();
    (void)fcntl(audio.readEnd.Get(), F_SETPIPE_SZ, kAudioPipeBytes);
    if (fcntl(audio.readEnd.Get(), F_SETFL, O_NONBLOCK) != 0) {
        throw std::system_error(errno, std::generic_category(), "cannot set up the engine's audio");
    }
    return audio;
}

bool IsRoomy(const Pipe& audio) { return fcntl(audio.readEnd.Get(), F_GETPIPE_SZ) >= kAudioPipeBytes; }

void EngineMessages::Append(std::string_view bytes) {
    text_.append(bytes);
    if (text_.size() > kKeptMessageBytes) {
        // Keep whole lines only, so that no line's tail passes for a line.
        const std::size_t cut = text_.find('\n', text_.size() - kKeptMessageBytes);
        text_.erase(0, cut == std::string::npos ? text_.size() : cut + 1);
    }
}

// The reason is shown as a quote: the engine quotes the phoneme line it choked on, which may
// hold any byte of the typed text, and the reason must stay one line that a terminal shows
// as it is.
std::string_view EngineReason(std::string_view messages) {
    std::string_view reason;
    while (!messages.empty()) {
        const std::size_t newline = std::min(messages.find('\n'), messages.size());
        const std::string_view line = Trimmed(messages.substr(0, newline));
        messages.remove_prefix(std::min(newline + 1, messages.size()));
        if (line.empty()) continue;
        reason = line;
        if (!IsWarning(line)) break;
    }
    return reason;
}

ErrorText QuotedReason(std::string_view messages) {
    ErrorText text;
    const std::string_view reason = EngineReason(messages);
    if (!reason.empty()) text.Add(": ").AddQuote(std::string(reason), kQuotedMessageRoom);
    return text;
}

std::string DescribeEnd(int status) {
    if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) {
        const int signalNumber = WTERMSIG(status);
        const char* name = strsignal(signalNumber);
        return "killed by signal " + std::to_string(signalNumber) + (name ? std::string(", ") + name : std::string());
    }
    return "wait status " + std::to_string(status);
}

}  // namespace mbrplay
