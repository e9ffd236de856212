#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "front/spoken_forms.h"
#include "front/ssml.h"
#include "mbrplay/warm_engine.h"
#include "sd_mowa/settings.h"
#include "text/sentence.h"

// One message as the module speaks it: what is said, step by step, and how far its audio has
// come, from the engine to the playing.

// A step of a message: text to read, an index mark, or a pause.
struct Step {
    enum class Kind { kText, kMark, kBreak };
    Kind kind;
    SpokenText text;                     // kText
    std::string mark;                    // kMark
    std::chrono::milliseconds pause{0};  // kBreak
    SsmlStyle style;                     // kText: digits, pace and pitch of the markup around it
};

enum class MessageKind { kSpeak, kChar, kKey, kSoundIcon };

// The steps of a message as the server sent it (SPEAK's SSML, or CHAR's, KEY's or SOUND_ICON's
// one line), read as the settings ask: spelled, with its punctuation named, a capital letter
// said with "duże" or higher. A sound icon is not spoken: this voice has none.
std::vector<Step> StepsOf(MessageKind kind, const std::string& data, const SpeechSettings& settings);

// A message's audio from its steps to the playing. Text goes to the engine a piece at a time
// (a sentence, through the text mode's front end); breaks are silence; a mark stands at the
// sample where the audio before it ends. The owner hands the engine's samples in, takes them
// out for the audio output as it has room, and tells how far the playing has come.
class Message {
public:
    Message(std::vector<Step> steps, mbrplay::SegmentProsody prosody, std::uint32_t sampleRate);
    ~Message();
    Message(const Message&) = delete;
    Message& operator=(const Message&) = delete;

    // The next piece of phoneme text for the engine, with how it is said, once the marks and
    // breaks before it have taken their places; nothing when no piece is left, or the message
    // is to pause before it. Asked for when the engine is free and little audio is waiting.
    std::optional<std::pair<std::string, mbrplay::SegmentProsody>> NextPiece();
    // The samples of the piece the engine speaks.
    void AddAudio(const std::vector<std::int16_t>& samples);
    // The samples made but not yet played out, up to where the message ends or pauses.
    std::size_t Waiting() const;
    // Those of them before the next mark not yet reached, so that through the server the mark
    // goes out right after the audio before it.
    std::size_t WaitingBeforeMark() const;
    const std::int16_t* WaitingSamples() const { return audio_.data() + taken_; }
    void TakeOut(std::size_t count);
    std::uint64_t Given() const { return given_; }

    // The marks whose audio has all played by `played`, in order; each once.
    std::vector<std::string> MarksReached(std::uint64_t played);
    // Stops at the next mark not yet given out: when there is one, that is where the message
    // ends; otherwise it goes on to its end.
    void PauseAtNextMark();
    // Whether the message has given out its last sample (to its end, or where it pauses), and
    // whether that is a pause.
    bool AllGiven(bool engineBusy) const;
    bool Pausing() const { return pauseAt_.has_value(); }
    bool PauseAsked() const { return pauseAsked_; }

private:
    class Reader;

    std::deque<Step> steps_;
    std::unique_ptr<Reader> reader_;  // of the text step being read
    mbrplay::SegmentProsody prosody_;
    ProsodyChoice sentenceProsody_;
    bool raised_ = false;  // the text step being read is said higher
    SsmlStyle style_;      // and its style
    std::uint32_t sampleRate_;
    std::vector<std::int16_t> audio_;  // from taken_ on, not yet given out
    std::size_t taken_ = 0;
    std::uint64_t made_ = 0;   // samples made so far
    std::uint64_t given_ = 0;  // of them, given out to be played
    std::deque<std::pair<std::uint64_t, std::string>> marks_;  // not yet reached
    bool pauseAsked_ = false;
    std::optional<std::uint64_t> pauseAt_;
};
