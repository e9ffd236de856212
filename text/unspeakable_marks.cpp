#include "text/polish_letters.h"
#include "text/sentence.h"

namespace {

constexpr std::string_view kPauses{":;()"};
constexpr std::string_view kPausingMarks{".,?!"};

bool IsSpaceOrEdge(const CString& text, int index) {
    return index < 0 || index >= text.GetLength() || text[index] == ' ';
}

// Whether the next byte after `index` that is not a space is a spoken mark, which pauses there
// itself.
bool SpokenMarkFollows(const CString& text, int index) {
    int next = index + 1;
    while (next < text.GetLength() && text[next] == ' ') ++next;
    return next < text.GetLength() && kPausingMarks.find(static_cast<char>(text[next])) != std::string_view::npos;
}

}  // namespace

// The voice has sounds for the letters and a pause for . , ? and !; any other byte would reach
// the phoneme file as a symbol the engine refuses. A colon, a semicolon, a bracket and a dash
// that stands alone between spaces are pauses as a comma is; every other byte (quotes,
// apostrophes, the hyphen inside a word, + / * ...) parts words as a space does. A dash is
// judged by its neighbours as they were before any of them was replaced. A pause right before
// a spoken mark is a space instead: "(mleko)." ends in its full stop, whose contour would
// otherwise fall on the empty phrase between the two.
void CSentence::ReplaceUnspeakableMarks() {
    CString spoken;
    for (int i = 0; i < m_text.GetLength(); ++i) {
        const char byte = static_cast<char>(m_text[i]);
        const bool lonelyDash = byte == '-' && IsSpaceOrEdge(m_text, i - 1) && IsSpaceOrEdge(m_text, i + 1);
        if (polish::IsLetter(byte) || polish::IsWordEdge(byte)) {
            spoken += byte;
        } else if ((lonelyDash || kPauses.find(byte) != std::string_view::npos) && !SpokenMarkFollows(m_text, i)) {
            spoken += ',';
        } else {
            spoken += ' ';
        }
    }
    m_text = spoken;
}
