#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/ending_signals.h"
#include "platform/unique_fd.h"

// A text that cannot be read. what() is one line naming the text and the system's reason,
// e.g. "cannot read "chapter.txt": No such file or directory".
class TextReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file that is not text; what() names it and says how to speak it anyway.
class NotTextError : public TextReadError {
public:
    using TextReadError::TextReadError;
};

// The bytes of the text to speak: the words of the command line, a file, or standard input.
class TextInput {
public:
    static TextInput FromWords(std::string text);
    // "-" is standard input. Every read waits through `signals`, so that an ending signal cuts
    // it short (Interrupted); a FIFO is opened without waiting for its writer. Throws
    // TextReadError when the file cannot be opened.
    static TextInput FromFile(const std::string& path, const EndingSignals& signals);

    TextInput(TextInput&& other) noexcept = default;
    TextInput& operator=(TextInput&&) = delete;
    TextInput(const TextInput&) = delete;
    TextInput& operator=(const TextInput&) = delete;

    // Up to `size` bytes into `buffer`; 0 at the end. Throws TextReadError or Interrupted, and
    // NotTextError for bytes that are no text, once RefuseBinary was asked.
    std::size_t Read(char* buffer, std::size_t size);
    // From now on a read that gives NUL bytes, or more control bytes than a text has, refuses
    // the file (a program, an image) rather than speak it.
    void RefuseBinary() { refuseBinary_ = true; }
    // Whether the text comes from a stream (standard input, a pipe, a device), which may
    // never end, and be always readable without ever giving a sentence (/dev/zero).
    bool IsStream() const;
    // Whether Read would wait for the text to come: a stream with nothing in it yet.
    bool WouldWait() const;
    // What to wait on when Read would wait: readable once the text comes.
    int WaitFd() const;
    // Whether the text can be read again from its start (words, a regular file named), and
    // doing so.
    bool CanRewind() const;
    void Rewind();
    // The file the text is read from, as fstat tells it; nothing for words.
    std::optional<struct stat> File() const;
    // The file's name as the user gave it, or "-".
    const std::string& Name() const { return name_; }

private:
    TextInput() = default;
    [[noreturn]] void Fail(int error) const;
    void RefuseIfBinary(std::string_view bytes) const;

    std::string name_;
    std::string words_;
    std::size_t wordsRead_ = 0;
    const EndingSignals* signals_ = nullptr;
    int fd_ = -1;     // the file's or standard input's; -1 for words
    UniqueFd opened_;  // the file's, when one was opened
    long long startOffset_ = -1;  // where a regular file's text starts; -1 when not seekable
    bool refuseBinary_ = false;
};
