// Anything the server could send the output module: its lines, and a message's data read as
// SPEAK's markup, CHAR's character and KEY's key, under settings the first byte chooses. No
// line is longer than the module keeps, no tag reaches the words, an index mark's event stays
// two lines whatever its name, and the words are UTF-8 when the data was.

#include <unistr.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "front/spoken_forms.h"
#include "front/ssml.h"
#include "sd_mowa/message.h"
#include "sd_mowa/protocol.h"
#include "sd_mowa/settings.h"

namespace {

void CheckWords(const std::string& words, bool utf8) {
    if (utf8 && u8_check(reinterpret_cast<const std::uint8_t*>(words.data()), words.size()) != nullptr) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    SpeechSettings settings;
    settings.punctuation = static_cast<Punctuation>(data[0] & 3);
    settings.capitals = static_cast<CapitalLetters>((data[0] >> 2) % 3);
    settings.spelling = (data[0] & 0x10) != 0;
    if (data[0] & 0x20) settings.punctuationSome = ",.@";
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const bool utf8 = u8_check(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()) == nullptr;

    ServerLines lines;
    lines.Feed(bytes);
    while (const std::optional<std::string> line = lines.Next()) {
        if (line->find('\n') != std::string::npos || line->size() > ServerLines::kLongestLine) abort();
    }
    for (const SsmlPart& part : ParseSsml(bytes)) {
        if (part.kind == SsmlPart::Kind::kText && part.text.find('<') != std::string::npos &&
            bytes.find("&lt;") == std::string::npos && bytes.find("&#") == std::string::npos) {
            abort();  // a "<" in the words that no entity made: a tag's
        }
        if (part.kind == SsmlPart::Kind::kBreak && part.pause > kLongestBreak) abort();
        if (part.kind == SsmlPart::Kind::kMark) {
            const std::string event = Reply(700, {part.text}, "INDEX MARK");
            if (std::count(event.begin(), event.end(), '\n') != 2) abort();
        }
    }
    for (const MessageKind kind : {MessageKind::kSpeak, MessageKind::kChar, MessageKind::kKey}) {
        for (const Step& step : StepsOf(kind, bytes, settings)) CheckWords(step.text.text, utf8);
    }
    return 0;
}
