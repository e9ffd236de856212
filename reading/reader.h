#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "lexicon/dictionary.h"
#include "lexicon/forms.h"
#include "reading/lexicon.h"
#include "reading/reading.h"
#include "reading/tokens.h"

namespace reading {

// The cases a number is tried in where no preposition before it narrows them, in turn.
inline constexpr Case kAnyCase[] = {Case::kNominative, Case::kAccusative, Case::kGenitive,
                                    Case::kInstrumental, Case::kLocative, Case::kDative};

// What a number that agrees takes from its noun: the case, and the noun's number and gender.
struct Agreement {
    Case grammaticalCase;
    lexicon::Number number;
    lexicon::TagGender gender;
};

// The forms of an adjective that agrees.
Gender AgreeingGender(const Agreement& agreement);
Case AgreeingCase(const Agreement& agreement);

// One pass of ReadAloud over a sentence's tokens. Each Read... rule looks at the token `at` and
// its neighbours; when it applies, it says its words and returns the index of the first token
// it did not read, otherwise it returns `at` and says nothing.
class Reader {
public:
    Reader(std::string_view sentence, Numbers numbers, const lexicon::Dictionary& dictionary);
    std::string Read();

private:
    // reader.cpp: the pass, what is said, and the neighbours.
    std::size_t ReadSymbol(std::size_t at);
    bool Fits(const SymbolReading& reading, std::size_t at) const;
    // Whether the lemma of some entry of `word` (in lower case) is one of `lemmas`.
    bool LemmaIn(std::string_view word, const std::unordered_set<std::string_view>& lemmas) const;
    // The reading of symbol_readings.txt for `symbol` where it stands so ("/" between numbers).
    std::string_view ReadingOf(char32_t symbol, SymbolReading::Where where) const;
    void Say(std::string_view words);
    void Spell(std::string_view letters);
    void Pass(std::size_t at);  // the token as it is written
    std::string_view Text(std::size_t at) const;
    std::string_view TextOf(std::size_t from, std::size_t to) const;  // tokens [from, to)
    bool Is(std::size_t at, TokenKind kind) const;
    bool IsMark(std::size_t at, char32_t mark) const;
    std::size_t SkipSpace(std::size_t at) const;  // `at`, or the token after it when it is a space
    std::optional<std::size_t> Before(std::size_t at) const;  // the token before, past one space
    // A dash between two numbers, outside a telephone number and a chain of them: "5-10".
    bool IsRangeMark(std::size_t at) const;
    const Preposition* PrepositionBefore(std::size_t at) const;  // the word before, or "ok." before
    std::optional<Case> CaseOfPrepositionBefore(std::size_t at) const;  // its case alone
    bool AtSentenceEnd(std::size_t at) const;  // nothing but spaces and closing marks from `at` on
    // The first word of the sentence, or of a quotation, a bracket or speech after a dash.
    bool BeginsASentence(std::size_t at) const;
    // The token after the longest entry of `entries` that the text at `at` begins with and that
    // ends at a token's end, or `at`; `key` makes an entry's key of the text (the text itself
    // when it is left out), and `longest` is the longest key in bytes.
    template <typename Map, typename Key>
    std::size_t LongestEntry(std::size_t at, const Map& entries, std::size_t longest, Key key,
                             const typename Map::mapped_type** found) const {
        std::size_t after = at;
        const std::size_t begin = tokens_[at].begin;
        for (std::size_t end = at; end < tokens_.size() && tokens_[end].end - begin <= longest; ++end) {
            const auto entry = entries.find(key(TextOf(at, end + 1)));
            if (entry != entries.end()) {
                *found = &entry->second;
                after = end + 1;
            }
        }
        return after;
    }
    template <typename Map>
    std::size_t LongestEntry(std::size_t at, const Map& entries, std::size_t longest,
                             const typename Map::mapped_type** found) const {
        return LongestEntry(at, entries, longest, [](std::string_view text) { return text; }, found);
    }
    std::size_t UnitAt(std::size_t at, const Unit** unit) const;

    // words.cpp
    std::size_t ReadWord(std::size_t at);
    std::size_t ReadAbbreviation(std::size_t at);
    // The reading of the abbreviation at tokens [at, after) in the form its neighbours ask for.
    std::string AbbreviationAgreeing(const Abbreviation& abbreviation, std::size_t at, std::size_t after) const;
    std::size_t ReadException(std::size_t at);
    std::size_t ReadRoman(std::size_t at);
    std::size_t ReadAcronym(std::size_t at);
    std::size_t ReadLoneLetter(std::size_t at);
    std::size_t ReadLoneUnit(std::size_t at);
    // The ordinal noun at `at` ("r.", "wieku"): the ordinal before it is said in its case, then
    // the noun; the token after it, or `at` when there is none.
    std::size_t ReadOrdinalBefore(std::size_t at, unsigned long long number, std::size_t numeralAt);
    Gender GenderOfWord(std::size_t at) const;

