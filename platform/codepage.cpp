#include "platform/codepage.h"

#include <unictype.h>
#include <uninorm.h>
#include <unistr.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <new>
#include <unordered_map>

namespace {

// Unicode of the 852 bytes 0x80-0xFF.
constexpr std::array<char16_t, 128> kUpperHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x016F, 0x0107, 0x00E7,  // 0x80
    0x0142, 0x00EB, 0x0150, 0x0151, 0x00EE, 0x0179, 0x00C4, 0x0106,  // 0x88
    0x00C9, 0x0139, 0x013A, 0x00F4, 0x00F6, 0x013D, 0x013E, 0x015A,  // 0x90
    0x015B, 0x00D6, 0x00DC, 0x0164, 0x0165, 0x0141, 0x00D7, 0x010D,  // 0x98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x0104, 0x0105, 0x017D, 0x017E,  // 0xA0
    0x0118, 0x0119, 0x00AC, 0x017A, 0x010C, 0x015F, 0x00AB, 0x00BB,  // 0xA8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x011A,  // 0xB0
    0x015E, 0x2563, 0x2551, 0x2557, 0x255D, 0x017B, 0x017C, 0x2510,  // 0xB8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x0102, 0x0103,  // 0xC0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,  // 0xC8
    0x0111, 0x0110, 0x010E, 0x00CB, 0x010F, 0x0147, 0x00CD, 0x00CE,  // 0xD0
    0x011B, 0x2518, 0x250C, 0x2588, 0x2584, 0x0162, 0x016E, 0x2580,  // 0xD8
    0x00D3, 0x00DF, 0x00D4, 0x0143, 0x0144, 0x0148, 0x0160, 0x0161,  // 0xE0
    0x0154, 0x00DA, 0x0155, 0x0170, 0x00FD, 0x00DD, 0x0163, 0x00B4,  // 0xE8
    0x00AD, 0x02DD, 0x02DB, 0x02C7, 0x02D8, 0x00A7, 0x00F7, 0x00B8,  // 0xF0
    0x00B0, 0x00A8, 0x02D9, 0x0171, 0x0158, 0x0159, 0x25A0, 0x00A0,  // 0xF8
};

constexpr std::array<unsigned char, 256> MakeLowerCaseTable() {
    std::array<unsigned char, 256> table{};
    for (int byte = 0; byte < 256; ++byte) table[byte] = static_cast<unsigned char>(byte);
    // Windows-1250 letter case.
    for (int byte = 'A'; byte <= 'Z'; ++byte) table[byte] = static_cast<unsigned char>(byte + 0x20);
    for (int byte : {0x8A, 0x8C, 0x8D, 0x8E, 0x8F}) table[byte] = static_cast<unsigned char>(byte + 0x10);
    table[0xA3] = 0xB3;
    table[0xA5] = 0xB9;
    table[0xAA] = 0xBA;
    table[0xAF] = 0xBF;
    table[0xBC] = 0xBE;
    for (int byte = 0xC0; byte <= 0xDE; ++byte) {
        if (byte != 0xD7) table[byte] = static_cast<unsigned char>(byte + 0x20);
    }
    // The console's capitals are code page 852 ones: A-ogonek, E-ogonek, C-acute, L-stroke,
    // N-acute, O-acute, S-acute, Z-acute, Z-dot. Without these Ź would turn into ł's byte.
    table[0xA4] = 0xB9;
    table[0xA8] = 0xA9;
    table[0x8F] = 0x86;
    table[0x9D] = 0x88;
    table[0xE3] = 0xE4;
    table[0xE0] = 0xA2;
    table[0x97] = 0x98;
    table[0x8D] = 0xAB;
    table[0xBD] = 0xBE;
    return table;
}

constexpr std::array<unsigned char, 256> kLowerCase = MakeLowerCaseTable();

