/*
 * Edits and compares a byte string kept in a std::string, bounding signed indexes before they
 * become size_t, where a negative one would turn huge.
 */
#include "platform/cstring.h"

#include <algorithm>

#include "platform/codepage.h"

// A null pointer gives the empty string, since std::string cannot be built from null.
CString::CString(const char* text) : m_bytes(text ? text : "") {}

CString::CString(std::string_view bytes) : m_bytes(bytes) {}

CString::CString(char byte) : m_bytes(1, byte) {}

int CString::Insert(int index, const CString& text) {
    const int at = std::clamp(index, 0, GetLength());
    m_bytes.insert(static_cast<size_t>(at), text.m_bytes);
    return GetLength();
}

int CString::Delete(int index, int count) {
    index = std::max(index, 0);
    if (count > 0 && index < GetLength()) {
        // erase stops at the end by itself: Delete(1, 9) on "abc" leaves "a".
        m_bytes.erase(static_cast<size_t>(index), static_cast<size_t>(count));
    }
    return GetLength();
}

CString& CString::operator+=(char byte) {
    m_bytes += byte;
    return *this;
}

CString& CString::operator+=(const CString& text) {
    m_bytes += text.m_bytes;
    return *this;
}

int CString::CompareNoCase(const CString& other) const {
    const auto fold = [](char c) {
        return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    };
    const size_t common = std::min(m_bytes.size(), other.m_bytes.size());
    for (size_t i = 0; i < common; ++i) {
        // Folded bytes are unsigned, so those above 127 sort after ASCII: 0xA5 against 'z' gives
        // 165 - 122 = 43.
        const int difference = fold(m_bytes[i]) - fold(other.m_bytes[i]);
        if (difference != 0) return difference;
    }
    return m_bytes.size() < other.m_bytes.size() ? -1 : (m_bytes.size() > other.m_bytes.size() ? 1 : 0);
}

void CString::MakeLower() {
    for (char& byte : m_bytes) byte = static_cast<char>(LowerCaseByte(static_cast<unsigned char>(byte)));
}
