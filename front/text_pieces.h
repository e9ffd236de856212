#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "front/text_encoding.h"
#include "front/spoken_forms.h"
#include "front/text_input.h"
#include "reading/reading.h"
#include "front/sentence_split.h"

// The pieces of a whole text that are spoken one by one as typed lines: its sentences,
// mended as a typed line is (MendTypedText), read aloud (reading::ReadAloud: numbers,
// abbreviations and symbols as Polish words), in code page 852, and cut where longer than a
// line may be. The text is read as the pieces are taken, so only a few sentences are held at
// a time.
class TextPieces {
public:
    // `encoding` is the text's as iconv names it; empty, a text that is not UTF-8 is read in the
    // Polish code page its letters fit (ISO-8859-2, Windows-1250 or 852). Throws
    // UnknownEncodingError.
    explicit TextPieces(TextInput& input, reading::Numbers numbers = reading::Numbers::kAsWords,
                        const std::string& encoding = {});

    // How each sentence is said before it is read aloud: its marks named, or spelled letter by
    // letter (a capital told as `capitals` asks), as the speech service's settings do.
    struct SpokenForm {
        PunctuationChoice punctuation;
        bool spell = false;
        CapitalLetters capitals = CapitalLetters::kNone;
    };
    void SayAs(const SpokenForm& form) { form_ = form; }

    // The next piece (code page 852, at most kMaxLineBytes), or nothing at the end of the text.
    // Never waits for text that is still coming, and reads a stream at most once: then it gives
    // nothing with Waiting() true, and is asked again once the input's WaitFd() is readable.
    // Throws TextReadError or Interrupted.
    std::optional<std::string> Next();
    bool Waiting() const { return waiting_; }
    // Whether the piece Next gave last ends a paragraph (an empty line follows it in the text).
    bool EndsParagraph() const { return endsParagraph_; }
    int WaitFd() const { return input_.WaitFd(); }
    // Whether a sentence taken so far was not well-formed UTF-8 and was read as 852 bytes.
    bool NotUtf8() const { return notUtf8_; }
    // The code page a text that is not UTF-8 was found to be in, once it was; empty otherwise.
    const std::string& FoundEncoding() const { return found_; }

private:
    void ReadMore();
    void FindEncoding(std::string_view bytes);
    std::string Said(const std::string& utf8) const;

    TextInput& input_;
    reading::Numbers numbers_;
    SpokenForm form_;
    std::optional<ToUtf8> decoder_;  // of the encoding named or found
    bool encodingKnown_ = false;     // named, or found from the first bytes that are not UTF-8
    std::string found_;
    std::string utf8Tail_;           // a character the last piece read cut, for the next check
    SentenceSplitter splitter_;
    std::vector<std::string> sentences_;  // split, in text order, from sentenceAt_ on not yet cut
    std::size_t sentenceAt_ = 0;
    std::size_t sentencesTaken_ = 0;
    struct Piece {
        std::string text;
        bool endsParagraph;
    };
    std::deque<Piece> pieces_;
    bool endsParagraph_ = false;
    bool ended_ = false;
    bool waiting_ = false;
    bool notUtf8_ = false;
};
