#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

// Splits a running text into the sentences that are spoken one by one, as its bytes arrive.
// A sentence ends after a run of ".", "?", "!" or the ellipsis "…" that white space or the end
// of the text follows, and at an empty line (nothing but blanks); a line break inside a
// paragraph is a space. A lone full stop after an abbreviation, an ordinal or an initial asks
// reading::FullStopAfter (reading/reading.h): after "np." or "J." the sentence goes on, after
// "itd.", "r." or "3." it ends only when a capital letter or the end of the text follows. The
// text may be UTF-8 or code page 852.
//
// A sentence comes out with its final marks, without the white space around it, and with
// its other white space as it was. A run without any end that grows past kMaxSentenceBytes is
// ended at its last white space (or, without one, at a character boundary), so that memory
// stays bounded whatever the text.
class SentenceSplitter {
public:
    static constexpr std::size_t kMaxSentenceBytes = 65536;

    // Takes the next bytes of the text; the sentences they complete are appended to `done`.
    void Feed(std::string_view bytes, std::vector<std::string>& done);
    // The text has ended: its last sentence, if it has one, is appended to `done`.
    void Finish(std::vector<std::string>& done);
    // Whether the `count`th sentence given out (1 the first) is the last of its paragraph: an
    // empty line followed it. Asked in order; earlier ones are forgotten.
    bool EndsParagraph(std::size_t count);

private:
    void Take(char c, std::vector<std::string>& done);
    void AfterMarks(std::vector<std::string>& done);
    void Decide(std::vector<std::string>& done);
    void End(std::vector<std::string>& done);
    void EndOverlong(std::vector<std::string>& done);

    std::string pending_;
    std::size_t given_ = 0;                  // sentences given out so far
    std::deque<std::size_t> paragraphEnds_;  // the counts of the sentences that end paragraphs
    bool lineHasText_ = false;   // the current line holds more than blanks
    bool afterMark_ = false;     // the last byte taken ended a run of final marks
    std::size_t wordStart_ = 0;  // where the word after the last white space begins in pending_
    std::size_t marksStart_ = 0;  // where the last run of final marks begins
    // A full stop that ends the sentence only before a capital: the sentence would end at
    // cut_, and the next character after the white space begins at nextStart_ once it comes.
    bool undecided_ = false;
    std::size_t cut_ = 0;
    std::size_t nextStart_ = 0;
};

// Cuts a sentence (already in its final encoding) into pieces of at most `limit` bytes: each
// piece ends at the last space that leaves it within the limit, or at the limit itself when
// there is none, and the rest goes on as the next piece. No bytes but those cut spaces are
// lost. Spaces around the pieces are dropped; a sentence of spaces gives no piece.
std::vector<std::string> CutAtSpaces(std::string_view sentence, std::size_t limit);
