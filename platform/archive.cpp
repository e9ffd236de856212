#include "platform/archive.h"

#include <algorithm>
#include <cstring>

#include "platform/codepage.h"

namespace {

static_assert(sizeof(size_t) >= sizeof(std::uint64_t), "the longest prefix form carries a 64-bit length");

// Strings are read at most this many bytes at a time, so that a length taken from the stream
// allocates no more than the stream has actually delivered.
constexpr size_t kReadChunkBytes = 64 * 1024;

void WriteLittleEndian(CArchive& archive, std::uint64_t value, size_t size) {
    unsigned char bytes[sizeof value];
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
    archive.Write(bytes, size);
}

std::uint64_t ReadLittleEndian(CArchive& archive, size_t size) {
    unsigned char bytes[sizeof(std::uint64_t)];
    archive.ReadExactly(bytes, size);
    std::uint64_t value = 0;
    for (size_t i = 0; i < size; ++i) value |= std::uint64_t{bytes[i]} << (8 * i);
    return value;
}

// `count` units of `unitSize` bytes each.
std::string ReadUnits(CArchive& archive, size_t count, size_t unitSize) {
    const size_t unitsPerChunk = kReadChunkBytes / unitSize;
    std::string bytes;
    while (count > 0) {
        const size_t units = std::min(count, unitsPerChunk);
        const size_t offset = bytes.size();
        bytes.resize(offset + units * unitSize);
        archive.ReadExactly(&bytes[offset], units * unitSize);
        count -= units;
    }
    return bytes;
}

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// UTF-16LE text as 852 bytes. A surrogate pair is one character (which 852 lacks); a lone
// surrogate is no character at all; both become one "?".
std::string Utf16ToCp852(const std::string& utf16) {
    const auto unitAt = [&](size_t i) {
        return static_cast<char32_t>(static_cast<unsigned char>(utf16[i]) |
                                     static_cast<unsigned char>(utf16[i + 1]) << 8);
    };
    std::string bytes;
    bytes.reserve(utf16.size() / 2);
    for (size_t i = 0; i < utf16.size(); i += 2) {
        char32_t character = unitAt(i);
        if (IsHighSurrogate(character) && i + 2 < utf16.size() && IsLowSurrogate(unitAt(i + 2))) {
            character = 0x10000 + ((character - 0xD800) << 10) + (unitAt(i + 2) - 0xDC00);
            i += 2;
        }
        bytes += static_cast<char>(UnicodeToCp852(character).value_or('?'));
    }
    return bytes;
}

}  // namespace

std::unique_ptr<FileByteStream> FileByteStream::Open(const std::string& path, OpenMode mode) {
    std::FILE* file = std::fopen(path.c_str(), mode == forWriting ? "wb" : "rb");
    if (!file) return nullptr;
    return std::unique_ptr<FileByteStream>(new FileByteStream(file));
}

bool FileByteStream::WriteBytes(const void* data, size_t size) {
    return std::fwrite(data, 1, size, m_file.get()) == size;
}

size_t FileByteStream::ReadBytes(void* data, size_t size) { return std::fread(data, 1, size, m_file.get()); }

bool FileByteStream::Flush() { return std::fflush(m_file.get()) == 0; }

bool MemoryByteStream::WriteBytes(const void* data, size_t size) {
    m_bytes.append(static_cast<const char*>(data), size);
    return true;
}

size_t MemoryByteStream::ReadBytes(void* data, size_t size) {
    const size_t count = std::min(size, Remaining());
    std::memcpy(data, m_bytes.data() + m_readOffset, count);
    m_readOffset += count;
    return count;
}

void CArchive::Write(const void* data, size_t size) {
    if (!IsStoring()) {
        throw CArchiveException(CArchiveException::readOnly, "archive: storing into a loading archive");
    }
    if (!m_stream.WriteBytes(data, size)) {
        throw CArchiveException(CArchiveException::genericException, "archive: the stream did not take the bytes");
    }
}

size_t CArchive::Read(void* data, size_t size) {
    if (!IsLoading()) {
        throw CArchiveException(CArchiveException::writeOnly, "archive: loading from a storing archive");
    }
    return m_stream.ReadBytes(data, size);
}

void CArchive::ReadExactly(void* data, size_t size) {
    if (Read(data, size) != size) {
        throw CArchiveException(CArchiveException::endOfFile, "archive: unexpected end of file");
    }
}

void CArchive::Flush() {
    if (IsStoring() && !m_stream.Flush()) {
        throw CArchiveException(CArchiveException::genericException, "archive: the stream could not be flushed");
    }
}

CArchive& CArchive::operator<<(std::int32_t value) {
    WriteLittleEndian(*this, static_cast<std::uint32_t>(value), 4);
    return *this;
}

CArchive& CArchive::operator>>(std::int32_t& value) {
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(ReadLittleEndian(*this, 4)));
    return *this;
}

void AfxWriteStringLength(CArchive& archive, size_t length, bool wide) {
    if (wide) {
        WriteLittleEndian(archive, 0xFF, 1);
        WriteLittleEndian(archive, 0xFFFE, 2);
    }
    if (length < 0xFF) {
        WriteLittleEndian(archive, length, 1);
    } else if (length < 0xFFFE) {
        WriteLittleEndian(archive, 0xFF, 1);
        WriteLittleEndian(archive, length, 2);
    } else if (length < 0xFFFFFFFF) {
        WriteLittleEndian(archive, 0xFF, 1);
        WriteLittleEndian(archive, 0xFFFF, 2);
        WriteLittleEndian(archive, length, 4);
    } else {
        WriteLittleEndian(archive, 0xFF, 1);
        WriteLittleEndian(archive, 0xFFFF, 2);
        WriteLittleEndian(archive, 0xFFFFFFFF, 4);
        WriteLittleEndian(archive, length, 8);
    }
}

size_t AfxReadStringLength(CArchive& archive, int& charSize) {
    charSize = 1;
    std::uint64_t length = ReadLittleEndian(archive, 1);
    if (length < 0xFF) return length;
    length = ReadLittleEndian(archive, 2);
    if (length == 0xFFFE) {
        charSize = 2;
        length = ReadLittleEndian(archive, 1);
        if (length < 0xFF) return length;
        length = ReadLittleEndian(archive, 2);
        if (length == 0xFFFE) {
            throw CArchiveException(CArchiveException::genericException, "archive: a string is marked wide twice");
        }
    }
    if (length < 0xFFFE) return length;
    length = ReadLittleEndian(archive, 4);
    if (length < 0xFFFFFFFF) return length;
    return ReadLittleEndian(archive, 8);
}

CArchive& operator<<(CArchive& archive, const CString& text) {
    const std::string& bytes = text.Bytes();
    AfxWriteStringLength(archive, bytes.size(), false);
    archive.Write(bytes.data(), bytes.size());
    return archive;
}

CArchive& operator>>(CArchive& archive, CString& text) {
    int charSize = 1;
    const size_t length = AfxReadStringLength(archive, charSize);
    if (charSize == 2) {
        text = CString(Utf16ToCp852(ReadUnits(archive, length, 2)));
    } else {
        text = CString(ReadUnits(archive, length, 1));
    }
    return archive;
}
