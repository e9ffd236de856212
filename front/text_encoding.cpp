#include "front/text_encoding.h"

#include <unistr.h>

#include <array>
#include <cerrno>
#include <cstdint>

#include "platform/utf8.h"

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The bytes of the Polish letters with diacritics (ą ć ę ł ń ó ś ź ż and their capitals) in each
// code page; the one where a text's bytes are most often letters is the text's.
struct CodePageLetters {
    const char* name;  // iconv's, or empty for 852
    std::array<unsigned char, 18> letters;
};

constexpr CodePageLetters kCodePages[] = {
    {"", {0xA5, 0x86, 0xA9, 0x88, 0xE4, 0xA2, 0x98, 0xAB, 0xBE, 0xA4, 0x8F, 0xA8, 0x9D, 0xE3, 0xE0, 0x97, 0x8D, 0xBD}},
    {"ISO-8859-2", {0xB1, 0xE6, 0xEA, 0xB3, 0xF1, 0xF3, 0xB6, 0xBC, 0xBF, 0xA1, 0xC6, 0xCA, 0xA3, 0xD1, 0xD3, 0xA6, 0xAC, 0xAF}},
    {"WINDOWS-1250", {0xB9, 0xE6, 0xEA, 0xB3, 0xF1, 0xF3, 0x9C, 0x9F, 0xBF, 0xA5, 0xC6, 0xCA, 0xA3, 0xD1, 0xD3, 0x8C, 0x8F, 0xAF}},
};

}  // namespace

ToUtf8::ToUtf8(const std::string& encoding) : encoding_(encoding), converter_(iconv_open("UTF-8", encoding.c_str())) {
    if (converter_ == reinterpret_cast<iconv_t>(-1)) {
        throw UnknownEncodingError("unknown encoding \"" + encoding + "\"; iconv -l lists the names");
    }
}

ToUtf8::~ToUtf8() { iconv_close(converter_); }

std::string ToUtf8::Convert(std::string_view bytes) {
    std::string input = std::move(held_);
    held_.clear();
    input.append(bytes);
    std::string output;
    char buffer[4096];
    char* in = input.data();
    std::size_t inLeft = input.size();
    while (inLeft > 0) {
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t done = iconv(converter_, &in, &inLeft, &out, &outLeft);
        output.append(buffer, static_cast<std::size_t>(out - buffer));
        if (done != static_cast<std::size_t>(-1)) break;
        if (errno == E2BIG) continue;
        if (errno == EINVAL) {  // a character that the next piece ends
            held_.assign(in, inLeft);
            break;
        }
        output.append(kReplacement);  // EILSEQ: a byte that is no character
        ++in;
        --inLeft;
    }
    return output;
}

std::optional<std::string> PolishCodePageOf(std::string_view bytes) {
    std::size_t best = 0;
    const CodePageLetters* fits = &kCodePages[0];
    for (const CodePageLetters& page : kCodePages) {
        std::size_t letters = 0;
        for (const char byte : bytes) {
            for (const unsigned char letter : page.letters) letters += static_cast<unsigned char>(byte) == letter ? 1 : 0;
        }
        if (letters > best) {
            best = letters;
            fits = &page;
        }
    }
    if (*fits->name == '\0') return std::nullopt;
    return std::string(fits->name);
}

bool IsUtf8Piece(std::string_view bytes) {
    const auto* start = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const std::uint8_t* bad = u8_check(start, bytes.size());
    if (!bad) return true;
    // A character cut at the end: at most three bytes from it, a lead byte and continuations.
    const std::size_t at = static_cast<std::size_t>(bad - start);
    if (bytes.size() - at > 3) return false;
    return IsCutCharacter(bytes.substr(at));
}
