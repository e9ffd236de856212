#pragma once

#include <cstddef>
#include <streambuf>
#include <stdexcept>
#include <string>

// A text that cannot be read. what() is one line naming the text and the system's reason,
// e.g. "cannot read chapter.txt: No such file or directory".
class TextReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The bytes of the text to speak: the words of the command line, a file, or standard input.
class TextInput {
public:
    static TextInput FromWords(std::string text);
    // "-" is standard input, read through std::cin's buffer. Throws TextReadError when the file
    // cannot be opened.
    static TextInput FromFile(const std::string& path);

    TextInput(TextInput&& other) noexcept;
    TextInput& operator=(TextInput&&) = delete;
    TextInput(const TextInput&) = delete;
    TextInput& operator=(const TextInput&) = delete;
    ~TextInput();

    // Up to `size` bytes into `buffer`; 0 at the end. Throws TextReadError.
    std::size_t Read(char* buffer, std::size_t size);
    // Whether Read would wait for the text to come: standard input or a pipe with nothing in
    // it yet. Words and regular files never wait.
    bool WouldWait() const;
    // What to wait on when Read would wait: readable once the text comes.
    int WaitFd() const;
    // Whether the text can be read again from its start (words, a regular file named), and
    // doing so.
    bool CanRewind() const;
    void Rewind();

private:
    TextInput() = default;

    std::string name_;  // for error texts
    std::string words_;
    std::size_t wordsRead_ = 0;
    std::streambuf* standardInput_ = nullptr;
    int fd_ = -1;
    bool ownsFd_ = false;
    long long startOffset_ = -1;  // where a regular file's text starts; -1 when not seekable
};
