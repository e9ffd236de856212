#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "front/spoken_forms.h"

// The speech settings the server sends with SET, one "name=value" line each.


struct SpeechSettings {
    // -100 to 100, as the server sends them; volume 100 is the voice as it is.
    int rate = 0;
    int pitch = 0;
    int volume = 100;
    Punctuation punctuation = Punctuation::kNone;
    // The marks that "some" and "most" speak, when the server names them (UTF-8).
    std::optional<std::string> punctuationSome;
    std::optional<std::string> punctuationMost;
    bool spelling = false;
    CapitalLetters capitals = CapitalLetters::kNone;
    // As asked: there is one voice, and every language is read as Polish.
    std::string voiceType;
    std::string synthesisVoice;
    std::string language;

    // As the engine's ratios: rate 0 is the voice's pace, 100 three times as fast and -100 half
    // as fast, as screen-reader users listen far faster than normal speech; pitch from -100 to
    // 100 is 50 % to 150 % of the voice as it is, volume from -100 to 100 is 0 % to 100 %.
    double TimeRatio() const;
    double FrequencyRatio() const;
    double VolumeRatio() const;
    // The punctuation level and the server's lists of marks, as the spoken forms take them.
    PunctuationChoice MarksNamed() const { return {punctuation, punctuationSome, punctuationMost}; }
};

// Takes one line of SET into `settings`. False, with `settings` as it was, for a line that is
// not "name=value", a name it does not know or a value it cannot take; "NULL" puts the
// setting back to its default.
bool ApplySetting(std::string_view line, SpeechSettings& settings);