// Length of a well-formed UTF-8 sequence at the start of `text` and its character, or 0.
size_t DecodeUtf8(std::string_view text, char32_t& character) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    size_t length;
    char32_t minimum;
    if (lead < 0x80) {
        character = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, minimum = 0x80, character = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, minimum = 0x800, character = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, minimum = 0x10000, character = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        character = (character << 6) | (byte(i) & 0x3F);
    }
    const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
    if (character < minimum || character > 0x10FFFF || surrogate) return 0;
    return length;
}

// A surrogate or an out-of-range value becomes U+FFFD.
void AppendUtf8(std::string& out, char32_t character) {
    if (character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF)) character = 0xFFFD;
    if (character < 0x80) {
        out += static_cast<char>(character);
    } else if (character < 0x800) {
        out += static_cast<char>(0xC0 | (character >> 6));
        out += static_cast<char>(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        out += static_cast<char>(0xE0 | (character >> 12));
        out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (character & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (character >> 18));
        out += static_cast<char>(0x80 | ((character >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (character & 0x3F));
    }
}

char32_t Cp852ToUnicode(unsigned char byte) { return byte < 0x80 ? byte : kUpperHalf[byte - 0x80]; }

bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

const uint8_t* Units(std::string_view text) { return reinterpret_cast<const uint8_t*>(text.data()); }

bool IsWellFormedUtf8(std::string_view text) { return u8_check(Units(text), text.size()) == nullptr; }

struct FreeDeleter {
    void operator()(uint8_t* units) const { std::free(units); }
};

// UTF-8 as 852 bytes: a character the code page lacks is `missing`, a byte that begins no
// well-formed character is `stray`, or, without one, the text has no 852 form.
std::optional<std::string> ToCp852(std::string_view utf8, char missing, std::optional<char> stray) {
    std::string bytes;
    bytes.reserve(utf8.size());
    while (!utf8.empty()) {
        char32_t character = 0;
        const size_t length = DecodeUtf8(utf8, character);
        if (length == 0) {
            if (!stray) return std::nullopt;
            bytes += *stray;
            utf8.remove_prefix(1);
        } else {
            bytes += static_cast<char>(UnicodeToCp852(character).value_or(static_cast<unsigned char>(missing)));
            utf8.remove_prefix(length);
        }
    }
    return bytes;
}

// The letters that keep their diacritics: the Polish ones.
constexpr char32_t kPolishLetters[] = {
    U'ą', U'ć', U'ę', U'ł', U'ń', U'ó', U'ś', U'ź', U'ż', U'Ą', U'Ć', U'Ę', U'Ł', U'Ń', U'Ó', U'Ś', U'Ź', U'Ż',
};

// Characters that typed text spells with others: sharp s, and the typographic marks as the
// ASCII ones the sentence reads.
struct Respelling {
    char32_t character;
    const char* ascii;
};
constexpr Respelling kRespellings[] = {
    {U'ß', "ss"},
    {U'ẞ', "SS"},
    {U'\u00A0', " "},    // no-break space
    {U'\u2013', "-"},    // en dash
    {U'\u2014', "-"},    // em dash
    {U'\u2026', "..."},  // ellipsis
    {U'\u201C', "\""},   // “
    {U'\u201D', "\""},   // ”
    {U'\u201E', "\""},   // „
    {U'\u201F', "\""},   // ‟
    {U'\u2018', "\""},   // ‘
    {U'\u2019', "\""},   // ’
    {U'\u201A', "\""},   // ‚
    {U'\u201B', "\""},   // ‛
};

bool IsMark(char32_t character) { return uc_is_general_category(character, UC_CATEGORY_M); }

// A letter with a diacritic Polish does not have, as its base letter by its canonical
// decomposition (é is e, ǖ is u); any other character as it is.
char32_t BaseLetter(char32_t character) {
    if (!uc_is_alpha(character)) return character;
    if (std::find(std::begin(kPolishLetters), std::end(kPolishLetters), character) != std::end(kPolishLetters)) {
        return character;
    }
    ucs4_t parts[UC_DECOMPOSITION_MAX_LENGTH];
    for (int count; (count = uc_canonical_decomposition(character, parts)) > 1;) {
        if (!std::all_of(parts + 1, parts + count, IsMark)) break;
        character = parts[0];
    }
    return character;
}

// One character of typed text as UTF-8, its Polish reading taken into account.
void AppendMended(std::string& utf8, char32_t character) {
    for (const Respelling& respelling : kRespellings) {
        if (respelling.character == character) {
            utf8 += respelling.ascii;
            return;
        }
    }
    AppendUtf8(utf8, BaseLetter(character));
}

// Well-formed UTF-8, mended.
std::string MendedUtf8(std::string_view utf8) {
    std::string mended;
    mended.reserve(utf8.size());
    while (!utf8.empty()) {
        char32_t character = 0;
        utf8.remove_prefix(DecodeUtf8(utf8, character));
        AppendMended(mended, character);
    }
    return mended;
}

// 852 bytes, mended, as UTF-8.
std::string MendedCp852(std::string_view cp852) {
    std::string mended;
    mended.reserve(cp852.size() * 2);
    for (char byte : cp852) AppendMended(mended, Cp852ToUnicode(static_cast<unsigned char>(byte)));
    return mended;
}

}  // namespace

unsigned char LowerCaseByte(unsigned char byte) { return kLowerCase[byte]; }

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::optional<unsigned char> UnicodeToCp852(char32_t character) {
    if (character < 0x80) return static_cast<unsigned char>(character);
    static const std::unordered_map<char32_t, unsigned char> kBytes = [] {
        std::unordered_map<char32_t, unsigned char> bytes;
        for (std::size_t i = 0; i < kUpperHalf.size(); ++i) bytes.emplace(kUpperHalf[i], static_cast<unsigned char>(0x80 + i));
        return bytes;
    }();
    const auto found = kBytes.find(character);
    if (found == kBytes.end()) return std::nullopt;
    return found->second;
}

std::optional<std::string> Utf8ToCp852(std::string_view utf8, char missing) {
    return ToCp852(utf8, missing, std::nullopt);
}

std::string UnicodeToUtf8(char32_t character) {
    std::string utf8;
    AppendUtf8(utf8, character);
    return utf8;
}

std::string ComposeUtf8(std::string_view utf8) {
    size_t length = 0;
    const std::unique_ptr<uint8_t, FreeDeleter> composed(
        u8_normalize(UNINORM_NFC, Units(utf8), utf8.size(), nullptr, &length));
    if (!composed) throw std::bad_alloc();  // ill-formed bytes are U+FFFD to it: memory is all it can lack
    return std::string(reinterpret_cast<const char*>(composed.get()), length);
}

std::string Cp852ToUtf8(std::string_view bytes) {
    std::string utf8;
    utf8.reserve(bytes.size());
    for (char byte : bytes) AppendUtf8(utf8, Cp852ToUnicode(static_cast<unsigned char>(byte)));
    return utf8;
}

MendedText MendTypedText(std::string_view raw) {
    MendedText text{std::string(raw)};
    // Control bytes are ASCII, which neither encoding uses inside a character.
    std::replace_if(text.utf8.begin(), text.utf8.end(), IsControl, ' ');
    if (IsAscii(text.utf8)) return text;
    if (!IsWellFormedUtf8(text.utf8)) {
        text.notUtf8 = true;
        text.utf8 = MendedCp852(text.utf8);
        return text;
    }
    text.utf8 = MendedUtf8(ComposeUtf8(text.utf8));
    return text;
}

// Mended text is well-formed; a stray byte of text from elsewhere is one character 852 lacks.
std::string MendedTextToCp852(std::string_view utf8) { return *ToCp852(utf8, ' ', ' '); }

Cp852Text TypedTextToCp852(std::string_view raw) {
    MendedText mended = MendTypedText(raw);
    return {MendedTextToCp852(mended.utf8), mended.notUtf8};
}
