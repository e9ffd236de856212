#pragma once

#include <optional>
#include <string>

#include "front/text_pieces.h"
#include "mbrplay/phoneme_stream.h"
#include "reading/reading.h"
#include "text/sentence.h"

// What the command line asks of a run that speaks a whole text.
struct TextModeOptions {
    bool fromFile = false;
    std::string text;  // the words to speak, or the file to read them from ("-": standard input)
    mbrplay::StreamSettings speech;
    std::string phonemeFile;  // also write the phonemes here when set
    bool list = false;        // print each sentence's listing on standard output
    bool quiet = false;       // no progress on standard error
    reading::Numbers numbers = reading::Numbers::kAsWords;  // --digits: each digit its word
    ProsodyModel prosody = ProsodyModel::kNatural;            // --plain-prosody: the dialogue's
    bool force = false;  // --force: speak a file even when it is not text
    std::string encoding;  // --encoding: the text's, as iconv names it
    bool ssml = false;  // -m, --ssml: the text is an SSML document
    // --punct, --spell, --capitals: how each sentence is said, as the speech service's settings.
    TextPieces::SpokenForm form;
    // -x, --ipa: print the pronunciation of each sentence on standard output, without speaking.
    std::optional<CSentence::Notation> transcription;
};

// Speaks the text sentence by sentence; returns the process's exit status.
int RunTextMode(const TextModeOptions& options);
