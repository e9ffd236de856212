#pragma once

#include <string>
#include <string_view>

#include "lexicon/dictionary.h"

// The reading stage of the text mode: a sentence as a Polish reader says it. Numbers, dates,
// times, units, roman numerals, abbreviations, acronyms, lone letters, symbols, addresses and the
// words of reading/exceptions.txt become Polish words, so that the letter rules then work on them
// as on typed words. One pass over the sentence's tokens, each rule looking at a token and its
// one or two neighbours; the language data is in the tables of reading/.
namespace reading {

// How numbers are read: as Polish number words, or each digit as its word, as the dialogue
// reads them (mowa --digits).
enum class Numbers { kAsWords, kDigitByDigit };

// One sentence of mended text (MendTypedText, platform/codepage.h) read aloud: UTF-8 words,
// with the marks of the sentence left for the letter rules (those of abbreviations and ordinals
// are gone, but for the sentence's own full stop). Words that need no reading stay as written.
// The forms of numbers follow the grammar of the words around them as `dictionary` tells it;
// without one (an empty dictionary) each number is read in the form its own rules give.
std::string ReadAloud(std::string_view sentence, Numbers numbers = Numbers::kAsWords,
                      const lexicon::Dictionary& dictionary = lexicon::PoliMorf());

// What a full stop after `word` does to the sentence, for splitting a text into sentences.
// `word` is the text since the last white space before the full stop, UTF-8 or code page 852.
enum class FullStop {
    kEnds,               // after an ordinary word
    kEndsBeforeCapital,  // only when a capital letter or the text's end follows: "itd.", "r.", "3."
    kGoesOn,             // never: "np.", "dr", an initial "J."
};
FullStop FullStopAfter(std::string_view word);

}  // namespace reading