    // numbers.cpp
    struct Numeral;
    std::size_t ReadNumber(std::size_t at);
    Numeral NumeralAt(std::size_t at) const;
    bool IsPhoneNumber(const Numeral& numeral) const;
    std::string CardinalOf(const Numeral& numeral, Gender gender) const;
    std::size_t ReadDate(std::size_t at);
    // "ul. Długa 12/14 m. 5": a house's numbers parted by '/', and a flat's after its word
    // (street_words.txt); the token after them, or `at` where they are no such numbers.
    std::size_t ReadHouseNumber(std::size_t at);
    bool AfterStreetName(std::size_t numberAt) const;
    // After a capitalised word that the dictionary does not know: a product's name.
    bool AfterUnknownName(std::size_t at) const;
    Case DayCaseAt(std::size_t at) const;  // of the day of a date at `at`
    std::size_t ReadTime(std::size_t at, std::optional<Case> hourCase);
    // The token after a time at `at` (an hour, with minutes after ':' or a `dotted` '.'; the hour
    // alone where `bare`), or `at` where none is.
    std::size_t TimeEnd(std::size_t at, bool dotted, bool bare) const;
    void SayTime(std::size_t at, std::size_t end, Case grammaticalCase);
    std::optional<Case> CaseOfHourAfter(std::size_t at) const;
    std::size_t ReadWithUnit(const Numeral& numeral, std::size_t unitAt, const Unit& unit, std::size_t unitEnd);
    // "$5", "€ 10": `unit` is UnitAt(at), or nothing, and the token after it is `unitEnd`.
    std::size_t ReadCurrencyBefore(std::size_t at, const Unit* unit, std::size_t unitEnd);
    void SayYearNoun();
    bool IsMonthAt(std::size_t at) const;  // any form of a month's name
    std::size_t ReadScore(std::size_t at);
    // "czynne od 9 do 17": a range of bare hours after a word of hour_words.txt.
    std::size_t ReadHourRange(std::size_t at);
    // The number and the lower-case word at `wordAt` after its hyphen, as one word; the token
    // after the word, or `wordAt` where they are none.
    std::size_t ReadCompound(unsigned long long number, std::size_t wordAt);
    std::optional<std::string> FractionAt(unsigned long long numerator, std::size_t denominatorAt) const;
    // A whole number and a half ("2,5") in the case and gender of what it counts, which is in the
    // genitive singular after it; nothing for any other number.
    std::optional<std::string> HalvesOf(const Numeral& numeral, Gender gender, Case grammaticalCase) const;
    // The same before a noun written in the genitive singular ("2,5 roku"), in the case the words
    // before it give.
    std::optional<std::string> HalvesBeforeNoun(const Numeral& numeral, std::size_t nounAt) const;

    // counting.cpp
    lexicon::Forms FormsAt(std::size_t at) const;  // of the word at `at`, or lowered
    lexicon::Forms LookUpForms(std::size_t at) const;
    std::size_t NounAfter(std::size_t at) const;   // `at`, or past the adjectives there
    std::vector<Case> CasesAt(std::size_t at) const;  // of a word at `at`, by the preposition before it
    std::optional<Agreement> CountedAgreement(unsigned long long number, std::size_t numeralAt, std::size_t nounAt) const;
    // The case, number and gender of the noun at `nounAt` among `cases`, for an ordinal; a
    // name's (`named`) own gender comes first. An `adjectival` name may be an adjective's form
    // ("ul. Długiej").
    std::optional<Agreement> AdjectiveAgreement(std::size_t nounAt, const std::vector<Case>& cases, bool named,
                                                bool adjectival = false) const;
    std::optional<std::string> OrdinalAgreeing(unsigned long long number, const Agreement& agreement) const;
    std::size_t CountedNounAt(std::size_t numeralEnd, std::size_t* secondAt) const;
    // The gender of what a number "z" counts, for a number that counts a part of it; nothing
    // where no such number is near.
    std::optional<Agreement> PartAgreement(std::size_t numeralAt, std::size_t numeralEnd) const;
    // The whole number in the case and gender of what it counts; nothing where nothing says.
    std::optional<std::string> CountingCardinal(unsigned long long number, std::size_t numeralAt, std::size_t numeralEnd) const;

    // A unit's name in a case the number before it is in, after `count`.
    std::string UnitInCase(const Unit& unit, unsigned long long count, Case grammaticalCase) const;
    // The case a preposition, or a word that governs the genitive, gives a number and its unit
    // (or the noun it counts, when `unit` is null).
    Case UnitCaseAt(std::size_t numeralAt, const Unit* unit) const;
    // After a noun of genitive_nouns.txt, a verbal noun or a verb of genitive_verbs.txt.
    bool AfterGenitiveGovernor(std::size_t at) const;

    // addresses.cpp
    void FindAddress(std::size_t chunkAt);
    void ReadAddress(std::string_view address);

    const Lexicon& lexicon_;
    const lexicon::Dictionary& dictionary_;
    // FormsAt of the last few tokens asked about: the rules ask of a word and its neighbours
    // more than once.
    struct KnownForms {
        std::size_t at = SIZE_MAX;
        lexicon::Forms forms;
    };
    mutable std::array<KnownForms, 4> knownForms_;
    mutable std::size_t nextKnown_ = 0;
    std::string_view text_;
    std::vector<Token> tokens_;
    Numbers numbers_;
    std::string spoken_;
    bool spaceDue_ = false;      // a word was said: what is passed next needs a space before it
    bool inPhoneNumber_ = false;  // numbers are read in the groups they are written in
    std::size_t chunkEnd_ = 0;    // tokens before it were looked at for an address
    std::size_t addressAt_ = 0;   // the address found in the chunk: tokens [addressAt_, addressEnd_)
    std::size_t addressEnd_ = 0;
};

}  // namespace reading
