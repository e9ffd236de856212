#include "reading/reader.h"

#include "reading/names.h"
#include "reading/number_words.h"

namespace reading {
namespace {

// Mended text (MendTypedText) writes every typographic quote as '"'.
constexpr std::u32string_view kClosingMarks = U"\"')]}»";
// Marks after which a number still belongs to a telephone number.
constexpr std::u32string_view kPhoneNumberMarks = U"-:()/+";
// Marks that a sentence's first word may follow: a quotation, a bracket, a dialogue's dash.
constexpr std::u32string_view kSentenceOpenings = U"\"(-:";

bool IsOneOf(char32_t character, std::u32string_view characters) {
    return characters.find(character) != std::u32string_view::npos;
}

}  // namespace

Reader::Reader(std::string_view sentence, Numbers numbers, const lexicon::Dictionary& dictionary)
    : lexicon_(TheLexicon()), dictionary_(dictionary), text_(sentence), tokens_(Tokens(sentence)), numbers_(numbers) {}

std::string Reader::Read() {
    spoken_.reserve(text_.size() * 2);
    for (std::size_t at = 0; at < tokens_.size();) {
        if (at >= chunkEnd_ && !Is(at, TokenKind::kSpace)) FindAddress(at);
        if (at == addressAt_ && addressEnd_ > at) {
            ReadAddress(TextOf(addressAt_, addressEnd_));
            inPhoneNumber_ = false;
            at = addressEnd_;
            continue;
        }
        switch (tokens_[at].kind) {
            case TokenKind::kSpace:
                Pass(at++);
                break;
            case TokenKind::kNumber:
                at = ReadNumber(at);
                break;
            case TokenKind::kWord:
                at = ReadWord(at);
                break;
            case TokenKind::kMark:
                at = ReadSymbol(at);
                break;
        }
    }
    return std::move(spoken_);
}

std::size_t Reader::ReadSymbol(std::size_t at) {
    const char32_t symbol = tokens_[at].first;
    const Unit* unit = nullptr;
    const std::size_t unitEnd = UnitAt(at, &unit);
    if (const std::size_t after = ReadCurrencyBefore(at, unit, unitEnd); after != at) return after;
    // "'89": osiemdziesiąty dziewiąty, a year.
    if (symbol == U'\'' && Is(at + 1, TokenKind::kNumber) && Text(at + 1).size() == 2 &&
        (at == 0 || Is(at - 1, TokenKind::kSpace)) && numbers_ == Numbers::kAsWords) {
        Say(*Ordinal(*NumberOfDigits(Text(at + 1)[0] == '0' ? Text(at + 1).substr(1) : Text(at + 1)),
                     CaseOfPrepositionBefore(at).value_or(Case::kNominative), Gender::kMasculine));
        return at + 2;
    }
    const bool numberBefore = Before(at) && Is(*Before(at), TokenKind::kNumber);
    if (symbol == U'+' && Is(at + 1, TokenKind::kNumber) && !numberBefore) inPhoneNumber_ = true;  // "+48"
    else if (!IsOneOf(symbol, kPhoneNumberMarks)) inPhoneNumber_ = false;
    for (const SymbolReading& reading : lexicon_.symbolReadings) {
        if (reading.character == symbol && Fits(reading, at)) {
            Say(reading.reading);
            return at + 1;
        }
    }
    // A symbol that is a unit says the unit's name: "%" is "procent".
    if (unit && unitEnd == at + 1) {
        Say(unit->one);
        return at + 1;
    }
    Pass(at);
    return at + 1;
}

bool Reader::Fits(const SymbolReading& reading, std::size_t at) const {
    const auto isNumber = [&](std::size_t index, std::size_t back) {
        return index >= back && Is(index - back, TokenKind::kNumber);
    };
    const auto isSpace = [&](std::size_t index, std::size_t back) {
        return index < back || Is(index - back, TokenKind::kSpace);
    };
    switch (reading.where) {
        case SymbolReading::Where::kAnywhere:
            return true;
        case SymbolReading::Where::kAlone:
            return isSpace(at, 1) && (at + 1 == tokens_.size() || Is(at + 1, TokenKind::kSpace));
        case SymbolReading::Where::kBetweenNumbers:
            return isNumber(at, 1) && Is(at + 1, TokenKind::kNumber);
        case SymbolReading::Where::kSpacedBetweenNumbers:
            return at >= 2 && Is(at - 1, TokenKind::kSpace) && isNumber(at, 2) && Is(at + 1, TokenKind::kSpace) &&
                   Is(at + 2, TokenKind::kNumber);
        case SymbolReading::Where::kInARange:
            return IsRangeMark(at);
        case SymbolReading::Where::kBeforeANumber: {
            if (!Is(at + 1, TokenKind::kNumber)) return false;
            if (at == 0 || Is(at - 1, TokenKind::kSpace)) return true;
            const char32_t before = tokens_[at - 1].first;
            return Is(at - 1, TokenKind::kMark) && (before == U'(' || before == U'[' || before == U'"');
        }
    }
    return false;
}

void Reader::Say(std::string_view words) {
    if (words.empty()) return;
    if (!spoken_.empty() && spoken_.back() != ' ' && spoken_.back() != '(' && spoken_.back() != '[') spoken_ += ' ';
    spoken_ += words;
    spaceDue_ = true;
}

void Reader::Spell(std::string_view letters) {
    std::string names;
    for (const char32_t letter : Utf8Characters(letters)) {
        if (const std::optional<std::string_view> name = LetterName(letter)) AppendWord(names, *name);
    }
    Say(names);
}

void Reader::Pass(std::size_t at) {
    const bool spelled = Is(at, TokenKind::kWord) || Is(at, TokenKind::kNumber);
    if (spaceDue_ && spelled && !spoken_.empty() && spoken_.back() != ' ') spoken_ += ' ';
    spoken_ += Text(at);
    spaceDue_ = false;
}

std::string_view Reader::Text(std::size_t at) const { return TextOf(at, at + 1); }

std::string_view Reader::TextOf(std::size_t from, std::size_t to) const {
    return text_.substr(tokens_[from].begin, tokens_[to - 1].end - tokens_[from].begin);
}

bool Reader::Is(std::size_t at, TokenKind kind) const { return at < tokens_.size() && tokens_[at].kind == kind; }

bool Reader::IsMark(std::size_t at, char32_t mark) const {
    return Is(at, TokenKind::kMark) && tokens_[at].first == mark;
}

std::size_t Reader::SkipSpace(std::size_t at) const { return Is(at, TokenKind::kSpace) ? at + 1 : at; }

std::optional<std::size_t> Reader::Before(std::size_t at) const {
    if (at == 0) return std::nullopt;
    if (!Is(at - 1, TokenKind::kSpace)) return at - 1;
    if (at == 1) return std::nullopt;
    return at - 2;
}

bool Reader::LemmaIn(std::string_view word, const std::unordered_set<std::string_view>& lemmas) const {
    bool found = false;
    dictionary_.ForEachEntry(word, [&](std::string_view lemma, std::string_view) {
        found = found || lemmas.count(lemma) != 0;
    });
    return found;
}

std::string_view Reader::ReadingOf(char32_t symbol, SymbolReading::Where where) const {
    for (const SymbolReading& reading : lexicon_.symbolReadings) {
        if (reading.character == symbol && reading.where == where) return reading.reading;
    }
    return {};
}

const Preposition* Reader::PrepositionBefore(std::size_t at) const {
    // "do -10°C", "do +3°C": past the sign.
    if (at >= 2 && (IsMark(at - 1, U'-') || IsMark(at - 1, U'−') || IsMark(at - 1, U'+')) && Is(at - 2, TokenKind::kSpace)) {
        --at;
    }
    std::optional<std::size_t> before = Before(at);
    if (!before) return nullptr;
    // "w XV i XVI wieku", "od 5 lub 6 lat": a numeral after a conjunction and a numeral takes the
    // preposition before that one.
    const bool numeral = Is(at, TokenKind::kNumber) || (Is(at, TokenKind::kWord) && RomanValue(Text(at)) != 0);
    if (numeral && Is(*before, TokenKind::kWord) && lexicon_.conjunctions.count(Lowered(Text(*before))) != 0) {
        std::optional<std::size_t> first = Before(*before);
        // "między 8:00 a 9:00": the first is the hour.
        if (first && *first >= 2 && (IsMark(*first - 1, U':') || IsMark(*first - 1, U'.')) &&
            Is(*first, TokenKind::kNumber) && Is(*first - 2, TokenKind::kNumber)) {
            first = *first - 2;
        }
        const bool numeralBefore = first && (Is(*first, TokenKind::kNumber) || RomanValue(Text(*first)) != 0);
        if (numeralBefore) return PrepositionBefore(*first);
    }
    std::string word;
    if (IsRangeMark(*before)) {
        word = "do";  // "5–10 minut": pięć do dziesięciu
    } else if (IsMark(*before, U'.') && *before > 0 && Is(*before - 1, TokenKind::kWord)) {  // "ok."
        word = Lowered(Text(*before - 1)) + ".";
    } else if (Is(*before, TokenKind::kWord)) {
        word = Lowered(Text(*before));
    } else {
        return nullptr;
    }
    const auto found = lexicon_.prepositions.find(word);
    if (found == lexicon_.prepositions.end()) return nullptr;
    // "za ok. 2 godziny", "do około 5 osób": a preposition before "około" gives the case.
    const std::size_t prepositionAt = word.back() == '.' ? *before - 1 : *before;
    if ((word == "około" || word == "ok.") && prepositionAt > 0) {
        if (const Preposition* outer = PrepositionBefore(prepositionAt)) return outer;
    }
    return &found->second;
}

bool Reader::IsRangeMark(std::size_t at) const {
    if (!Is(at, TokenKind::kMark) || at == 0 || !Is(at - 1, TokenKind::kNumber) || !Is(at + 1, TokenKind::kNumber)) {
        return false;
    }
    const char32_t mark = tokens_[at].first;
    const bool chained = (at >= 3 && IsMark(at - 2, mark) && Is(at - 3, TokenKind::kNumber)) ||
                         (IsMark(at + 2, mark) && Is(at + 3, TokenKind::kNumber));
    // A number with a leading zero is no amount, and two digits and three are a postal code.
    const std::string_view first = Text(at - 1);
    const std::string_view second = Text(at + 1);
    const bool amounts = (first.size() == 1 || first[0] != '0') && (second.size() == 1 || second[0] != '0');
    const bool postalCode = first.size() == 2 && second.size() == 3;
    // Two years ("(1851–1934)") keep their pause: each is read as written.
    const bool years = first.size() == 4 && second.size() == 4;
    return mark == U'-' && !inPhoneNumber_ && !chained && amounts && !postalCode && !years;
}

std::optional<Case> Reader::CaseOfPrepositionBefore(std::size_t at) const {
    const Preposition* preposition = PrepositionBefore(at);
    return preposition ? preposition->alone : std::nullopt;
}

bool Reader::AtSentenceEnd(std::size_t at) const {
    for (; at < tokens_.size(); ++at) {
        if (!Is(at, TokenKind::kSpace) && !(Is(at, TokenKind::kMark) && IsOneOf(tokens_[at].first, kClosingMarks))) return false;
    }
    return true;
}

bool Reader::BeginsASentence(std::size_t at) const {
    const std::optional<std::size_t> before = Before(at);
    if (!before) return true;
    return Is(*before, TokenKind::kMark) && IsOneOf(tokens_[*before].first, kSentenceOpenings);
}

std::size_t Reader::UnitAt(std::size_t at, const Unit** unit) const {
    *unit = nullptr;
    if (at >= tokens_.size()) return at;
    const std::size_t after = LongestEntry(at, lexicon_.units, lexicon_.longestUnit, unit);
    // A unit that ends in a letter is a word of its own: "5 kg", not "5 kgs".
    const bool endsInLetter = after > at && Is(after - 1, TokenKind::kWord);
    if (*unit && endsInLetter && (Is(after, TokenKind::kWord) || Is(after, TokenKind::kNumber))) {
        *unit = nullptr;
        return at;
    }
    return after;
}

std::string ReadAloud(std::string_view sentence, Numbers numbers, const lexicon::Dictionary& dictionary) {
    return Reader(sentence, numbers, dictionary).Read();
}

}  // namespace reading
