#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace mbrplay {

// What callers' buffers for MBR_LastError hold, less the terminating zero: the dialogue's and
// the text mode's have 200 bytes.
inline constexpr std::size_t kErrorTextRoom = 199;

// One sentence about a failure, made of fixed words, of names (paths, devices) that may be
// shortened in their middle, and of text quoted from another program, which may be cut at
// its end: when the whole is longer than a caller's buffer, names give way first, then the
// quote, so that the reason and the advice stay.
class ErrorText {
public:
    ErrorText() = default;
    explicit ErrorText(std::string words) { Add(std::move(words)); }

    ErrorText& Add(std::string words);
    // Shown with its control characters escaped, as Visible shows a quote.
    ErrorText& AddName(std::string name);
    // Shown as Visible(text, room) shows it.
    ErrorText& AddQuote(std::string text, std::size_t room);
    ErrorText& Add(const ErrorText& more);

    std::string Whole() const;
    // The sentence in at most `room` bytes when its fixed words allow it, every name kept
    // whole or shortened to the same length, and no character split.
    std::string Fitted(std::size_t room) const;
    // The length every name is shortened to, at most, in Fitted(room).
    std::size_t NameRoom(std::size_t room) const;

private:
    enum class Kind { kWords, kName, kQuote };
    struct Part {
        std::string text;
        Kind kind;
        std::size_t room;  // of a quote
    };
    std::string Shown(const Part& part, std::size_t nameRoom, std::size_t quoteRoom) const;
    std::size_t FixedSize(std::optional<std::size_t> quoteRoom) const;
    std::size_t NamesSize(std::size_t nameRoom) const;

    std::vector<Part> parts_;
};

// A failure with a sentence for MBR_LastError.
class PlayerError : public std::runtime_error {
public:
    explicit PlayerError(ErrorText text) : std::runtime_error(text.Whole()), text_(std::move(text)) {}
    explicit PlayerError(const std::string& words) : PlayerError(ErrorText(words)) {}

    const ErrorText& Text() const noexcept { return text_; }

private:
    ErrorText text_;
};

}  // namespace mbrplay
