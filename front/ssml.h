#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

// The markup Speech Dispatcher sends with a message: <speak>, index marks, pauses.

// How a part of text is said, by the elements around it: <say-as interpret-as="characters">
// (spelled) or "digits" (digit by digit), and <prosody rate pitch> and <emphasis> (as factors
// of the voice's pace and pitch, nested ones multiplied).
struct SsmlStyle {
    bool spell = false;
    bool digits = false;
    double rate = 1.0;
    double pitch = 1.0;

    bool operator==(const SsmlStyle& other) const {
        return spell == other.spell && digits == other.digits && rate == other.rate && pitch == other.pitch;
    }
};

// One part of a message in the order it is spoken.
struct SsmlPart {
    enum class Kind { kText, kMark, kBreak };
    Kind kind;
    std::string text;                    // kText: UTF-8, entities decoded; kMark: the mark's name
    std::chrono::milliseconds pause{0};  // kBreak
    SsmlStyle style;                     // kText
};

// The longest pause a <break> gives: a longer one is cut to this.
inline constexpr std::chrono::milliseconds kLongestBreak{10000};

// The parts of a message: text between the tags, <mark name="..."/> as a mark, <break
// time="300ms"/> ("2s", "1.5s") or <break strength="..."/> (none to x-strong) as a pause,
// <sub alias="..."> as its alias, <say-as>, <prosody> and <emphasis> as the style of the text
// inside (SsmlStyle), and every other tag left out with its name and attributes, as are
// comments, processing instructions and declarations; the text inside an element is kept. Entities (&lt; &gt;
// &amp; &quot; &apos; and numeric ones) are decoded in text and in a mark's name; an unknown
// one, or a numeric one that is no character, is a space. A "<" that no ">" closes ends the
// text: nothing of a tag is ever taken for words. Adjacent text is joined.
std::vector<SsmlPart> ParseSsml(std::string_view markup);

// The index marks of markup that comes in pieces and is not otherwise read (what a cut left
// out), so that they can still be reported: only the names are kept, and of a tag not yet
// closed at most kLongestTag bytes.
class MarkScanner {
public:
    static constexpr std::size_t kLongestTag = 4096;

    void Feed(std::string_view markup);
    // The names found so far, in order; they are forgotten.
    std::vector<std::string> Take();

private:
    std::string open_;  // from a "<" that no ">" has closed yet
    std::vector<std::string> names_;
};
