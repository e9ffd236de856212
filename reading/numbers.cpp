#include <algorithm>

#include "reading/names.h"
#include "reading/number_words.h"
#include "reading/reader.h"

namespace reading {

// A number as written: its digits, in the groups written ("1 500 000", "45.000") and with the
// places after a decimal comma ("1,75").
struct Reader::Numeral {
    std::vector<std::string_view> groups;
    bool byDot = false;  // the groups are parted by dots
    std::string_view decimals;
    std::optional<unsigned long long> value;  // the whole number, when it is one to read as words
    std::size_t at = 0;                       // its first token
    std::size_t end = 0;                      // the token after it
};

namespace {

// The value of a number of at most two digits, or -1 for other digits.
int SmallValue(std::string_view digits) {
    if (digits.empty() || digits.size() > 2) return -1;
    int value = 0;
    for (const char digit : digits) value = value * 10 + (digit - '0');
    return value;
}

std::string_view FormOf(const Unit& unit, unsigned long long count) {
    return FormFor(count, unit.one, unit.few, unit.many);
}

lexicon::TagGender TagGenderOf(Gender gender) {
    return gender == Gender::kFeminine ? lexicon::TagGender::kFeminine
           : gender == Gender::kNeuter ? lexicon::TagGender::kNeuter
                                       : lexicon::TagGender::kInanimate;
}

}  // namespace

std::size_t Reader::ReadNumber(std::size_t at) {
    if (numbers_ == Numbers::kDigitByDigit) {
        Say(DigitByDigit(Text(at)));
        return at + 1;
    }
    if (const std::size_t after = ReadHouseNumber(at); after != at) return after;
    if (const std::size_t after = ReadDate(at); after != at) return after;
    if (const std::size_t after = ReadScore(at); after != at) return after;
    if (const std::size_t after = ReadTime(at, CaseOfHourAfter(at)); after != at) return after;
    if (const std::size_t after = ReadHourRange(at); after != at) return after;
    Numeral numeral = NumeralAt(at);
    if (IsPhoneNumber(numeral)) {
        inPhoneNumber_ = true;
        numeral = NumeralAt(at);
    }
    const std::size_t end = numeral.end;
    const bool whole = numeral.value && numeral.decimals.empty();
    const unsigned long long value = numeral.value.value_or(0);

    // "w latach 70.": the decade, a plural ordinal in the case of the form of "lata"; also after a
    // conjunction and another decade ("w latach 60. i 70.").
    const std::optional<std::size_t> before = Before(at);
    std::optional<std::size_t> decadeNounAt = before;
    if (before && Is(*before, TokenKind::kWord) && lexicon_.conjunctions.count(Lowered(Text(*before))) != 0) {
        const std::optional<std::size_t> dot = Before(*before);
        if (dot && IsMark(*dot, U'.') && *dot > 0 && Is(*dot - 1, TokenKind::kNumber)) decadeNounAt = Before(*dot - 1);
    }
    if (whole && decadeNounAt && Is(*decadeNounAt, TokenKind::kWord) && value >= 10 && value <= 90 && value % 10 == 0) {
        const auto decade = lexicon_.decadeNouns.find(Lowered(Text(*decadeNounAt)));
        if (decade != lexicon_.decadeNouns.end()) {
            Say(*Ordinal(value, decade->second, Gender::kPlural));
            if (IsMark(end, U'-') && Is(end + 1, TokenKind::kWord) && Text(end + 1).size() <= 5) return end + 2;
            if (IsMark(end, U'.') && !AtSentenceEnd(end + 1)) return end + 1;
            return end;
        }
    }
    // "2-gi", "1-go", "3-cia".
    if (whole && IsMark(end, U'-') && Is(end + 1, TokenKind::kWord) && Text(end + 1).size() <= 4) {
        if (const std::optional<std::string> ordinal = OrdinalEndingIn(value, Lowered(Text(end + 1)))) {
            Say(*ordinal);
            return end + 2;
        }
    }
    // "10-letni", "2-krotnie": dziesięcioletni, dwukrotnie.
    if (whole && IsMark(end, U'-')) {
        if (const std::size_t after = ReadCompound(value, end + 1); after != end + 1) return after;
    }
    const std::size_t next = SkipSpace(end);
    if (whole && IsMark(end, U'/')) {
        if (const std::optional<std::string> fraction = FractionAt(value, end + 1)) {
            Say(*fraction);
            // "3/4 l": trzy czwarte litra.
            const Unit* unit = nullptr;
            const std::size_t unitEnd = UnitAt(SkipSpace(end + 2), &unit);
            if (!unit) return end + 2;
            Say(unit->fraction);
            return unitEnd;
        }
    }
    if (whole) {
        // "1918 r.", "w 2024 roku".
        const std::size_t afterNoun = ReadOrdinalBefore(next, value, at);
        if (afterNoun != next) return afterNoun;
        // "5–7 czerwca": a range of days, the first an ordinal as the second is.
        const int lastDay = IsRangeMark(end) ? SmallValue(Text(end + 1)) : -1;
        if (value >= 1 && value <= 31 && lastDay >= 1 && lastDay <= 31 && Is(SkipSpace(end + 2), TokenKind::kWord) &&
            lexicon_.genitiveMonths.count(Lowered(Text(SkipSpace(end + 2)))) != 0) {
            Say(*Ordinal(value, DayCaseAt(at), Gender::kMasculine));
            return end;
        }
        // "15 sierpnia": the day of a date.
        const std::size_t monthAt = IsMark(end, U'.') && Is(end + 1, TokenKind::kSpace) ? end + 2 : next;
        if (value >= 1 && value <= 31 && Is(monthAt, TokenKind::kWord) &&
            lexicon_.genitiveMonths.count(Lowered(Text(monthAt))) != 0) {
            Say(*Ordinal(value, DayCaseAt(at), Gender::kMasculine));
            return monthAt == next ? end : end + 1;
        }
        // "3 czerwca 2026", "w maju 2020": the year after a month, an ordinal in the genitive.
        if (before && IsMonthAt(*before)) {
            if (const std::optional<std::string> year = Ordinal(value, Case::kGenitive, Gender::kMasculine)) {
                Say(*year);
                return end;
            }
        }
        // "w 1989", "od 2010": a year after a preposition that may begin one, where no noun follows
        // (past a second number after "do": "od 2010 do 2015").
        const Preposition* preposition = PrepositionBefore(at);
        std::size_t secondAt = 0;
        const std::size_t countedAt = CountedNounAt(end, &secondAt);
        if (preposition && preposition->beforeYears && preposition->alone && Text(at).size() == 4 && value >= 1000 &&
            value <= 2100 && numeral.groups.size() == 1 && (!IsMark(end, U'.') || AtSentenceEnd(end + 1)) &&
            !CountedAgreement(value, at, countedAt)) {
            const Unit* unitAfter = nullptr;
            UnitAt(secondAt != 0 ? SkipSpace(secondAt + 1) : next, &unitAfter);
            if (!unitAfter && !IsRangeMark(end)) {
                Say(*Ordinal(value, *preposition->alone, Gender::kMasculine));
                return end;
            }
        }
        // "3. miejsce": an ordinal with a dot, where the dot does not end the sentence.
        if (IsMark(end, U'.') && Is(end + 1, TokenKind::kSpace) && Is(end + 2, TokenKind::kWord) &&
            !IsCapital(tokens_[end + 2].first)) {
            const std::optional<Agreement> agreement = AdjectiveAgreement(NounAfter(end + 2), CasesAt(at), false);
            const std::optional<Case> grammaticalCase = CaseOfPrepositionBefore(at);
            const Gender gender = grammaticalCase ? Gender::kMasculine : GenderOfWord(end + 2);
            if (const auto ordinal = agreement ? OrdinalAgreeing(value, *agreement)
                                               : Ordinal(value, grammaticalCase.value_or(Case::kNominative), gender)) {
                Say(*ordinal);
                return end + 1;
            }
        }
    }
    const Unit* unit = nullptr;
    const std::size_t unitEnd = UnitAt(next, &unit);
    // An abbreviation that begins with a unit's letters is read as one: "5 m.in." is no metre.
    const Abbreviation* abbreviation = nullptr;
    const std::size_t abbreviationEnd =
        Is(next, TokenKind::kWord)
            ? LongestEntry(next, lexicon_.abbreviations, lexicon_.longestAbbreviation, &abbreviation)
            : next;
    if (unit && abbreviationEnd <= unitEnd + 1) return ReadWithUnit(numeral, next, *unit, unitEnd);
    if (whole && !inPhoneNumber_) {
        if (const std::optional<std::string> counting = CountingCardinal(value, at, end)) {
            Say(*counting);
            return end;
        }
    }
    if (const std::optional<std::string> halves = HalvesBeforeNoun(numeral, next)) {
        Say(*halves);
        return end;
    }
    Say(CardinalOf(numeral, Gender::kMasculine));
    return end;
}

std::optional<std::string> Reader::HalvesOf(const Numeral& numeral, Gender gender, Case grammaticalCase) const {
    if (!numeral.value || numeral.decimals != "5") return std::nullopt;
    const std::size_t column = gender == Gender::kFeminine ? 1 : 0;
    const unsigned long long whole = *numeral.value;
    if (whole <= 1) return std::string(lexicon_.halves[whole][column]);
    std::string words = grammaticalCase == Case::kNominative || grammaticalCase == Case::kAccusative
                            ? Cardinal(whole, gender)
                            : Cardinal(whole, grammaticalCase, TagGenderOf(gender));
    AppendWord(words, lexicon_.halves[2][column]);
    return words;
}

std::optional<std::string> Reader::HalvesBeforeNoun(const Numeral& numeral, std::size_t nounAt) const {
    if (!numeral.value || numeral.decimals != "5" || !Is(nounAt, TokenKind::kWord)) return std::nullopt;
    using lexicon::TagGender;
    for (const lexicon::Form& form : FormsAt(nounAt)) {
        const bool genitiveSingular = form.part == lexicon::Part::kNoun && form.numbers.Has(lexicon::Number::kSingular) &&
                                      form.cases.Has(Case::kGenitive);
        if (!genitiveSingular) continue;
        for (const TagGender gender : {TagGender::kFeminine, TagGender::kNeuter, TagGender::kInanimate,
                                       TagGender::kAnimate, TagGender::kPersonal}) {
            if (form.genders.Has(gender)) {
                return HalvesOf(numeral, AgreeingGender(gender), UnitCaseAt(numeral.at, nullptr));
            }
        }
    }
    return std::nullopt;
}

Reader::Numeral Reader::NumeralAt(std::size_t at) const {
    Numeral numeral;
    numeral.groups.push_back(Text(at));
    numeral.at = at;
    numeral.end = at + 1;
    // Groups of three digits after a first of one to three, all parted alike by a space or a dot:
    // "1 500 000", "45.000". A telephone number keeps its groups apart.
    const bool groupable = !inPhoneNumber_ && NumberOfDigits(Text(at)) && Text(at).size() <= 3;
    std::optional<char> parted;  // all groups alike: by '.', ' ' or ','
    while (groupable) {
        const std::size_t separator = numeral.end;
        const bool dot = IsMark(separator, U'.');
        const bool space = Is(separator, TokenKind::kSpace) && Utf8Characters(Text(separator)).Count() == 1;
        // English notation's commas: "25,000", "1,000,000" (but "1,500" is one and a half).
        const bool comma = IsMark(separator, U',') && Is(separator + 1, TokenKind::kNumber) &&
                           (parted || Text(separator + 1) == "000" ||
                            (IsMark(separator + 2, U',') && Is(separator + 3, TokenKind::kNumber)));
        const char kind = dot ? '.' : space ? ' ' : comma ? ',' : '\0';
        if (kind == '\0' || (parted && *parted != kind)) break;
        if (!Is(separator + 1, TokenKind::kNumber) || Text(separator + 1).size() != 3) break;
        // "192.168.1.1": a dotted address or version is no number of thousands.
        if (dot && IsMark(separator + 2, U'.') && Is(separator + 3, TokenKind::kNumber) && Text(separator + 3).size() != 3) break;
        parted = kind;
        numeral.byDot = dot;
        numeral.groups.push_back(Text(separator + 1));
        numeral.end = separator + 2;
    }
    if (IsMark(numeral.end, U',') && Is(numeral.end + 1, TokenKind::kNumber)) {
        numeral.decimals = Text(numeral.end + 1);
        numeral.end += 2;
    }
    std::string digits;
    for (const std::string_view group : numeral.groups) digits += group;
    numeral.value = NumberOfDigits(digits);
    return numeral;
}

// Groups parted by spaces that another number follows ("22 123 45 67"), and three groups of
// three digits without 000 or a unit after them ("601 234 567"), are a telephone number.
bool Reader::IsPhoneNumber(const Numeral& numeral) const {
    if (numeral.groups.size() < 2 || numeral.byDot) return false;
    if (Is(numeral.end, TokenKind::kSpace) && Is(numeral.end + 1, TokenKind::kNumber)) return true;
    const Unit* unit = nullptr;
    UnitAt(SkipSpace(numeral.end), &unit);
    const bool mobile = numeral.groups.size() == 3 && numeral.groups[0].size() == 3 &&
                        std::none_of(numeral.groups.begin(), numeral.groups.end(),
                                     [](std::string_view group) { return group == "000"; });
    return mobile && numeral.decimals.empty() && !unit;
}

std::string Reader::CardinalOf(const Numeral& numeral, Gender gender) const {
    std::string words;
    if (numeral.value) {
        words = Cardinal(*numeral.value, numeral.decimals.empty() ? gender : Gender::kMasculine);
    } else {
        for (const std::string_view group : numeral.groups) AppendWord(words, NumberOrDigits(group));
    }
    if (!numeral.decimals.empty()) {
        AppendWord(words, SymbolName(U',').value_or(""));
        AppendWord(words, DecimalPlaces(numeral.decimals));
    }
    return words;
}

// "22.12.2026", "2026-12-22": day, month and year, then "roku". A day and a month alone
// ("do 30.09") after a preposition or with the month's leading zero, but not after a name the
// dictionary does not know, whose version they are ("Ubuntu 22.04").
std::size_t Reader::ReadDate(std::size_t at) {
    const auto numberAt = [&](std::size_t index, std::size_t digits) {
        return Is(index, TokenKind::kNumber) && (digits == 0 ? Text(index).size() <= 2 : Text(index).size() == digits);
    };
    int day = -1;
    int month = -1;
    std::optional<unsigned long long> year;
    std::size_t end = at + 5;
    if (numberAt(at, 0) && IsMark(at + 1, U'.') && numberAt(at + 2, 0) && IsMark(at + 3, U'.') && numberAt(at + 4, 4)) {
        day = SmallValue(Text(at));
        month = SmallValue(Text(at + 2));
        year = NumberOfDigits(Text(at + 4));
    } else if (numberAt(at, 4) && IsMark(at + 1, U'-') && numberAt(at + 2, 2) && IsMark(at + 3, U'-') &&
               numberAt(at + 4, 2)) {
        year = NumberOfDigits(Text(at));
        month = SmallValue(Text(at + 2));
        day = SmallValue(Text(at + 4));
    } else if (numberAt(at, 0) && IsMark(at + 1, U'.') && numberAt(at + 2, 2) &&
               !(IsMark(at + 3, U'.') && Is(at + 4, TokenKind::kNumber)) &&
               (Text(at + 2)[0] == '0' || CaseOfPrepositionBefore(at)) && !AfterUnknownName(at)) {
        day = SmallValue(Text(at));
        month = SmallValue(Text(at + 2));
        end = IsMark(at + 3, U'.') && !AtSentenceEnd(at + 4) ? at + 4 : at + 3;
    }
    if (day < 1 || day > 31 || month < 1 || month > 12 || (end == at + 5 && !year)) return at;
    Say(*Ordinal(static_cast<unsigned>(day), DayCaseAt(at), Gender::kMasculine));
    Say(lexicon_.monthGenitives[static_cast<std::size_t>(month)]);
    if (end != at + 5) return end;
    Say(*Ordinal(*year, Case::kGenitive, Gender::kMasculine));
    // A "r." or "roku" written after the date is the "roku" it is read with.
    const std::size_t nounAt = SkipSpace(end);
    if (Is(nounAt, TokenKind::kWord)) {
        const std::string noun = Lowered(Text(nounAt));
        if (noun == "r" && IsMark(nounAt + 1, U'.')) {
            end = nounAt + 2;
            SayYearNoun();
            if (AtSentenceEnd(end)) Pass(end - 1);
            return end;
        }
        if (noun == "roku") end = nounAt + 1;
    }
    SayYearNoun();
    return end;
}

// A date's day is in the case of the preposition before it, but genitive where none decides
// and where the preposition asks for the accusative.
Case Reader::DayCaseAt(std::size_t at) const {
    const Case dayCase = CaseOfPrepositionBefore(at).value_or(Case::kGenitive);
    return dayCase == Case::kAccusative ? Case::kGenitive : dayCase;
}

std::size_t Reader::ReadCompound(unsigned long long number, std::size_t wordAt) {
    if (!Is(wordAt, TokenKind::kWord) || Utf8Characters(Text(wordAt)).Count() < 3 || !IsLowerCaseWord(Text(wordAt))) {
        return wordAt;
    }
    const std::optional<std::string> prefix = CompoundPrefix(number);
    if (!prefix) return wordAt;
    Say(*prefix + std::string(Text(wordAt)));
    return wordAt + 1;
}

// "1/4" jedna czwarta, "2/5" dwie piąte, "5/8" pięć ósmych: a numerator below a denominator of
// at most 20, that no other '/' follows (a date, a path). "1/2" before a word is read as "½" is
// ("1/2 szklanki": pół szklanki). After a preposition the fraction is in its case: "ok. 1/3"
// około jednej trzeciej, "do 2/3" do dwóch trzecich.
std::optional<std::string> Reader::FractionAt(unsigned long long numerator, std::size_t denominatorAt) const {
    const std::optional<unsigned long long> denominator =
        Is(denominatorAt, TokenKind::kNumber) ? NumberOfDigits(Text(denominatorAt)) : std::nullopt;
    if (!denominator || *denominator > 20 || numerator == 0 || numerator >= *denominator ||
        IsMark(denominatorAt + 1, U'/')) {
        return std::nullopt;
    }
    if (numerator == 1 && *denominator == 2 && Is(SkipSpace(denominatorAt + 1), TokenKind::kWord)) {
        if (const std::string_view half = ReadingOf(U'½', SymbolReading::Where::kAnywhere); !half.empty()) {
            return std::string(half);
        }
    }
    // A fraction is a part of what follows it: the genitive where the preposition has it ("z 2/3
    // głosów"), else its case before an amount that is no time (unit_cases.txt: "w 1/3
    // przypadków"), else the accusative ("o 1/4 więcej").
    const std::size_t numeratorAt = denominatorAt - 2;
    const Preposition* preposition = PrepositionBefore(numeratorAt);
    Case grammaticalCase = Case::kNominative;
    if (preposition && !preposition->counted.empty()) {
        const std::optional<std::size_t> before = Before(numeratorAt);
        const auto byKind = before ? lexicon_.unitCases.find(Lowered(Text(*before))) : lexicon_.unitCases.end();
        grammaticalCase = preposition->Counts(Case::kGenitive)    ? Case::kGenitive
                          : byKind != lexicon_.unitCases.end()   ? byKind->second.second
                          : preposition->Counts(Case::kAccusative) ? Case::kAccusative
                                                                   : preposition->counted.front();
    }
    const Gender denominatorGender = numerator == 1 ? Gender::kFeminine : Gender::kPlural;
    if (grammaticalCase != Case::kNominative && grammaticalCase != Case::kAccusative) {
        std::string words = Cardinal(numerator, grammaticalCase, lexicon::TagGender::kFeminine);
        AppendWord(words, *Ordinal(*denominator, grammaticalCase, denominatorGender));
        return words;
    }
    std::string words = grammaticalCase == Case::kAccusative
                            ? Cardinal(numerator, Case::kAccusative, lexicon::TagGender::kFeminine)
                            : Cardinal(numerator, Gender::kFeminine);
    const CountForm form = CountFormOf(numerator);
    const Case denominatorCase = form == CountForm::kMany ? Case::kGenitive : grammaticalCase;
    AppendWord(words, *Ordinal(*denominator, form == CountForm::kOne ? grammaticalCase : denominatorCase, denominatorGender));
    return words;
}

// "wygrali 3:2": trzy do dwóch.
std::size_t Reader::ReadScore(std::size_t at) {
    if (!IsMark(at + 1, U':') || !Is(at + 2, TokenKind::kNumber) || Text(at).size() > 2 || Text(at + 2).size() > 2) {
        return at;
    }
    bool score = false;
    std::optional<std::size_t> before = Before(at);
    for (int words = 0; words < 4 && before && !score; ++words) {
        if (!Is(*before, TokenKind::kWord)) break;
        score = LemmaIn(Lowered(Text(*before)), lexicon_.scoreWords);
        before = Before(*before);
    }
    const std::optional<unsigned long long> ours = NumberOfDigits(Text(at));
    const std::optional<unsigned long long> theirs = NumberOfDigits(Text(at + 2));
    // "1:1" is no time, whose minutes have two digits: a score or a ratio whatever is before it.
    if (!(score || Text(at + 2).size() == 1) || !ours || !theirs) return at;
    Say(Cardinal(*ours));
    Say("do");
    Say(Cardinal(*theirs, Case::kGenitive, lexicon::TagGender::kInanimate));
    return at + 3;
}

std::size_t Reader::ReadHouseNumber(std::size_t at) {
    std::size_t end = at + 1;
    while (IsMark(end, U'/') && Is(end + 1, TokenKind::kNumber)) end += 2;
    const std::size_t flatAt = SkipSpace(end);
    const auto flat = Is(flatAt, TokenKind::kWord) && IsMark(flatAt + 1, U'.')
                          ? lexicon_.flatWords.find(Lowered(Text(flatAt)) + ".")
                          : lexicon_.flatWords.end();
    const std::size_t flatNumberAt = SkipSpace(flatAt + 2);
    const bool hasFlat = flat != lexicon_.flatWords.end() && Is(flatNumberAt, TokenKind::kNumber);
    // A noun after the numbers is what they count: "na ul. Długiej 3/4 mieszkańców".
    const bool counts = !hasFlat && Is(flatAt, TokenKind::kWord) && FormsAt(flatAt).Has(lexicon::Part::kNoun);
    if ((end == at + 1 && !hasFlat) || counts || !AfterStreetName(at)) return at;
    for (std::size_t part = at; part < end; part += 2) {
        if (part != at) Say(ReadingOf(U'/', SymbolReading::Where::kBetweenNumbers));
        Say(NumberOrDigits(Text(part)));
    }
    if (!hasFlat) return end;
    Say(flat->second);
    Say(NumberOrDigits(Text(flatNumberAt)));
    return flatNumberAt + 1;
}

// Past the street's name, capitalised words, roman numerals and abbreviations, to a street's
// word of street_words.txt, as written or by its lemma.
bool Reader::AfterStreetName(std::size_t numberAt) const {
    std::optional<std::size_t> before = Before(numberAt);
    for (int names = 0; names < 5 && before; ++names) {
        const bool dotted = IsMark(*before, U'.') && *before > 0;
        const std::size_t wordAt = dotted ? *before - 1 : *before;
        if (!Is(wordAt, TokenKind::kWord)) return false;
        const std::string word = Lowered(Text(wordAt));
        const bool street = dotted ? lexicon_.streetWords.count(word + ".") != 0 : LemmaIn(word, lexicon_.streetWords);
        if (street) return names > 0;
        if (!dotted && !IsCapital(tokens_[wordAt].first)) return false;
        before = Before(wordAt);
    }
    return false;
}

bool Reader::AfterUnknownName(std::size_t at) const {
    const std::optional<std::size_t> before = Before(at);
    return before && Is(*before, TokenKind::kWord) && IsCapital(tokens_[*before].first) && FormsAt(*before).Empty();
}

bool Reader::IsMonthAt(std::size_t at) const {
    if (!Is(at, TokenKind::kWord)) return false;
    const std::string word = Lowered(Text(at));
    return lexicon_.genitiveMonths.count(word) != 0 || LemmaIn(word, lexicon_.monthNames);
}

void Reader::SayYearNoun() {
    const auto year = lexicon_.abbreviations.find("r.");
    if (year != lexicon_.abbreviations.end()) Say(year->second.Form(Case::kGenitive));
}

// The case of an hour after "godz." or "godzina": that of the preposition before the word. After
// a number the word counts hours, and no hour follows it ("2 godz. 15 min").
std::optional<Case> Reader::CaseOfHourAfter(std::size_t at) const {
    std::optional<std::size_t> before = Before(at);
    if (before && IsMark(*before, U'.') && *before > 0) before = *before - 1;
    if (!before || !Is(*before, TokenKind::kWord)) return std::nullopt;
    const std::string word = Lowered(Text(*before));
    const bool abbreviated = IsMark(*before + 1, U'.') && word == "godz";
    if (!abbreviated && word.compare(0, 6, "godzin") != 0) return std::nullopt;
    const std::optional<std::size_t> count = Before(*before);
    if (count && Is(*count, TokenKind::kNumber)) return std::nullopt;
    return CaseOfPrepositionBefore(*before).value_or(Case::kNominative);
}

// "14:45" (czternasta czterdzieści pięć), "o 9:00" (o dziewiątej); after "godz." also "15.30"
// and "15" alone.
std::size_t Reader::TimeEnd(std::size_t at, bool dotted, bool bare) const {
    const int hour = Is(at, TokenKind::kNumber) ? SmallValue(Text(at)) : -1;
    if (hour < 0 || hour > 24) return at;
    const bool separated = (IsMark(at + 1, U':') || (dotted && IsMark(at + 1, U'.'))) &&
                           Is(at + 2, TokenKind::kNumber) && Text(at + 2).size() == 2 && SmallValue(Text(at + 2)) < 60;
    const bool seconds = separated && IsMark(at + 3, U':') && Is(at + 4, TokenKind::kNumber);
    if (seconds) return at;
    if (separated) return at + 3;
    return bare ? at + 1 : at;
}

void Reader::SayTime(std::size_t at, std::size_t end, Case grammaticalCase) {
    const int hour = SmallValue(Text(at));
    Say(hour == 0 ? Cardinal(0) : *Ordinal(static_cast<unsigned>(hour), grammaticalCase, Gender::kFeminine));
    if (end != at + 3) return;
    const std::string_view minutes = Text(at + 2);
    if (minutes != "00") Say(minutes[0] == '0' ? DigitByDigit(minutes) : Cardinal(*NumberOfDigits(minutes)));
}

std::size_t Reader::ReadTime(std::size_t at, std::optional<Case> hourCase) {
    const Preposition* preposition = PrepositionBefore(at);
    const bool dotted = hourCase || (preposition && preposition->beforeHours);
    const std::size_t end = TimeEnd(at, dotted, hourCase.has_value());
    if (end == at) return at;
    // "10:00-18:00", "godz. 10-18": od dziesiątej do osiemnastej, where no preposition says it.
    const std::size_t secondEnd = IsMark(end, U'-') ? TimeEnd(end + 1, dotted, hourCase.has_value()) : end + 1;
    const bool fromBefore = preposition && preposition->beforeHours && preposition->alone == Case::kGenitive;
    if (secondEnd != end + 1 && (!preposition || !preposition->beforeHours || fromBefore)) {
        if (!fromBefore) Say("od");
        SayTime(at, end, Case::kGenitive);
        Say("do");
        SayTime(end + 1, secondEnd, Case::kGenitive);
        return secondEnd;
    }
    // "na 19:00": na dziewiętnastą, where the preposition gives an ordinal no case of its own.
    std::optional<Case> alone = CaseOfPrepositionBefore(at);
    if (!alone && preposition && preposition->Counts(Case::kAccusative)) alone = Case::kAccusative;
    SayTime(at, end, hourCase.value_or(alone.value_or(Case::kNominative)));
    return end;
}

std::size_t Reader::ReadHourRange(std::size_t at) {
    const std::size_t end = TimeEnd(at, false, true);
    if (end == at) return at;
    std::size_t secondAt = 0;
    const std::size_t until = SkipSpace(end);
    if (IsRangeMark(end)) {
        secondAt = end + 1;
    } else if (Is(until, TokenKind::kWord) && Lowered(Text(until)) == "do") {
        secondAt = SkipSpace(until + 1);
    }
    const std::size_t secondEnd = secondAt != 0 ? TimeEnd(secondAt, false, true) : 0;
    if (secondAt == 0 || secondEnd == secondAt) return at;
    // Hours count nothing: "od 9 do 12 lat", "od 9 do 17 zł" are amounts.
    const std::size_t after = SkipSpace(secondEnd);
    const Unit* unit = nullptr;
    UnitAt(after, &unit);
    if (unit || (Is(after, TokenKind::kWord) && FormsAt(NounAfter(after)).Has(lexicon::Part::kNoun))) return at;
    bool hours = false;
    std::optional<std::size_t> before = Before(at);
    for (int tokens = 0; tokens < 6 && before && !hours; ++tokens, before = Before(*before)) {
        if (IsMark(*before, U'.') && AtSentenceEnd(*before + 1)) break;
        if (Is(*before, TokenKind::kWord)) hours = LemmaIn(Lowered(Text(*before)), lexicon_.hourWords);
    }
    if (!hours) return at;
    const std::optional<std::size_t> word = Before(at);
    if (!(word && Is(*word, TokenKind::kWord) && Lowered(Text(*word)) == "od")) Say("od");
    SayTime(at, end, Case::kGenitive);
    Say("do");
    SayTime(secondAt, secondEnd, Case::kGenitive);
    return secondEnd;
}

std::size_t Reader::ReadCurrencyBefore(std::size_t at, const Unit* unit, std::size_t unitEnd) {
    const std::size_t numberAt = SkipSpace(unitEnd);
    if (!unit || !unit->hundredths || IsLetter(tokens_[at].first) || !Is(numberAt, TokenKind::kNumber) ||
        numbers_ == Numbers::kDigitByDigit) {
        return at;
    }
    return ReadWithUnit(NumeralAt(numberAt), at, *unit, unitEnd);
}

// The numeral, then the unit in the form the number asks for, and a second unit after it
// ("5 mln zł") in its many form. A currency with one or two decimal places reads them as its
// hundredths: "49,99 zł" is czterdzieści dziewięć złotych dziewięćdziesiąt dziewięć groszy,
// "2,5 zł" dwa złote pięćdziesiąt groszy. A whole and a half of any other unit is said so:
// "1,5 l" półtora litra.
std::size_t Reader::ReadWithUnit(const Numeral& numeral, std::size_t unitAt, const Unit& unit, std::size_t unitEnd) {
    const bool before = unitAt < numeral.end;  // "$5"
    const std::size_t end = before ? numeral.end : unitEnd;
    // "do 5 kg": do pięciu kilogramów.
    const Case grammaticalCase = before ? Case::kNominative : UnitCaseAt(std::min(numeral.at, unitAt), &unit);
    const auto sayCounted = [&](unsigned long long count, const Unit& counted) {
        // The accusative shows in one feminine thing alone: "w jedną godzinę", "w dwie godziny".
        const bool oneFeminine = count == 1 && counted.gender == Gender::kFeminine;
        const bool likeNominative =
            grammaticalCase == Case::kNominative || (grammaticalCase == Case::kAccusative && !oneFeminine);
        if (likeNominative) {
            Say(Cardinal(count, counted.gender));
            Say(FormOf(counted, count));
        } else {
            Say(Cardinal(count, grammaticalCase, TagGenderOf(counted.gender)));
            Say(UnitInCase(counted, count, grammaticalCase));
        }
    };
    // A unit of one form for every number ("procent") keeps its decimals.
    const std::optional<std::string> halves =
        unit.fraction != unit.many ? HalvesOf(numeral, unit.gender, grammaticalCase) : std::nullopt;
    if (unit.hundredths && numeral.value && (numeral.decimals.size() == 1 || numeral.decimals.size() == 2)) {
        const unsigned long long hundredths =
            static_cast<unsigned long long>(SmallValue(numeral.decimals)) * (numeral.decimals.size() == 1 ? 10 : 1);
        if (*numeral.value != 0 || hundredths == 0) sayCounted(*numeral.value, unit);
        if (hundredths != 0) sayCounted(hundredths, *unit.hundredths);
    } else if (numeral.value && numeral.decimals.empty()) {
        sayCounted(*numeral.value, unit);
    } else if (halves) {
        Say(*halves);
        Say(unit.fraction);
    } else {
        Say(CardinalOf(numeral, unit.gender));
        Say(!numeral.decimals.empty() ? unit.fraction : unit.many);
    }
    if (before) return end;
    // "5 mln zł": a scale's unit counts the unit after it.
    std::size_t after = unitEnd;
    const Unit* counted = nullptr;
    const std::size_t countedAt = SkipSpace(unitEnd);
    const std::size_t countedEnd = UnitAt(countedAt, &counted);
    if (unit.scale && counted) {
        Say(counted->many);
        after = countedEnd;
    }
    if (IsMark(after - 1, U'.') && AtSentenceEnd(after)) Pass(after - 1);
    return after;
}

}  // namespace reading
