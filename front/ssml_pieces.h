#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "front/ssml.h"
#include "front/text_input.h"
#include "front/text_pieces.h"

// An SSML document as the text mode speaks it: the pieces of its text, each part read as a
// whole text is, and the pauses of its breaks; marks and other tags say nothing. The same
// reader as the speech service's (front/ssml.h).
class SsmlPieces {
public:
    struct Piece {
        std::string text;      // code page 852, as TextPieces gives it; empty for a pause
        int pauseMs = 0;       // a break's silence
        bool endsParagraph = false;
        double rate = 1.0;     // of <prosody> and <emphasis>: the pace and the pitch it is said at
        double pitch = 1.0;
        bool goesOn = false;   // the sentence goes on after it: a mark or a break cut it
    };

    SsmlPieces(const std::string& document, reading::Numbers numbers, const TextPieces::SpokenForm& form);
    ~SsmlPieces();

    // The next piece or pause, or nothing at the end.
    std::optional<Piece> Next();

    // Whether a piece (code page 852) ends a sentence: its last mark is . ? or !.
    static bool EndsSentence(const std::string& piece);

private:
    struct Part;

    std::vector<SsmlPart> parts_;
    std::size_t at_ = 0;
    reading::Numbers numbers_;
    TextPieces::SpokenForm form_;
    std::unique_ptr<Part> reading_;  // the text part being read
    SsmlStyle style_;                // its style
};
