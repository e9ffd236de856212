#include "console/text_input.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <system_error>
#include <utility>

namespace {

[[noreturn]] void ThrowReadError(const std::string& name, int error) {
    throw TextReadError("cannot read " + name + ": " + std::strerror(error));
}

}  // namespace

TextInput TextInput::FromWords(std::string text) {
    TextInput input;
    input.name_ = "the text";
    input.words_ = std::move(text);
    return input;
}

TextInput TextInput::FromFile(const std::string& path) {
    TextInput input;
    if (path == "-") {
        input.name_ = "standard input";
        input.standardInput_ = std::cin.rdbuf();
        return input;
    }
    input.name_ = path;
    input.fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (input.fd_ < 0) ThrowReadError(path, errno);
    input.ownsFd_ = true;
    struct stat status {};
    if (fstat(input.fd_, &status) == 0 && S_ISREG(status.st_mode)) {
        input.startOffset_ = lseek(input.fd_, 0, SEEK_CUR);
    }
    return input;
}

TextInput::TextInput(TextInput&& other) noexcept
    : name_(std::move(other.name_)),
      words_(std::move(other.words_)),
      wordsRead_(other.wordsRead_),
      standardInput_(other.standardInput_),
      fd_(std::exchange(other.fd_, -1)),
      ownsFd_(std::exchange(other.ownsFd_, false)),
      startOffset_(other.startOffset_) {}

TextInput::~TextInput() {
    if (ownsFd_) close(fd_);
}

std::size_t TextInput::Read(char* buffer, std::size_t size) {
    if (standardInput_) {
        // What one read gives, so that the sentences of a slow pipe are spoken as they come.
        try {
            if (standardInput_->sgetc() == std::char_traits<char>::eof()) return 0;
            const std::streamsize ready = std::min(standardInput_->in_avail(), static_cast<std::streamsize>(size));
            return static_cast<std::size_t>(standardInput_->sgetn(buffer, ready));
        } catch (const std::system_error& error) {
            ThrowReadError(name_, error.code().value());
        }
    }
    if (fd_ < 0) {
        const std::size_t count = std::min(size, words_.size() - wordsRead_);
        std::memcpy(buffer, words_.data() + wordsRead_, count);
        wordsRead_ += count;
        return count;
    }
    for (;;) {
        const ssize_t got = read(fd_, buffer, size);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) ThrowReadError(name_, errno);
    }
}

bool TextInput::WouldWait() const {
    if (standardInput_ && standardInput_->in_avail() != 0) return false;
    if (!standardInput_ && (fd_ < 0 || startOffset_ >= 0)) return false;
    // Readable, at its end or failing: in each case a read answers at once.
    pollfd watched{WaitFd(), POLLIN, 0};
    return poll(&watched, 1, 0) == 0;
}

int TextInput::WaitFd() const { return standardInput_ ? STDIN_FILENO : fd_; }

bool TextInput::CanRewind() const { return !standardInput_ && (fd_ < 0 || startOffset_ >= 0); }

void TextInput::Rewind() {
    if (fd_ < 0) {
        wordsRead_ = 0;
    } else if (lseek(fd_, startOffset_, SEEK_SET) < 0) {
        ThrowReadError(name_, errno);
    }
}
