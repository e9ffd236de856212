// Any text the text mode could be given goes through its front end: split into sentences,
// mended, read aloud, cut into pieces, and each piece built into a sentence with its phoneme
// text. The first byte chooses how numbers are read. Every piece fits a line and holds no
// control byte, and numbers read as words leave no digit.

#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "front/text_input.h"
#include "front/text_pieces.h"
#include "platform/console.h"
#include "text/sentence.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const ConsoleSilenced silenced;
    const reading::Numbers numbers = data[0] & 1 ? reading::Numbers::kDigitByDigit : reading::Numbers::kAsWords;
    TextInput input = TextInput::FromWords(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    TextPieces pieces(input, numbers);
    while (const std::optional<std::string> piece = pieces.Next()) {
        if (piece->empty() || piece->size() > static_cast<std::size_t>(kMaxLineBytes)) abort();
        const auto control = [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; };
        if (std::any_of(piece->begin(), piece->end(), control)) abort();
        const auto digit = [](char c) { return c >= '0' && c <= '9'; };
        if (numbers == reading::Numbers::kAsWords && std::any_of(piece->begin(), piece->end(), digit)) abort();
        const CSentence sentence{CString(*piece)};
        sentence.PhonemeText();
    }
    return 0;
}
