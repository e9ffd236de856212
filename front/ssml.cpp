#include "front/ssml.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/codepage.h"

namespace {

using std::chrono::milliseconds;

// The pauses of <break strength="...">, from none to x-strong; medium is also a bare <break/>.
struct Strength {
    std::string_view name;
    milliseconds pause;
};
constexpr Strength kStrengths[] = {
    {"none", milliseconds(0)},      {"x-weak", milliseconds(100)}, {"weak", milliseconds(200)},
    {"medium", milliseconds(400)},  {"strong", milliseconds(700)}, {"x-strong", milliseconds(1000)},
};
constexpr milliseconds kMediumBreak{400};

struct NamedEntity {
    std::string_view name;
    char character;
};
constexpr NamedEntity kEntities[] = {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};

// The longest entity looked for: "&#x10FFFF;" and a little.
constexpr std::size_t kLongestEntity = 12;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The character of "#123" or "#x7B", when it is one XML allows.
std::optional<char32_t> NumericEntity(std::string_view body) {
    if (body.size() < 2 || body[0] != '#') return std::nullopt;
    const bool hex = body[1] == 'x' || body[1] == 'X';
    const std::string_view digits = body.substr(hex ? 2 : 1);
    unsigned long code = 0;
    const std::from_chars_result read = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
    if (digits.empty() || read.ec != std::errc() || read.ptr != digits.data() + digits.size()) return std::nullopt;
    const bool allowed = code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code < 0xD800) ||
                         (code >= 0xE000 && code < 0xFFFE) || (code >= 0x10000 && code <= 0x10FFFF);
    if (!allowed) return std::nullopt;
    return static_cast<char32_t>(code);
}

// `text` with its entities decoded.
std::string Decoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] != '&') {
            out += text[at++];
            continue;
        }
        const std::size_t semicolon = text.find(';', at + 1);
        if (semicolon == std::string_view::npos || semicolon - at > kLongestEntity) {
            out += text[at++];  // a bare ampersand stands for itself
            continue;
        }
        const std::string_view body = text.substr(at + 1, semicolon - at - 1);
        const auto named = std::find_if(std::begin(kEntities), std::end(kEntities),
                                        [body](const NamedEntity& entity) { return entity.name == body; });
        if (named != std::end(kEntities)) {
            out += named->character;
        } else if (const std::optional<char32_t> code = NumericEntity(body)) {
            out += UnicodeToUtf8(*code);
        } else {
            out += ' ';
        }
        at = semicolon + 1;
    }
    return out;
}

// A tag's name and attributes: <name a="1" b='2'/>.
struct Tag {
    std::string_view name;
    std::vector<std::pair<std::string_view, std::string_view>> attributes;

    std::optional<std::string_view> Attribute(std::string_view wanted) const {
        for (const auto& [name, value] : attributes) {
            if (name == wanted) return value;
        }
        return std::nullopt;
    }
};

Tag ParseTag(std::string_view inside) {
    Tag tag;
    std::size_t at = 0;
    const auto skipSpaces = [&] {
        while (at < inside.size() && IsSpace(inside[at])) ++at;
    };
    const auto word = [&] {
        const std::size_t start = at;
        while (at < inside.size() && !IsSpace(inside[at]) && inside[at] != '=' && inside[at] != '/') ++at;
        return inside.substr(start, at - start);
    };
    skipSpaces();
    tag.name = word();
    for (;;) {
        skipSpaces();
        if (at >= inside.size() || inside[at] == '/') break;
        const std::string_view name = word();
        skipSpaces();
        if (name.empty() || at >= inside.size() || inside[at] != '=') {
            if (name.empty()) ++at;
            continue;
        }
        ++at;
        skipSpaces();
        if (at >= inside.size() || (inside[at] != '"' && inside[at] != '\'')) continue;
        const char quote = inside[at++];
        const std::size_t end = std::min(inside.find(quote, at), inside.size());
        tag.attributes.emplace_back(name, inside.substr(at, end - at));
        at = std::min(end + 1, inside.size());
    }
    return tag;
}

