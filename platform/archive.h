#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/cstring.h"

// The error an archive raises; no caller in the system catches it.
class CArchiveException : public std::runtime_error {
public:
    enum Cause {
        genericException,  // the stream refused bytes, or a length prefix is malformed
        readOnly,          // storing into an archive opened for loading
        writeOnly,         // loading from an archive opened for storing
        endOfFile,         // the stream holds fewer bytes than the record needs
    };

    CArchiveException(Cause cause, const char* message) : std::runtime_error(message), m_cause(cause) {}

    Cause m_cause;
};

// Where an archive's bytes go or come from.
class ByteStream {
public:
    virtual ~ByteStream() = default;
    // False when not all the bytes could be taken.
    virtual bool WriteBytes(const void* data, size_t size) = 0;
    // Reads up to `size` bytes; returns how many it got, fewer only at the end of the stream.
    virtual size_t ReadBytes(void* data, size_t size) = 0;
    // False when bytes written earlier could not be delivered.
    virtual bool Flush() = 0;
};

// A file opened for writing (created or truncated) or for reading, closed when the stream goes.
// The C library buffers it.
class FileByteStream : public ByteStream {
public:
    enum OpenMode { forWriting, forReading };

    // Null when the file cannot be opened.
    static std::unique_ptr<FileByteStream> Open(const std::string& path, OpenMode mode);

    bool WriteBytes(const void* data, size_t size) override;
    size_t ReadBytes(void* data, size_t size) override;
    bool Flush() override;

private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    explicit FileByteStream(std::FILE* file) : m_file(file) {}

    std::unique_ptr<std::FILE, Closer> m_file;
};

// Bytes in memory: writing appends, reading takes them from the front on.
class MemoryByteStream : public ByteStream {
public:
    MemoryByteStream() = default;
    explicit MemoryByteStream(std::string bytes) : m_bytes(std::move(bytes)) {}

    bool WriteBytes(const void* data, size_t size) override;
    size_t ReadBytes(void* data, size_t size) override;
    bool Flush() override { return true; }

    const std::string& Bytes() const { return m_bytes; }
    // Bytes not yet read.
    size_t Remaining() const { return m_bytes.size() - m_readOffset; }

private:
    std::string m_bytes;
    size_t m_readOffset = 0;
};

// A binary archive over a byte stream, opened in one direction. Integers are little-endian.
// It keeps no buffer of its own, so nothing is lost when it goes before a Flush; Flush pushes the
// stream's own buffer out.
class CArchive {
public:
    enum Mode { store, load };

    CArchive(ByteStream& stream, Mode mode) : m_stream(stream), m_mode(mode) {}
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsStoring() const { return m_mode == store; }
    bool IsLoading() const { return m_mode == load; }

    void Write(const void* data, size_t size);
    // Returns how many bytes it got; fewer than `size` only at the end of the stream.
    size_t Read(void* data, size_t size);
    // Reads exactly `size` bytes, or raises endOfFile.
    void ReadExactly(void* data, size_t size);
    void Flush();

    CArchive& operator<<(std::int32_t value);
    CArchive& operator>>(std::int32_t& value);

private:
    ByteStream& m_stream;
    Mode m_mode;
};

// The class library's string length prefix. Byte strings: a length below 255 is one byte; below
// 0xFFFE, 0xFF and a 16-bit length; below 0xFFFFFFFF, 0xFF, 0xFFFF and a 32-bit length; otherwise
// 0xFF, 0xFFFF, 0xFFFFFFFF and a 64-bit length. Wide strings put FF FE FF in front and count
// UTF-16 units.
void AfxWriteStringLength(CArchive& archive, size_t length, bool wide);
// The length, and in `charSize` 1 for a byte string or 2 for a wide one.
size_t AfxReadStringLength(CArchive& archive, int& charSize);

// Always the byte form.
CArchive& operator<<(CArchive& archive, const CString& text);
// Either form; wide text becomes code page 852 bytes, "?" for what the code page lacks. On
// endOfFile `text` keeps its old value.
CArchive& operator>>(CArchive& archive, CString& text);
