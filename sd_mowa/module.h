#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "front/ssml.h"
#include "mbrplay/voice_search.h"
#include "mbrplay/warm_engine.h"
#include "platform/ending_signals.h"
#include "sd_mowa/audio_out.h"
#include "sd_mowa/message.h"
#include "sd_mowa/module_config.h"
#include "sd_mowa/protocol.h"
#include "sd_mowa/settings.h"

// The output module: Speech Dispatcher's commands on standard input, replies and events on
// standard output, its log on standard error; one engine kept running for every message.
class Module {
public:
    Module(const ModuleConfig& config, const EndingSignals& signals);
    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    // Serves the server until QUIT or the end of standard input, and returns the exit status.
    // Throws Interrupted when a signal ends the module: the engine is ended by then.
    int Run();

private:
    // A command whose data lines follow it, up to a line of one dot.
    struct Block {
        std::string command;
        std::vector<std::string> lines;
        std::size_t held = 0;  // the lines' bytes, each with its line end
        bool cut = false;      // some of it was dropped, as too long
        MarkScanner cutMarks;  // the marks of what was dropped
    };

    bool TakeLine(const std::string& line);
    bool TakeCommand(const std::string& line);
    // Answers a command whose data lines follow, and takes them from now on.
    void Receive(const std::string& command, const char* reply);
    void TakeBlock(Block& block);
    void Init();
    // Finds the voice and the engine and starts the engine; the reason when it cannot.
    std::optional<std::string> StartVoice();
    // How the audio goes: through the server, or on an ALSA device.
    struct AudioChoice {
        bool server = false;
        std::string device;
    };
    // How the audio can go as the server asks; nothing when it cannot.
    std::optional<AudioChoice> ChooseAudio(const std::vector<std::string>& lines) const;
    void ApplyAudio(const AudioChoice& choice);
    // Speaks a message; `lateMarks` (those of a cut) are reported at its end.
    void Speak(MessageKind kind, const std::string& data, std::vector<std::string> lateMarks);
    // What a cut dropped of a line of the block being received.
    void Dropped(std::string_view bytes);
    void Stop();
    void Pause();

    void Advance();
    bool Rushing() const;
    void Produce();
    void GiveOut(Clock::time_point now);
    void Report(Clock::time_point now);
    // Silences what has not played, sends `event` and forgets the message.
    void EndMessage(const char* event);
    void Begin();
    bool EnsureEngine();
    // Gives the engine a piece; an engine found dead before it gave any of the message's audio
    // (one that died between messages) is started again once, so that no message is lost to
    // the state it was left in. One that dies while it speaks ends its message.
    void Synthesise(const std::string& phonemes, const mbrplay::SegmentProsody& prosody);
    void Collect();
    // A piece of a message of which nothing was heard yet goes to a new engine, once.
    bool MaySpeakPieceAgain() const;
    void SpeakPieceAgain();
    void RetryOrFail(const mbrplay::EngineEnded& ended);
    // An engine that gives nothing for kEngineStallLimit is ended; a message of which nothing
    // was heard yet goes to a new one, any other ends.
    void EndStalledEngine(Clock::time_point now);
    void EngineFailed(const std::string& reason);
    void Log(const std::string& line) const;
    int PollTimeout() const;

    ModuleConfig config_;
    const EndingSignals& signals_;
    ToServer server_;
    ServerLines lines_;
    std::optional<Block> block_;  // being received
    SpeechSettings settings_;
    std::optional<mbrplay::VoiceAndEngine> voice_;  // once INIT has found them
    std::unique_ptr<mbrplay::WarmEngine> engine_;
    std::uint32_t sampleRate_ = 0;  // the voice's, once INIT has heard it
    // How the server asked for the audio: through it, or on an ALSA device.
    bool serverAudio_ = false;
    std::string device_;
    // AUDIO's choice while a message plays, which takes over once the message has ended.
    std::optional<AudioChoice> pendingAudio_;
    std::unique_ptr<AudioOut> out_;
    Clock::time_point outIdleSince_;
    std::unique_ptr<Message> message_;
    double messageVolume_ = 1.0;  // the engine's volume that the message asks for
    bool begun_ = false;          // the message's BEGIN is sent
    // The engine's piece is the message's; a piece of a message that has ended is dropped.
    bool pieceOfMessage_ = false;
    std::vector<std::int16_t> collected_;
    // The piece the engine works on, for a new engine to speak when the old one was dead.
    std::string piece_;
    mbrplay::SegmentProsody pieceProsody_;
    bool messageHeard_ = false;     // an engine has given some of the message's audio
    bool pieceRetried_ = false;     // the piece went to a second engine already
    Clock::time_point engineHeardAt_;  // the engine's last sign of work
};
