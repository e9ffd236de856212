/*
 * Gives the bytes to speak from words in memory, a named file or standard input through one Read.
 * A negative fd_ marks the words, and startOffset_, set just for a regular file opened by name,
 * tells a rewindable file from a stream. Reads of a descriptor go through ReadWhenReady with the
 * signals, and Fail turns system errors into TextReadError.
 */
#include "front/text_input.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "platform/visible_text.h"

TextInput TextInput::FromWords(std::string text) {
    TextInput input;
    input.name_ = "the text";
    input.words_ = std::move(text);
    return input;
}

TextInput TextInput::FromFile(const std::string& path, const EndingSignals& signals) {
    TextInput input;
    input.name_ = path;
    // Just the address is kept, so the signals must outlive this input.
    input.signals_ = &signals;
    if (path == "-") {
        input.fd_ = STDIN_FILENO;
    } else {
        try {
            input.opened_.Reset(OpenWhenReady(path, O_RDONLY, 0, signals));
        } catch (const std::system_error& error) {
            input.Fail(error.code().value());
        }
        input.fd_ = input.opened_.Get();
    }
    struct stat status {};
    // Standard input keeps startOffset_ at -1 even when redirected from a regular file, so it
    // counts as a stream.
    if (fstat(input.fd_, &status) == 0 && S_ISREG(status.st_mode) && input.opened_.Get() >= 0) {
        input.startOffset_ = lseek(input.fd_, 0, SEEK_CUR);
    }
    return input;
}

void TextInput::Fail(int error) const {
    const std::string what = name_ == "-" ? "standard input" : QuotedName(name_);
    throw TextReadError("cannot read " + what + ": " + std::strerror(error));
}

std::size_t TextInput::Read(char* buffer, std::size_t size) {
    if (fd_ < 0) {
        // wordsRead_ never passes the size, so the subtraction cannot wrap; at the end count is 0.
        const std::size_t count = std::min(size, words_.size() - wordsRead_);
        std::memcpy(buffer, words_.data() + wordsRead_, count);
        wordsRead_ += count;
        return count;
    }
    std::size_t got = 0;
    try {
        got = ReadWhenReady(fd_, buffer, size, signals_);
    } catch (const std::system_error& error) {
        Fail(error.code().value());
    }
    if (refuseBinary_) RefuseIfBinary(std::string_view(buffer, got));
    return got;
}

// A NUL byte is in no text; a tenth of control bytes that are not white space (a text has
// hardly any, an escape sequence or a form feed now and then) is no text either.
void TextInput::RefuseIfBinary(std::string_view bytes) const {
    const auto control = [](unsigned char byte) {
        return (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != '\f' && byte != '\v') || byte == 0x7F;
    };
    const bool nul = bytes.find('\0') != std::string_view::npos;
    const auto controls = static_cast<std::size_t>(std::count_if(bytes.begin(), bytes.end(), control));
    // A tenth in whole numbers, judged for each read alone: of 4096 bytes, 409 controls pass
    // (4090) and 410 are refused (4100). An empty read passes.
    if (!nul && controls * 10 <= bytes.size()) return;
    const std::string what = name_ == "-" ? "standard input" : QuotedName(name_);
    throw NotTextError(what + " is not text (it holds " + (nul ? "NUL bytes" : "mostly control bytes") +
                       "); to speak it anyway, add --force");
}

bool TextInput::IsStream() const { return fd_ >= 0 && startOffset_ < 0; }

bool TextInput::WouldWait() const {
    if (!IsStream()) return false;
    // Readable, at its end or failing: in each case a read answers at once.
    pollfd watched{fd_, POLLIN, 0};
    // The zero timeout makes poll return at once. A failed poll gives -1, hence false, and leaves
    // the error for Read to meet.
    return poll(&watched, 1, 0) == 0;
}

int TextInput::WaitFd() const { return fd_; }

bool TextInput::CanRewind() const { return !IsStream(); }

// Ask CanRewind first: a stream has no start offset to return to.
void TextInput::Rewind() {
    if (fd_ < 0) {
        wordsRead_ = 0;
    } else if (lseek(fd_, startOffset_, SEEK_SET) < 0) {
        Fail(errno);
    }
}

std::optional<struct stat> TextInput::File() const {
    struct stat status {};
    if (fd_ < 0 || fstat(fd_, &status) != 0) return std::nullopt;
    return status;
}