// "300ms", "2s", "1.5s"; a number alone is milliseconds. Nothing when it is none of these.
std::optional<milliseconds> Duration(std::string_view text) {
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    double perUnit = 1.0;
    if (text.size() >= 2 && text.substr(text.size() - 2) == "ms") {
        text.remove_suffix(2);
    } else if (!text.empty() && text.back() == 's') {
        text.remove_suffix(1);
        perUnit = 1000.0;
    }
    double value = 0;
    const std::from_chars_result read = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || read.ec != std::errc() || read.ptr != text.data() + text.size() || !(value >= 0)) return std::nullopt;
    const double ms = std::min(value * perUnit, static_cast<double>(kLongestBreak.count()));
    return milliseconds(static_cast<long long>(std::lround(ms)));
}

milliseconds BreakOf(const Tag& tag) {
    if (const auto time = tag.Attribute("time")) {
        if (const std::optional<milliseconds> pause = Duration(*time)) return *pause;
    }
    if (const auto strength = tag.Attribute("strength")) {
        for (const Strength& known : kStrengths) {
            if (known.name == *strength) return known.pause;
        }
    }
    return kMediumBreak;
}

void AddText(std::string text, const SsmlStyle& style, std::vector<SsmlPart>& parts) {
    if (text.empty()) return;
    if (!parts.empty() && parts.back().kind == SsmlPart::Kind::kText && parts.back().style == style) {
        parts.back().text += text;
    } else {
        parts.push_back({SsmlPart::Kind::kText, std::move(text), milliseconds(0), style});
    }
}

// A factor of the voice's pace or pitch: a name of the scale ("slow", "x-high"), a percentage
// ("150%"; "+20%" and "-20%" of the voice's), semitones ("+2st") or a number ("1.5"); one
// for what it cannot read.
struct ScaleName {
    std::string_view name;
    double factor;
};
constexpr ScaleName kRates[] = {{"x-slow", 0.5}, {"slow", 0.75}, {"medium", 1.0}, {"default", 1.0},
                                {"fast", 1.33}, {"x-fast", 1.75}};
constexpr ScaleName kPitches[] = {{"x-low", 0.75}, {"low", 0.88}, {"medium", 1.0}, {"default", 1.0},
                                  {"high", 1.15}, {"x-high", 1.3}};
// No style goes past these, whatever is nested.
constexpr double kLowestFactor = 0.25;
constexpr double kHighestFactor = 4.0;

template <std::size_t N>
double FactorOf(std::string_view text, const ScaleName (&names)[N]) {
    for (const ScaleName& known : names) {
        if (known.name == text) return known.factor;
    }
    const bool relative = !text.empty() && (text.front() == '+' || text.front() == '-');
    std::string_view number = text;
    if (!number.empty() && number.front() == '+') number.remove_prefix(1);
    double value = 0;
    const std::from_chars_result read = std::from_chars(number.data(), number.data() + number.size(), value);
    if (read.ec != std::errc()) return 1.0;
    const std::string_view unit = number.substr(static_cast<std::size_t>(read.ptr - number.data()));
    double factor = 1.0;
    if (unit == "%") {
        factor = relative ? 1.0 + value / 100 : value / 100;
    } else if (unit == "st") {
        factor = std::pow(2.0, value / 12);
    } else if (unit.empty() && !relative) {
        factor = value;
    }
    return factor > 0 ? factor : 1.0;
}

double Bounded(double factor) { return std::clamp(factor, kLowestFactor, kHighestFactor); }

// The style inside an element that opens: the style around it, changed as the element says.
SsmlStyle StyleInside(const Tag& tag, SsmlStyle style) {
    if (tag.name == "say-as") {
        const std::string_view as = tag.Attribute("interpret-as").value_or("");
        style.spell = as == "characters" || as == "spell-out" || as == "letters";
        style.digits = as == "digits";
    } else if (tag.name == "prosody") {
        if (const auto rate = tag.Attribute("rate")) style.rate = Bounded(style.rate * FactorOf(*rate, kRates));
        if (const auto pitch = tag.Attribute("pitch")) style.pitch = Bounded(style.pitch * FactorOf(*pitch, kPitches));
    } else if (tag.name == "emphasis") {
        // Stressed words are said a little slower and higher.
        style.rate = Bounded(style.rate * 0.9);
        style.pitch = Bounded(style.pitch * 1.1);
    }
    return style;
}

