#include <unistr.h>

#include <algorithm>
#include <iterator>

#include "platform/codepage.h"
#include "reading/names.h"
#include "reading/number_words.h"
#include "reading/reader.h"

namespace reading {
namespace {

// The text with its first letter in lower case, as a sentence's first word may be written.
std::string FirstLowered(std::string_view text) {
    std::size_t length = 0;
    Utf8CharacterAt(text, 0, length);
    return Lowered(text.substr(0, length)) + std::string(text.substr(length));
}

bool IsAllCapitals(std::string_view word) {
    const Utf8Characters letters(word);
    return std::all_of(letters.begin(), letters.end(), IsCapital) && letters.Count() >= 2;
}

bool HasVowel(std::string_view word) {
    const Utf8Characters letters(word);
    return std::any_of(letters.begin(), letters.end(), IsVowel);
}

std::size_t LetterCount(std::string_view word) { return Utf8Characters(word).Count(); }

}  // namespace

unsigned RomanValue(std::string_view word) {
    static constexpr std::string_view kUnits[] = {"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"};
    if (word.empty() || word.size() > 7) return 0;
    std::size_t tens = 0;
    while (tens < word.size() && tens < 3 && word[tens] == 'X') ++tens;
    const std::string_view rest = word.substr(tens);
    for (unsigned unit = 0; unit < 10; ++unit) {
        if (rest == kUnits[unit]) {
            const unsigned value = static_cast<unsigned>(tens) * 10 + unit;
            return value >= 2 ? value : 0;
        }
    }
    return 0;
}

std::size_t Reader::ReadWord(std::size_t at) {
    inPhoneNumber_ = false;
    for (const auto rule : {&Reader::ReadAbbreviation, &Reader::ReadException, &Reader::ReadRoman,
                            &Reader::ReadAcronym, &Reader::ReadLoneLetter, &Reader::ReadLoneUnit}) {
        const std::size_t after = (this->*rule)(at);
        if (after != at) return after;
    }
    const std::size_t next = SkipSpace(IsMark(at + 1, U':') ? at + 2 : at + 1);
    if (Is(next, TokenKind::kNumber) && lexicon_.phoneWords.count(Lowered(Text(at))) != 0) inPhoneNumber_ = true;
    Pass(at);
    return at + 1;
}

std::size_t Reader::ReadAbbreviation(std::size_t at) {
    const bool capital = IsCapital(tokens_[at].first);
    if (lexicon_.abbreviationStarts.count(Text(at)) == 0 &&
        !(capital && lexicon_.abbreviationStarts.count(FirstLowered(Text(at))) != 0)) {
        return at;
    }
    const Abbreviation* abbreviation = nullptr;
    std::size_t after = LongestEntry(at, lexicon_.abbreviations, lexicon_.longestAbbreviation, &abbreviation);
    if (!abbreviation && capital) {
        after = LongestEntry(at, lexicon_.abbreviations, lexicon_.longestAbbreviation, FirstLowered, &abbreviation);
    }
    if (!abbreviation || abbreviation->where == Abbreviation::Where::kAfterANumber) return at;
    if (abbreviation->where == Abbreviation::Where::kBeforeAName) {
        const std::size_t nameAt = SkipSpace(after);
        if (!Is(nameAt, TokenKind::kWord) || !IsCapital(tokens_[nameAt].first) || nameAt == after) return at;
    }
    const bool endsInFullStop = IsMark(after - 1, U'.');
    const bool atEnd = endsInFullStop && AtSentenceEnd(after);
    // At a sentence's end, only an abbreviation that may end one has its full stop there.
    if (atEnd && (!abbreviation->endsBeforeCapital || abbreviation->where == Abbreviation::Where::kNotAtTheEnd)) {
        return at;
    }
    if (!endsInFullStop && (Is(after, TokenKind::kWord) || Is(after, TokenKind::kNumber))) return at;
    Say(AbbreviationAgreeing(*abbreviation, at, after));
    if (lexicon_.phoneWords.count(Lowered(TextOf(at, after))) != 0) inPhoneNumber_ = true;
    if (atEnd) {
        Pass(after - 1);
    } else if (!endsInFullStop && IsMark(after, U'.') && !AtSentenceEnd(after + 1)) {
        ++after;  // "dr. Kowalski", as "dr" is often written
    }
    return after;
}

// A title before a name takes the name's case ("z dr. Nowakiem": z doktorem Nowakiem), past
// other titles ("mgr inż. Kowalskim"); one that ends in an adjective agrees with the word after
// it in gender and number too ("św. Katarzyny": świętej Katarzyny, "tzw. systemu": tak zwanego
// systemu). Where nothing after it tells, the preposition before it does.
std::string Reader::AbbreviationAgreeing(const Abbreviation& abbreviation, std::size_t at, std::size_t after) const {
    const std::string_view reading = abbreviation.Form(Case::kNominative);
    const std::string alone(abbreviation.Form(CaseOfPrepositionBefore(at).value_or(Case::kNominative)));
    const std::size_t space = reading.rfind(' ');
    const std::string_view last = space == std::string_view::npos ? reading : reading.substr(space + 1);
    // "s. 12–15": strony dwanaście do piętnastu.
    const std::size_t numberAt = SkipSpace(IsMark(after, U'.') ? after + 1 : after);
    const auto plural = lexicon_.pluralAbbreviations.find(TextOf(at, after));
    if (plural != lexicon_.pluralAbbreviations.end() && Is(numberAt, TokenKind::kNumber)) {
        std::size_t end = numberAt + 1;
        if ((IsMark(end, U':') || IsMark(end, U'.')) && Is(end + 1, TokenKind::kNumber)) end += 2;  // "10:00-18:00"
        if (IsMark(end, U'-') && Is(end + 1, TokenKind::kNumber)) {
            const std::string_view form = plural->second[static_cast<std::size_t>(CaseOfPrepositionBefore(at).value_or(Case::kNominative))];
            return std::string(form.empty() ? plural->second[0] : form);
        }
    }
    const bool hasCases = !abbreviation.forms[static_cast<std::size_t>(Case::kGenitive)].empty();
    // Only a word in -y or -i may be an adjective's masculine nominative.
    const bool mayBeAdjective = !last.empty() && (last.back() == 'y' || last.back() == 'i');
    if (!hasCases && !mayBeAdjective) return alone;
    bool adjective = false;
    for (const lexicon::Form& form : mayBeAdjective ? lexicon::FormsOf(dictionary_, last) : lexicon::Forms()) {
        adjective = adjective || (form.part == lexicon::Part::kAdjective && form.cases.Has(Case::kNominative));
    }
    const bool declines = adjective || hasCases;
    std::size_t wordAt = SkipSpace(IsMark(after, U'.') ? after + 1 : after);
    for (int titles = 0; titles < 2 && Is(wordAt, TokenKind::kWord) && lexicon_.abbreviationStarts.count(Text(wordAt)) != 0;
         ++titles) {
        wordAt = SkipSpace(IsMark(wordAt + 1, U'.') ? wordAt + 2 : wordAt + 1);
    }
    const bool name = Is(wordAt, TokenKind::kWord) && IsCapital(tokens_[wordAt].first);
    const bool adjectivalName = name && FormsAt(wordAt).Has(lexicon::Part::kAdjective);
    const std::optional<Agreement> agreement =
        declines && (name || adjective) ? AdjectiveAgreement(wordAt, CasesAt(at), name, adjectivalName) : std::nullopt;
    if (!agreement) return alone;
    if (adjective) {
        std::string words(reading.substr(0, space == std::string_view::npos ? 0 : space + 1));
        return words + Adjective(last, AgreeingCase(*agreement), AgreeingGender(*agreement));
    }
    const std::string_view head = reading.substr(0, reading.find(' '));
    bool title = false;  // of a man, as doktor and pan are
    for (const lexicon::Form& form : lexicon::FormsOf(dictionary_, head)) {
        title = title || (form.part == lexicon::Part::kNoun && form.genders.Has(lexicon::TagGender::kPersonal));
    }
    // A place's name that is a noun is in a case of its own ("ul. Mickiewicza": ulica Mickiewicza,
    // "przy ul. Kościuszki": przy ulicy Kościuszki); the place takes it only where the
    // preposition gives it too ("w m. st. Warszawie"), or where a noun before it asks for the
    // genitive ("Urząd m. st. Warszawy": miasta stołecznego). A name that is an adjective agrees
    // ("przy ul. Długiej").
    if (!title && !adjectivalName) {
        if (const Preposition* preposition = PrepositionBefore(at); preposition && !preposition->counted.empty()) {
            // The name's accusative is mostly its genitive, a man's ("na ul. Mickiewicza"): the
            // preposition's first case is meant then ("na ulicy").
            const Case named = agreement->grammaticalCase;
            const bool given = named != Case::kAccusative && preposition->Counts(named);
            return std::string(abbreviation.Form(given ? named : preposition->counted.front()));
        }
        const std::optional<std::size_t> before = Before(at);
        const bool afterNoun = before && Is(*before, TokenKind::kWord) && FormsAt(*before).Has(lexicon::Part::kNoun);
        bool genitiveName = false;
        for (const lexicon::Form& form : FormsAt(wordAt)) genitiveName = genitiveName || form.cases.Has(Case::kGenitive);
        return afterNoun && genitiveName ? std::string(abbreviation.Form(Case::kGenitive)) : alone;
    }
    // A woman's title does not decline ("dla mgr Kowalskiej" is dla magister Kowalskiej), but
    // where it is another word ("p. Kowalska": pani Kowalska).
    const bool woman = title && agreement->gender == lexicon::TagGender::kFeminine;
    if (!woman) return std::string(abbreviation.Form(AgreeingCase(*agreement)));
    const auto feminine = lexicon_.feminineTitles.find(TextOf(at, after));
    if (feminine == lexicon_.feminineTitles.end()) return std::string(abbreviation.Form(Case::kNominative));
    const std::string_view form = feminine->second[static_cast<std::size_t>(agreement->grammaticalCase)];
    return std::string(form.empty() ? feminine->second[0] : form);
}

std::size_t Reader::ReadException(std::size_t at) {
    if (lexicon_.exceptionStarts.count(Lowered(Text(at))) == 0) return at;
    const std::string_view* respelling = nullptr;
    const std::size_t after = LongestEntry(at, lexicon_.exceptions, lexicon_.longestException, Lowered, &respelling);
    if (!respelling || Is(after, TokenKind::kWord) || Is(after, TokenKind::kNumber)) return at;
    Say(*respelling);
    return after;
}

std::size_t Reader::ReadRoman(std::size_t at) {
    const std::string_view word = Text(at);
    if (word != "I" && RomanValue(word) == 0) return at;
    const std::optional<std::size_t> before = Before(at);
    const bool afterName = before && Is(*before, TokenKind::kWord) && IsCapital(tokens_[*before].first) &&
                           !IsAllCapitals(Text(*before)) && lexicon_.prepositions.count(Lowered(Text(*before))) == 0;
    // V and X alone are letters and I a word, but after a preposition and before a noun, or
    // before a conjunction and another numeral, they are numerals ("w I kwartale", "w X klasie",
    // "w I i II kwartale"); so is I after a name where no small word follows ("Mieszko I").
    const std::size_t next = SkipSpace(at + 1);
    const std::size_t afterNext = SkipSpace(next + 1);
    const bool coordinated = Is(next, TokenKind::kWord) && lexicon_.conjunctions.count(Lowered(Text(next))) != 0 &&
                             Is(afterNext, TokenKind::kWord) && RomanValue(Text(afterNext)) != 0;
    const bool betweenPrepositionAndNoun =
        PrepositionBefore(at) && (coordinated || FormsAt(NounAfter(next)).Has(lexicon::Part::kNoun));
    const bool ruler = afterName && !(Is(next, TokenKind::kWord) && !IsCapital(tokens_[next].first));
    const unsigned value = word == "I" && (betweenPrepositionAndNoun || ruler) ? 1 : RomanValue(word);
    if (value == 0) return at;
    // "XX-wieczny": dwudziestowieczny.
    if (IsMark(at + 1, U'-') && word.size() >= 2) {
        if (const std::size_t after = ReadCompound(value, at + 2); after != at + 2) return after;
    }
    const std::size_t nounAt = SkipSpace(at + 1);
    const std::size_t afterOrdinalNoun = ReadOrdinalBefore(nounAt, value, at);
    if (afterOrdinalNoun != nounAt) return afterOrdinalNoun;
    // "Ludwik XIV", "Jan Paweł II": a ruler's numeral after a capitalised name.
    const std::vector<Case> anyCase(std::begin(kAnyCase), std::end(kAnyCase));
    if (afterName) {
        // "Henryka VIII": in the case of the name (ósmego).
        const std::optional<Agreement> agreement = AdjectiveAgreement(*before, anyCase, true);
        Say(*(agreement ? OrdinalAgreeing(value, *agreement) : Ordinal(value, Case::kNominative, Gender::kMasculine)));
        return at + 1;
    }
    if (word.size() < 2 && !betweenPrepositionAndNoun) return at;
    // "rozdział VI", "w rozdziale VI": after a noun, in its form; otherwise in the form of the noun
    // after it, in a case of the preposition before ("w III lidze"), or in none.
    const bool afterNoun = before && Is(*before, TokenKind::kWord) && !PrepositionBefore(at) &&
                           FormsAt(*before).Has(lexicon::Part::kNoun);
    const std::optional<Agreement> agreement =
        afterNoun ? AdjectiveAgreement(*before, anyCase, false)
                  : AdjectiveAgreement(NounAfter(SkipSpace(at + 1)), CasesAt(at), false);
    if (agreement) {
        Say(*OrdinalAgreeing(value, *agreement));
        return at + 1;
    }
    const std::optional<Case> grammaticalCase = CaseOfPrepositionBefore(at);
    const Gender gender = grammaticalCase ? Gender::kMasculine : GenderOfWord(SkipSpace(at + 1));
    Say(*Ordinal(value, grammaticalCase.value_or(Case::kNominative), gender));
    return at + 1;
}

std::size_t Reader::ReadOrdinalBefore(std::size_t at, unsigned long long number, std::size_t numeralAt) {
    if (!Is(at, TokenKind::kWord)) return at;
    const std::string word = Lowered(Text(at));
    // An abbreviation as written: "65 W." is watts, "XV w." a century.
    const bool abbreviated = IsMark(at + 1, U'.') && lexicon_.ordinalNouns.count(std::string(Text(at)) + ".") != 0;
    const std::string noun = abbreviated ? word + "." : word;
    const auto found = lexicon_.ordinalNouns.find(noun);
    if (found == lexicon_.ordinalNouns.end()) return at;
    // "1 rok" counts one year; any other number counts years in another form ("2 lata"), so
    // before "rok" it is an ordinal ("2024 rok").
    if (number == 1 && !found->second.byPreposition && found->second.nounCase == Case::kNominative) return at;
    // "XVIII w. przyniósł zmiany": a century at a sentence's start, without a preposition, is its
    // subject (a year there is mostly a date: "1918 r. – niepodległość").
    const std::optional<Case> caseBefore = CaseOfPrepositionBefore(numeralAt);
    const bool subject = found->second.byPreposition && !caseBefore && abbreviated && Is(numeralAt, TokenKind::kWord) &&
                         BeginsASentence(numeralAt);
    const Case grammaticalCase = !found->second.byPreposition ? found->second.nounCase
                                 : subject                    ? Case::kNominative
                                                              : caseBefore.value_or(Case::kGenitive);
    const std::optional<std::string> ordinal = Ordinal(number, grammaticalCase, Gender::kMasculine);
    if (!ordinal) return at;
    Say(*ordinal);
    if (!abbreviated) {
        Pass(at);
        return at + 1;
    }
    const auto abbreviation = lexicon_.abbreviations.find(noun);
    if (abbreviation != lexicon_.abbreviations.end()) {
        // The accusative of "rok" and "wiek", things, is their nominative; the table's first
        // column is the reading without a preposition, the genitive.
        Say(abbreviation->second.Form(subject ? Case::kAccusative : grammaticalCase));
    } else {
        Pass(at);
    }
    if (AtSentenceEnd(at + 2)) Pass(at + 1);
    return at + 2;
}

std::size_t Reader::ReadAcronym(std::size_t at) {
    const std::string_view word = Text(at);
    const auto listed = lexicon_.acronymsSpelled.find(word);
    bool spelled = false;
    if (listed != lexicon_.acronymsSpelled.end()) {
        spelled = listed->second;
    } else if (IsAllCapitals(word)) {
        spelled = !HasVowel(word) && LetterCount(word) <= 5;
    } else if (word.size() <= 10) {
        // "sms", "pdf": of the table, or of two to five letters without a vowel and no word.
        const std::vector<std::string>& listedInLowerCase = lexicon_.spelledInLowerCase;
        spelled = std::binary_search(listedInLowerCase.begin(), listedInLowerCase.end(), word) ||
                  (!HasVowel(word) && LetterCount(word) >= 2 && LetterCount(word) <= 5 && IsLowerCaseWord(word) &&
                   lexicon_.units.count(word) == 0 && FormsAt(at).Empty());
        if (!spelled) return at;
    } else {
        return at;
    }
    // An ending after a hyphen: "NBP-u" is "en be pe u", "ZUS-ie" "zusie".
    const bool ending = IsMark(at + 1, U'-') && Is(at + 2, TokenKind::kWord) && LetterCount(Text(at + 2)) <= 4 &&
                        IsLowerCaseWord(Text(at + 2)) && !Is(at + 3, TokenKind::kNumber);
    if (spelled) {
        Spell(word);
        if (ending) Say(Text(at + 2));
    } else if (ending) {
        Say(Lowered(word) + std::string(Text(at + 2)));
    } else {
        Pass(at);
    }
    return ending ? at + 3 : at + 1;
}

std::size_t Reader::ReadLoneLetter(std::size_t at) {
    const std::string_view word = Text(at);
    if (LetterCount(word) != 1) return at;
    const char32_t letter = tokens_[at].first;
    const bool capital = IsCapital(letter);
    // The words a, i, o, u, w and z; their capitals begin a sentence or a quotation.
    static constexpr std::string_view kWords[] = {"a", "i", "o", "u", "w", "z"};
    const std::string small = Lowered(word);
    const bool isWord = std::find(std::begin(kWords), std::end(kWords), small) != std::end(kWords);
    if (isWord && (!capital || BeginsASentence(at))) return at;
    const std::optional<std::string_view> name = LetterName(letter);
    if (!name || *name == small) return at;  // a, e, i, o, u say themselves
    Say(*name);
    // An initial: "J. Kowalski".
    if (capital && IsMark(at + 1, U'.') && !AtSentenceEnd(at + 2)) return at + 2;
    return at + 1;
}

std::size_t Reader::ReadLoneUnit(std::size_t at) {
    if (HasVowel(Text(at))) return at;
    const Unit* unit = nullptr;
    const std::size_t after = UnitAt(at, &unit);
    if (!unit || LetterCount(unit->text) < 2 || HasVowel(unit->text)) return at;
    Say(unit->one);
    if (IsMark(after - 1, U'.') && AtSentenceEnd(after)) Pass(after - 1);
    return after;
}

Gender Reader::GenderOfWord(std::size_t at) const {
    if (!Is(at, TokenKind::kWord)) return Gender::kMasculine;
    const std::string word = Lowered(Text(at));
    const auto endsIn = [&](std::string_view end) {
        return word.size() > end.size() && word.compare(word.size() - end.size(), end.size(), end) == 0;
    };
    if (endsIn("a")) return Gender::kFeminine;
    if (endsIn("o") || endsIn("e") || endsIn("um")) return Gender::kNeuter;
    return Gender::kMasculine;
}

FullStop FullStopAfter(std::string_view written) {
    const bool utf8 = u8_check(reinterpret_cast<const uint8_t*>(written.data()), written.size()) == nullptr;
    const std::string text = utf8 ? std::string(written) : Cp852ToUtf8(written);
    // From the first letter or digit on, past opening marks: "(np.".
    const std::vector<Token> tokens = Tokens(text);
    const auto first = std::find_if(tokens.begin(), tokens.end(), [](const Token& token) {
        return token.kind == TokenKind::kWord || token.kind == TokenKind::kNumber;
    });
    if (first == tokens.end()) return FullStop::kEnds;
    const std::string_view word = std::string_view(text).substr(first->begin);
    if (word.back() >= '0' && word.back() <= '9') return FullStop::kEndsBeforeCapital;  // "3. miejsce"
    const Lexicon& lexicon = TheLexicon();
    for (const std::string& form : {std::string(word), FirstLowered(word)}) {
        const auto stop = lexicon.fullStops.find(form + ".");
        if (stop != lexicon.fullStops.end()) return stop->second ? FullStop::kEndsBeforeCapital : FullStop::kGoesOn;
        if (lexicon.abbreviations.count(form) != 0) return FullStop::kGoesOn;  // "dr."
    }
    if (RomanValue(word) != 0) return FullStop::kEndsBeforeCapital;
    const Utf8Characters letters(word);
    if (letters.Count() == 1 && IsCapital(*letters.begin())) return FullStop::kGoesOn;  // an initial
    return FullStop::kEnds;
}

}  // namespace reading
