#include <algorithm>

#include "reading/names.h"
#include "reading/number_words.h"
#include "reading/reader.h"

namespace reading {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool StartsWith(std::string_view text, std::string_view start) { return text.compare(0, start.size(), start) == 0; }

// Host names: labels of ASCII letters, digits and hyphens parted by dots; at least two labels,
// the last of letters only. Without `anyEnding`, the last must be one of domains.txt.
bool IsHostName(std::string_view host, bool anyEnding) {
    std::size_t labels = 0;
    std::string_view last;
    for (std::string_view rest = host;; ++labels) {
        const std::size_t dot = rest.find('.');
        last = rest.substr(0, dot);
        const bool fits = std::all_of(last.begin(), last.end(), [](char c) { return IsAsciiLetter(c) || IsDigit(c) || c == '-'; });
        if (last.empty() || !fits) return false;
        if (dot == std::string_view::npos) break;
        rest.remove_prefix(dot + 1);
    }
    if (labels < 1 || last.size() < 2 || !std::all_of(last.begin(), last.end(), IsAsciiLetter)) return false;
    return anyEnding || TheLexicon().domains.count(Lowered(last)) != 0;
}

bool IsAddress(std::string_view text) {
    if (text.find_first_of(".@") == std::string_view::npos) return false;
    const std::string lowered = Lowered(text);
    for (const std::string_view scheme : {"http://", "https://", "www."}) {
        if (StartsWith(lowered, scheme) && lowered.size() > scheme.size()) return true;
    }
    const std::size_t at = text.find('@');
    if (at != std::string_view::npos) {
        const std::string_view user = text.substr(0, at);
        const bool userFits = !user.empty() && std::all_of(user.begin(), user.end(), [](char c) {
            return IsAsciiLetter(c) || IsDigit(c) || c == '.' || c == '_' || c == '-' || c == '+';
        });
        return userFits && IsHostName(text.substr(at + 1), true);
    }
    return IsHostName(text.substr(0, text.find('/')), false);
}

bool IsEndOfHost(std::string_view text, std::size_t at) {
    return at == text.size() || text[at] == '/' || text[at] == ':' || text[at] == '?';
}

}  // namespace

// A chunk is a run of tokens between spaces; without the marks around it, it may be an address.
void Reader::FindAddress(std::size_t chunkAt) {
    chunkEnd_ = chunkAt;
    while (chunkEnd_ < tokens_.size() && !Is(chunkEnd_, TokenKind::kSpace)) ++chunkEnd_;
    std::size_t from = chunkAt;
    std::size_t to = chunkEnd_;
    while (from < to && Is(from, TokenKind::kMark)) ++from;
    while (to > from && Is(to - 1, TokenKind::kMark) && tokens_[to - 1].first != U'/') --to;
    if (from < to && IsAddress(TextOf(from, to))) {
        addressAt_ = from;
        addressEnd_ = to;
    }
}

// By its parts: a word that can be said as one, or spelled; numbers; and the marks by their
// names ("małpa", "kropka"). The scheme of a web address is left out.
void Reader::ReadAddress(std::string_view address) {
    std::string text = Lowered(address);
    for (const std::string_view scheme : {"http://", "https://"}) {
        if (StartsWith(text, scheme)) text.erase(0, scheme.size());
    }
    std::size_t at = 0;
    bool afterDot = false;
    while (at < text.size()) {
        std::size_t end = at;
        if (IsAsciiLetter(text[at])) {
            while (end < text.size() && IsAsciiLetter(text[end])) ++end;
            const std::string part = text.substr(at, end - at);
            const auto domain = lexicon_.domains.find(part);
            const auto exception = lexicon_.exceptions.find(part);
            if (afterDot && IsEndOfHost(text, end) && domain != lexicon_.domains.end()) {
                if (domain->second.empty()) {
                    Spell(part);
                } else {
                    Say(domain->second);
                }
            } else if (exception != lexicon_.exceptions.end()) {
                Say(exception->second);
            } else if (part.size() >= 3 && std::any_of(part.begin(), part.end(), [](char c) { return IsVowel(c); })) {
                Say(part);
            } else {
                Spell(part);
            }
        } else if (IsDigit(text[at])) {
            while (end < text.size() && IsDigit(text[end])) ++end;
            Say(NumberOrDigits(std::string_view(text).substr(at, end - at)));
        } else {
            std::size_t length = 0;
            const char32_t mark = Utf8CharacterAt(text, at, length);
            end = at + length;
            if (const std::optional<std::string_view> name = SymbolName(mark)) Say(*name);
        }
        afterDot = text[at] == '.';
        at = end;
    }
}

}  // namespace reading