bool ChangesStyle(std::string_view name) { return name == "say-as" || name == "prosody" || name == "emphasis" || name == "sub"; }

// Where the markup that starts at `at` with "<" ends (after its ">"), or npos when it does not.
std::size_t EndOfMarkup(std::string_view markup, std::size_t at) {
    for (const auto& [opening, closing] : {std::pair<std::string_view, std::string_view>{"<!--", "-->"},
                                           {"<![CDATA[", "]]>"}, {"<?", "?>"}}) {
        if (markup.substr(at, opening.size()) == opening) {
            const std::size_t end = markup.find(closing, at + opening.size());
            return end == std::string_view::npos ? end : end + closing.size();
        }
    }
    const std::size_t end = markup.find('>', at);
    return end == std::string_view::npos ? end : end + 1;
}

}  // namespace

// The elements that change the style are kept on a stack as they open, with the style around
// each, and a closing tag goes back to the style before its own; the text inside <sub> gives
// way to its alias.
std::vector<SsmlPart> ParseSsml(std::string_view markup) {
    std::vector<SsmlPart> parts;
    struct Open {
        std::string_view name;
        SsmlStyle before;
        bool substituted;
    };
    std::vector<Open> open;
    SsmlStyle style;
    bool substituted = false;  // inside a <sub> whose alias has been said
    std::size_t at = 0;
    while (at < markup.size()) {
        const std::size_t start = markup.find('<', at);
        if (!substituted) AddText(Decoded(markup.substr(at, std::min(start, markup.size()) - at)), style, parts);
        if (start == std::string_view::npos) break;
        const std::size_t end = EndOfMarkup(markup, start);
        if (end == std::string_view::npos) break;
        at = end;
        const std::string_view inside = markup.substr(start + 1, end - start - 2);
        if (inside.empty() || inside[0] == '!' || inside[0] == '?') continue;
        if (inside[0] == '/') {
            const std::string_view name = ParseTag(inside.substr(1)).name;
            if (!open.empty() && open.back().name == name) {
                style = open.back().before;
                substituted = open.back().substituted;
                open.pop_back();
            }
            continue;
        }
        const Tag tag = ParseTag(inside);
        if (tag.name == "mark") {
            if (const auto name = tag.Attribute("name")) {
                parts.push_back({SsmlPart::Kind::kMark, Decoded(*name), milliseconds(0), {}});
            }
        } else if (tag.name == "break") {
            parts.push_back({SsmlPart::Kind::kBreak, {}, BreakOf(tag), {}});
        } else if (ChangesStyle(tag.name) && inside.back() != '/') {
            open.push_back({tag.name, style, substituted});
            style = StyleInside(tag, style);
            if (tag.name == "sub" && !substituted) {
                if (const auto alias = tag.Attribute("alias")) {
                    AddText(Decoded(*alias), style, parts);
                    substituted = true;
                }
            }
        }
    }
    return parts;
}

void MarkScanner::Feed(std::string_view markup) {
    // A tag left open goes on only if this piece closes it before another begins.
    const std::size_t close = markup.find('>');
    std::string text = close != std::string_view::npos && close < markup.find('<') ? std::move(open_) : std::string();
    text.append(markup);
    open_.clear();
    const std::size_t lastOpen = text.rfind('<');
    if (lastOpen != std::string::npos && text.find('>', lastOpen) == std::string::npos) {
        if (text.size() - lastOpen <= kLongestTag) open_ = text.substr(lastOpen);
        text.resize(lastOpen);
    }
    for (SsmlPart& part : ParseSsml(text)) {
        if (part.kind == SsmlPart::Kind::kMark) names_.push_back(std::move(part.text));
    }
}

std::vector<std::string> MarkScanner::Take() { return std::exchange(names_, {}); }
