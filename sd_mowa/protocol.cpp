#include "sd_mowa/protocol.h"

#include <unistd.h>

#include <algorithm>

namespace {

constexpr unsigned char kEscape = 0x7D;
constexpr unsigned char kEscapeFlip = 0x20;

// One line of text: a line feed in it would end the reply early.
std::string OneLine(std::string_view text) {
    std::string line(text);
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::replace(line.begin(), line.end(), '\r', ' ');
    return line;
}

}  // namespace

void ServerLines::Feed(std::string_view bytes) {
    if (cutting_) {
        const std::size_t end = bytes.find('\n');
        dropped_.append(bytes.substr(0, end));
        if (end == std::string_view::npos) return;
        cutting_ = false;
        bytes.remove_prefix(end + 1);  // the cut line has its end already
    }
    pending_.append(bytes);
    // An overlong line is cut: its start is kept as a line, the rest dropped up to its end.
    if (pending_.size() > kLongestLine && pending_.find('\n', scanned_) == std::string::npos) {
        dropped_.append(pending_, kLongestLine, std::string::npos);
        pending_.resize(kLongestLine);
        pending_ += '\n';
        cutting_ = true;
        cutLineWaiting_ = true;
    }
}

std::optional<std::string> ServerLines::Next() {
    const std::size_t newline = pending_.find('\n', scanned_);
    if (newline == std::string::npos) {
        scanned_ = pending_.size();
        return std::nullopt;
    }
    std::string line = pending_.substr(0, newline);
    pending_.erase(0, newline + 1);
    scanned_ = 0;
    cutLineWaiting_ = false;
    return line;
}

std::string_view Unstuffed(std::string_view line) {
    if (line.size() > 1 && line[0] == '.') line.remove_prefix(1);
    return line;
}

std::string Reply(int code, const std::vector<std::string>& lines, std::string_view last) {
    const std::string number = std::to_string(code);
    std::string reply;
    for (const std::string& line : lines) reply += number + "-" + OneLine(line) + "\n";
    reply += number + " " + OneLine(last) + "\n";
    return reply;
}

std::string AudioEvent(const std::int16_t* samples, std::size_t count, std::uint32_t sampleRate) {
    std::string event = "705-bits=16\n705-num_channels=1\n705-sample_rate=" + std::to_string(sampleRate) +
                        "\n705-num_samples=" + std::to_string(count) + "\n705-AUDIO";
    event += '\0';
    const auto* bytes = reinterpret_cast<const unsigned char*>(samples);
    event.reserve(event.size() + count * 2 * 9 / 8 + 16);
    for (std::size_t i = 0; i < count * 2; ++i) {
        const unsigned char byte = bytes[i];
        if (byte == '\n' || byte == kEscape) {
            event += static_cast<char>(kEscape);
            event += static_cast<char>(byte ^ kEscapeFlip);
        } else {
            event += static_cast<char>(byte);
        }
    }
    event += "\n705 AUDIO\n";
    return event;
}

void ToServer::Send(std::string_view text) {
    if (holds_ > 0) {
        heldText_.append(text);
        return;
    }
    WriteWhenReady(STDOUT_FILENO, text.data(), text.size(), &signals_);
}

void ToServer::Release() {
    if (--holds_ > 0) return;
    std::string text;
    text.swap(heldText_);
    Send(text);
}
