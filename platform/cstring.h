#pragma once

#include <string>
#include <string_view>

// A byte string: one byte per character, no encoding of its own.
// Indexes and lengths are signed ints, as every caller counts with them.
class CString {
public:
    CString() = default;
    CString(const char* text);  // NOLINT(google-explicit-constructor): literals convert freely
    CString(std::string_view bytes);
    explicit CString(char byte);

    int GetLength() const { return static_cast<int>(m_bytes.size()); }
    bool IsEmpty() const { return m_bytes.empty(); }

    // The byte at an index in range, as an unsigned value, so that letters above 127 compare
    // with their code page numbers.
    unsigned char GetAt(int index) const { return static_cast<unsigned char>(m_bytes[static_cast<size_t>(index)]); }
    unsigned char operator[](int index) const { return GetAt(index); }

    // Inserts before the byte at index; an index past the end appends, a negative one prepends.
    // Returns the new length.
    int Insert(int index, const CString& text);
    // Deletes up to count bytes from index on; out-of-range parts are ignored. Returns the new length.
    int Delete(int index, int count = 1);

    CString& operator+=(char byte);
    CString& operator+=(const CString& text);

    // Byte-wise comparison, negative, zero or positive, with the ASCII letters A-Z taken as
    // a-z; other bytes must match exactly.
    int CompareNoCase(const CString& other) const;

    // Lowercases in place with the system's case table (see codepage.h).
    void MakeLower();

    const std::string& Bytes() const { return m_bytes; }

    friend bool operator==(const CString& a, const CString& b) { return a.m_bytes == b.m_bytes; }
    friend bool operator!=(const CString& a, const CString& b) { return a.m_bytes != b.m_bytes; }

private:
    std::string m_bytes;
};
