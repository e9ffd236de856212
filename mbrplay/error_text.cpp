#include "mbrplay/error_text.h"

#include <algorithm>
#include <optional>

#include "platform/visible_text.h"

namespace mbrplay {

namespace {

// A name is not shortened below this, or it would no longer say which it is; nor is a quote.
constexpr std::size_t kShortestName = 24;
constexpr std::size_t kShortestQuote = 24;

}  // namespace

ErrorText& ErrorText::Add(std::string words) {
    parts_.push_back({std::move(words), Kind::kWords, 0});
    return *this;
}

ErrorText& ErrorText::AddName(std::string name) {
    parts_.push_back({Visible(name, std::string::npos), Kind::kName, 0});
    return *this;
}

ErrorText& ErrorText::AddQuote(std::string text, std::size_t room) {
    parts_.push_back({std::move(text), Kind::kQuote, room});
    return *this;
}

ErrorText& ErrorText::Add(const ErrorText& more) {
    parts_.insert(parts_.end(), more.parts_.begin(), more.parts_.end());
    return *this;
}

std::string ErrorText::Shown(const Part& part, std::size_t nameRoom, std::size_t quoteRoom) const {
    switch (part.kind) {
        case Kind::kName:
            return ShortenedInTheMiddle(part.text, nameRoom);
        case Kind::kQuote:
            return Visible(part.text, std::min(part.room, quoteRoom));
        case Kind::kWords:
            break;
    }
    return part.text;
}

// The words' bytes, and the quotes' when each is shown in at most `quoteRoom`.
std::size_t ErrorText::FixedSize(std::optional<std::size_t> quoteRoom) const {
    std::size_t size = 0;
    for (const Part& part : parts_) {
        if (part.kind == Kind::kWords) size += part.text.size();
        if (part.kind == Kind::kQuote && quoteRoom) size += Shown(part, 0, *quoteRoom).size();
    }
    return size;
}

std::size_t ErrorText::NamesSize(std::size_t nameRoom) const {
    std::size_t size = 0;
    for (const Part& part : parts_) {
        if (part.kind == Kind::kName) size += std::min(part.text.size(), nameRoom);
    }
    return size;
}

std::string ErrorText::Whole() const {
    std::string whole;
    for (const Part& part : parts_) whole += Shown(part, part.text.size(), part.room);
    return whole;
}

std::size_t ErrorText::NameRoom(std::size_t room) const {
    std::size_t longest = 0;
    for (const Part& part : parts_) {
        if (part.kind == Kind::kName) longest = std::max(longest, part.text.size());
    }
    const std::size_t fixed = FixedSize(room);
    if (longest <= kShortestName || fixed + NamesSize(longest) <= room) return longest;
    std::size_t fits = kShortestName;  // the largest room known to fit, or the floor
    std::size_t fails = longest;       // a room known not to fit
    while (fails - fits > 1) {
        const std::size_t middle = fits + (fails - fits) / 2;
        (fixed + NamesSize(middle) <= room ? fits : fails) = middle;
    }
    return fits;
}

std::string ErrorText::Fitted(std::size_t room) const {
    const std::size_t nameRoom = NameRoom(room);
    // What the quotes may still take once the names are as short as they get.
    const std::size_t others = FixedSize(std::nullopt) + NamesSize(nameRoom);
    const std::size_t quoteRoom = std::max(room > others ? room - others : 0, kShortestQuote);
    std::string fitted;
    for (const Part& part : parts_) fitted += Shown(part, nameRoom, quoteRoom);
    return fitted;
}

}  // namespace mbrplay
