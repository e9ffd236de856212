#include "phones/phone_set.h"

#include <array>
#include <cstddef>
#include <iterator>
#include <string_view>

namespace {

constexpr DurationClass kVowel = DurationClass::kVowel;
constexpr DurationClass kFricative = DurationClass::kFricative;
constexpr DurationClass kStop = DurationClass::kStop;
constexpr DurationClass kNasal = DurationClass::kNasal;
constexpr DurationClass kUnchanged = DurationClass::kUnchanged;
constexpr NasalSplit kNoSplit{nullptr, nullptr};
constexpr Voicing kNoVoicing{Voice::kNone, nullptr};
constexpr Voicing Voiced(const char* partner) { return {Voice::kVoiced, partner}; }
constexpr Voicing Voiceless(const char* partner) { return {Voice::kVoiceless, partner}; }

// The tables below hold every symbol the system gives a phone. Any other symbol (one that a
// test or an archive gives a phone) goes by its first byte, as if that byte were the whole
// symbol: "ix" and "u~" are vowels, "_x" is written like the silence, ",x" ends a phrase. A
// first byte without a row of its own ("A", "q", the byte of a nasal letter left as it was,
// an empty symbol) gives none of the facts. No one-byte row splits, so only a whole combined
// nasal is ever split.

// The phones of the pl1 voice, in its own notation: each is a symbol the engine speaks.
// Affricates go with the stops; "N" (the n before k and g) and the approximants keep the
// duration they were made with. The obstruents are voiced or voiceless, each with its partner
// of the other voice. Columns: symbol, vowel, duration class, voicing.
constexpr PhoneFacts kVoicePhones[] = {
    {"a",   true,  kVowel},
    {"e",   true,  kVowel},
    {"i",   true,  kVowel},
    {"o",   true,  kVowel},
    {"u",   true,  kVowel},
    {"I",   true,  kVowel},
    {"e~",  true,  kVowel},
    {"o~",  true,  kVowel},
    {"p",   false, kStop,      Voiceless("b")},
    {"b",   false, kStop,      Voiced("p")},
    {"t",   false, kStop,      Voiceless("d")},
    {"d",   false, kStop,      Voiced("t")},
    {"k",   false, kStop,      Voiceless("g")},
    {"g",   false, kStop,      Voiced("k")},
    {"ts",  false, kStop,      Voiceless("dz")},
    {"dz",  false, kStop,      Voiced("ts")},
    {"ts'", false, kStop,      Voiceless("dz'")},
    {"dz'", false, kStop,      Voiced("ts'")},
    {"tS",  false, kStop,      Voiceless("dZ")},
    {"dZ",  false, kStop,      Voiced("tS")},
    {"f",   false, kFricative, Voiceless("v")},
    {"v",   false, kFricative, Voiced("f")},
    {"s",   false, kFricative, Voiceless("z")},
    {"z",   false, kFricative, Voiced("s")},
    {"S",   false, kFricative, Voiceless("Z")},
    {"Z",   false, kFricative, Voiced("S")},
    {"s'",  false, kFricative, Voiceless("z'")},
    {"z'",  false, kFricative, Voiced("s'")},
    {"x",   false, kFricative, Voiceless(nullptr)},
    {"m",   false, kNasal},
    {"n",   false, kNasal},
    {"n'",  false, kNasal},
    {"N",   false, kUnchanged},
    {"w",   false, kUnchanged},
    {"l",   false, kUnchanged},
    {"r",   false, kUnchanged},
    {"j",   false, kUnchanged},
    // The voice's silence, also the symbol of the pause after a sentence-final mark.
    {"_",   false, kUnchanged, kNoVoicing, kNoSplit, Mark::kNone, Pause::kSilence},
};

// Transcription joins a nasal vowel before a stop or an affricate with its nasal consonant;
// nasal splitting takes each apart into the two phones of the voice.
// Columns: symbol, vowel, duration class, voicing, the two phones it splits into.
constexpr PhoneFacts kCombinedNasals[] = {
    {"em",  true,  kVowel, kNoVoicing, {"e", "m"}},
    {"en",  true,  kVowel, kNoVoicing, {"e", "n"}},
    {"en'", true,  kVowel, kNoVoicing, {"e", "n'"}},
    {"eN",  true,  kVowel, kNoVoicing, {"e", "N"}},
    {"om",  true,  kVowel, kNoVoicing, {"o", "m"}},
    {"on",  true,  kVowel, kNoVoicing, {"o", "n"}},
    {"on'", true,  kVowel, kNoVoicing, {"o", "n'"}},
    {"oN",  true,  kVowel, kNoVoicing, {"o", "N"}},
};

// Marks of the text that stand among the phones until grouping takes them out. The space is
// also the symbol of the pause after a comma.
// Columns: symbol, vowel, duration class, voicing, split, mark, pause.
constexpr PhoneFacts kMarks[] = {
    {" ",   false, kUnchanged, kNoVoicing, kNoSplit, Mark::kWordGap, Pause::kComma},
    {",",   false, kUnchanged, kNoVoicing, kNoSplit, Mark::kPhraseEnd},
    {".",   false, kUnchanged, kNoVoicing, kNoSplit, Mark::kSentenceEnd},
    {"!",   false, kUnchanged, kNoVoicing, kNoSplit, Mark::kSentenceEnd},
    {"?",   false, kUnchanged, kNoVoicing, kNoSplit, Mark::kSentenceEnd},
};

constexpr PhoneFacts kNoFacts{"", false, kUnchanged};

// The IPA of each of the voice's phones, as `mowa --ipa` writes them. Columns: symbol, IPA.
struct IpaRow {
    const char* symbol;
    const char* ipa;
};
constexpr IpaRow kIpa[] = {
    {"a", "a"},       {"e", "ɛ"},       {"i", "i"},       {"o", "ɔ"},       {"u", "u"},       {"I", "ɨ"},
    {"e~", "ɛ̃"},      {"o~", "ɔ̃"},      {"p", "p"},       {"b", "b"},       {"t", "t"},       {"d", "d"},
    {"k", "k"},       {"g", "ɡ"},       {"ts", "t͡s"},     {"dz", "d͡z"},     {"ts'", "t͡ɕ"},    {"dz'", "d͡ʑ"},
    {"tS", "t͡ʂ"},     {"dZ", "d͡ʐ"},     {"f", "f"},       {"v", "v"},       {"s", "s"},       {"z", "z"},
    {"S", "ʂ"},       {"Z", "ʐ"},       {"s'", "ɕ"},      {"z'", "ʑ"},      {"x", "x"},       {"m", "m"},
    {"n", "n"},       {"n'", "ɲ"},      {"N", "ŋ"},       {"w", "w"},       {"l", "l"},       {"r", "r"},
    {"j", "j"},
};

// The one-byte rows by their byte, so that the common lookups take one step.
using OneByteIndex = std::array<const PhoneFacts*, 256>;

template <std::size_t N>
constexpr void AddOneByteRows(OneByteIndex& index, const PhoneFacts (&rows)[N]) {
    for (const PhoneFacts& row : rows) {
        if (row.symbol[0] != '\0' && row.symbol[1] == '\0') index[static_cast<unsigned char>(row.symbol[0])] = &row;
    }
}

constexpr OneByteIndex MakeOneByteIndex() {
    OneByteIndex index{};
    AddOneByteRows(index, kVoicePhones);
    AddOneByteRows(index, kCombinedNasals);
    AddOneByteRows(index, kMarks);
    return index;
}

constexpr OneByteIndex kOneByteRows = MakeOneByteIndex();

template <std::size_t N>
const PhoneFacts* FindIn(const PhoneFacts (&rows)[N], std::string_view symbol) {
    for (const PhoneFacts& row : rows) {
        if (symbol == row.symbol) return &row;
    }
    return nullptr;
}

const PhoneFacts* FindLonger(std::string_view symbol) {
    if (const PhoneFacts* row = FindIn(kVoicePhones, symbol)) return row;
    if (const PhoneFacts* row = FindIn(kCombinedNasals, symbol)) return row;
    return FindIn(kMarks, symbol);
}

}  // namespace

const PhoneFacts& FactsOf(const CString& symbol) {
    const std::string& bytes = symbol.Bytes();
    if (bytes.empty()) return kNoFacts;
    if (bytes.size() > 1) {
        if (const PhoneFacts* row = FindLonger(bytes)) return *row;
    }
    const PhoneFacts* firstByteRow = kOneByteRows[static_cast<unsigned char>(bytes[0])];
    return firstByteRow != nullptr ? *firstByteRow : kNoFacts;
}

PhoneRows VoicePhones() { return {std::begin(kVoicePhones), std::end(kVoicePhones)}; }

const char* IpaOf(const CString& symbol) {
    for (const IpaRow& row : kIpa) {
        if (symbol.Bytes() == row.symbol) return row.ipa;
    }
    return nullptr;
}
