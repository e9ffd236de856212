#include "sd_mowa/module.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iostream>
#include <system_error>

#include "mbrplay/error_text.h"
#include "platform/visible_text.h"

namespace {

// The one voice, as LIST VOICES names it: its name, its language and its kind.
constexpr char kVoiceName[] = "pl1";
constexpr char kVoiceListing[] = "pl1\tpl\tFEMALE1";
// How long INIT waits for the engine to load the voice and speak a moment of silence.
constexpr std::chrono::seconds kEngineCheckLimit{10};
constexpr char kSilence[] = "_ 10\n";
// Audio made ahead of what is given out at most: the engine is asked for the next piece of a
// message only when less than this waits.
constexpr std::chrono::seconds kMadeAhead{2};
// While a message plays, the module looks at its playing this often.
constexpr int kPlayingTickMilliseconds = 10;
// A sound device the module opened itself is closed after this long without speech.
constexpr std::chrono::seconds kDeviceIdleLimit{3};
// An engine that works on a piece and gives nothing for this long is taken for hung.
constexpr std::chrono::seconds kEngineStallLimit{3};
// A message's data kept at most; a longer one is cut there.
constexpr std::size_t kLongestMessage = 16 << 20;

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        if (!text.empty()) text += '\n';
        text += line;
    }
    return text;
}

std::optional<MessageKind> MessageCommand(const std::string& command) {
    if (command == "SPEAK") return MessageKind::kSpeak;
    if (command == "CHAR") return MessageKind::kChar;
    if (command == "KEY") return MessageKind::kKey;
    if (command == "SOUND_ICON") return MessageKind::kSoundIcon;
    return std::nullopt;
}

}  // namespace

Module::Module(const ModuleConfig& config, const EndingSignals& signals)
    : config_(config), signals_(signals), server_(signals) {
    const char* device = mbrplay::Setting("MBRPLAY_DEVICE");
    device_ = device ? device : "default";
}

Module::~Module() = default;

int Module::Run() {
    std::vector<char> buffer(65536);
    for (;;) {
        std::vector<pollfd> watched = {{STDIN_FILENO, POLLIN, 0}};
        if (engine_ && engine_->Busy()) engine_->Watch(watched);
        signals_.Await(watched, std::chrono::milliseconds(PollTimeout()));
        if (watched[0].revents != 0) {
            const ssize_t got = read(STDIN_FILENO, buffer.data(), buffer.size());
            if (got < 0 && errno != EINTR && errno != EAGAIN) {
                throw std::system_error(errno, std::generic_category(), "cannot read from the server");
            }
            // The server has gone: nothing is left to speak for.
            if (got == 0) break;
            if (got > 0) lines_.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
            // What a cut drops belongs to the line it cut, which may have come before.
            Dropped(lines_.TakeDropped());
            while (const std::optional<std::string> line = lines_.Next()) {
                if (!TakeLine(*line)) {
                    if (engine_) engine_->Quit();
                    return 0;
                }
                Dropped(lines_.TakeDropped());
            }
        }
        Advance();
    }
    if (engine_) engine_->Quit();
    return 0;
}

// False once the server has asked the module to quit.
bool Module::TakeLine(const std::string& line) {
    if (!block_) return TakeCommand(line);
    if (line == ".") {
        Block block = std::move(*block_);
        block_.reset();
        TakeBlock(block);
        return true;
    }
    const std::string_view data = Unstuffed(line);
    const std::size_t room = block_->held < kLongestMessage ? kLongestMessage - block_->held : 0;
    if (room > 0) {
        block_->lines.emplace_back(data.substr(0, room));
        block_->held += block_->lines.back().size() + 1;
    }
    if (data.size() > room) Dropped(data.substr(room));
    return true;
}

void Module::Dropped(std::string_view bytes) {
    if (bytes.empty() || !block_) return;
    block_->cut = true;
    block_->cutMarks.Feed(bytes);
}

void Module::Receive(const std::string& command, const char* reply) {
    server_.Send(reply);
    block_.emplace();
    block_->command = command;
}

bool Module::TakeCommand(const std::string& line) {
    if (line == "INIT") {
        Init();
    } else if (line == "LIST VOICES") {
        server_.Send(Reply(200, {kVoiceListing}, "OK VOICE LIST SENT"));
    } else if (MessageCommand(line)) {
        Receive(line, "202 OK RECEIVING MESSAGE\n");
    } else if (line == "SET") {
        Receive(line, "203 OK RECEIVING SETTINGS\n");
    } else if (line == "AUDIO") {
        Receive(line, "207 OK RECEIVING AUDIO SETTINGS\n");
    } else if (line == "LOGLEVEL") {
        Receive(line, "207 OK RECEIVING LOGLEVEL SETTINGS\n");
    } else if (line.rfind("DEBUG ON", 0) == 0) {
        server_.Send("200 OK DEBUGGING ON\n");
    } else if (line == "DEBUG OFF") {
        server_.Send("200 OK DEBUGGING OFF\n");
    } else if (line == "STOP") {
        Stop();
    } else if (line == "PAUSE") {
        Pause();
    } else if (line == "QUIT") {
        server_.Send("210 OK QUIT\n");
        return false;
    } else {
        server_.Send("300 ERR UNKNOWN COMMAND\n");
    }
    return true;
}

void Module::TakeBlock(Block& block) {
    if (const std::optional<MessageKind> kind = MessageCommand(block.command)) {
        if (message_) {
            server_.Send("301 ERROR ALREADY SPEAKING\n");
            return;
        }
        server_.Send("200 OK SPEAKING\n");
        std::vector<std::string> lateMarks;
        if (block.cut) {
            lateMarks = block.cutMarks.Take();
            Log("sd_mowa: a message line over " + std::to_string(ServerLines::kLongestLine >> 20) + " MB or a message over " +
                std::to_string(kLongestMessage >> 20) + " MB was cut there; the " + std::to_string(lateMarks.size()) +
                " marks past the cut are reported as it ends");
        }
        Speak(*kind, Joined(block.lines), std::move(lateMarks));
    } else if (block.command == "SET") {
        for (const std::string& line : block.lines) {
            if (!ApplySetting(line, settings_)) Log("sd_mowa: the setting " + QuotedName(line) + " is not one it knows; left out");
        }
        server_.Send("203 OK SETTINGS RECEIVED\n");
    } else if (block.command == "AUDIO") {
        if (const std::optional<AudioChoice> choice = ChooseAudio(block.lines)) {
            // A message that plays keeps its output to its end, so that its count goes on.
            if (message_) {
                pendingAudio_ = *choice;
            } else {
                ApplyAudio(*choice);
            }
            server_.Send("203 OK AUDIO INITIALIZED\n");
        } else {
            // The server then names the methods it has configured.
            server_.Send(Reply(300, {"MowaAudioOutput is \"module\": the module plays on its own"}, "UNKNOWN ERROR"));
        }
    } else {
        server_.Send("203 OK LOGLEVEL SET\n");
    }
}

void Module::Init() {
    // A new engine cannot finish the old one's piece: the message in flight ends first.
    if (message_) EndMessage("703 STOP");
    if (const std::optional<std::string> reason = StartVoice()) {
        server_.Send(Reply(399, {*reason}, "ERR CANT INIT MODULE"));
    } else {
        server_.Send(Reply(299, {"mowa: the voice " + voice_->voicePath + " and the engine " + voice_->enginePath + " are ready"},
                           "OK LOADED SUCCESSFULLY"));
    }
}

std::optional<std::string> Module::StartVoice() {
    try {
        voice_ = mbrplay::FindVoiceAndEngine(kVoiceName);
        engine_ = std::make_unique<mbrplay::WarmEngine>(*voice_, settings_.VolumeRatio());
        // A moment of silence: the voice is loaded, and its sample rate known.
        engine_->Synthesise(kSilence, {});
        const auto deadline = Clock::now() + kEngineCheckLimit;
        while (!engine_->Collect(collected_)) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) {
                throw mbrplay::PlayerError(mbrplay::ErrorText("the speech engine ").AddName(voice_->enginePath).Add(
                    " did not answer within " + std::to_string(kEngineCheckLimit.count()) + " s"));
            }
            std::vector<pollfd> watched;
            engine_->Watch(watched);
            signals_.Await(watched, left);
        }
        collected_.clear();
        sampleRate_ = engine_->SampleRate();
        // The engine that speaks starts afresh, so that the first message sounds exactly as the
        // text mode speaks its text (an engine goes on from where its voice was).
        engine_->Quit();
        engine_ = std::make_unique<mbrplay::WarmEngine>(*voice_, settings_.VolumeRatio());
        return std::nullopt;
    } catch (const mbrplay::PlayerError& error) {
        engine_.reset();
        voice_.reset();
        const std::string reason = error.Text().Whole();
        Log("sd_mowa: cannot start: " + reason);
        return reason;
    }
}

std::optional<Module::AudioChoice> Module::ChooseAudio(const std::vector<std::string>& lines) const {
    std::string methods;
    std::string alsaDevice;
    for (const std::string& line : lines) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string name = line.substr(0, equals);
        if (name == "audio_output_method") methods = line.substr(equals + 1);
        if (name == "audio_alsa_device") alsaDevice = line.substr(equals + 1);
    }
    // The first of the methods asked for that the module can play; the others (pulse, oss, nas,
    // libao) it leaves to ALSA's default device, which a desktop's sound server takes too.
    AudioChoice choice{false, "default"};
    for (std::size_t at = 0; at <= methods.size();) {
        const std::size_t comma = std::min(methods.find(',', at), methods.size());
        const std::string method = methods.substr(at, comma - at);
        at = comma + 1;
        if (method == "server") {
            if (config_.ownAudio) return std::nullopt;
            choice.server = true;
            break;
        }
        if (method == "alsa") {
            if (!alsaDevice.empty()) choice.device = alsaDevice;
            break;
        }
    }
    return choice;
}

void Module::ApplyAudio(const AudioChoice& choice) {
    out_.reset();
    serverAudio_ = choice.server;
    device_ = choice.device;
}

void Module::Speak(MessageKind kind, const std::string& data, std::vector<std::string> lateMarks) {
    begun_ = false;
    // The server starts with INIT; a message before it, or after one that failed, gets the same
    // check, and stops at once when the voice or the engine is still missing.
    if (!voice_ && StartVoice()) {
        Begin();
        server_.Send("703 STOP\n");
        return;
    }
    std::vector<Step> steps = StepsOf(kind, data, settings_);
    for (std::string& mark : lateMarks) steps.push_back({Step::Kind::kMark, {}, std::move(mark), {}, {}});
    message_ = std::make_unique<Message>(std::move(steps),
                                         mbrplay::SegmentProsody{settings_.TimeRatio(), settings_.FrequencyRatio()},
                                         sampleRate_);
    messageVolume_ = settings_.VolumeRatio();
    messageHeard_ = false;
    Advance();
}

void Module::Stop() {
    if (!message_) return;
    EndMessage("703 STOP");
}

void Module::Pause() {
    if (message_) message_->PauseAtNextMark();
}

void Module::Advance() {
    Collect();
    EndStalledEngine(Clock::now());
    Produce();
    const Clock::time_point now = Clock::now();
    // The audio up to the pause's mark, the mark and the pause reach the server together.
    const bool rushing = Rushing();
    if (rushing) server_.Hold();
    GiveOut(now);
    Report(now);
    if (rushing) server_.Release();
    if (!message_ && out_ && !serverAudio_ && now - outIdleSince_ > kDeviceIdleLimit) out_.reset();
}

// The server takes a pause at the first mark it plays once the module's PAUSE event has come,
// and waits for that event only a moment: asked to pause, the module hands it the audio up to
// the next mark, the mark and the event at once, in one write.
bool Module::Rushing() const { return serverAudio_ && message_ && message_->Pausing(); }

void Module::Collect() {
    if (!engine_ || !engine_->Busy()) return;
    try {
        const bool ended = engine_->Collect(collected_);
        if (!collected_.empty() || ended) {
            messageHeard_ = messageHeard_ || pieceOfMessage_;
            engineHeardAt_ = Clock::now();
        }
        if (message_ && pieceOfMessage_) message_->AddAudio(collected_);
        collected_.clear();
        if (ended) pieceOfMessage_ = false;
    } catch (const mbrplay::EngineEnded& ended) {
        collected_.clear();
        RetryOrFail(ended);
    }
}

bool Module::MaySpeakPieceAgain() const { return pieceOfMessage_ && !messageHeard_ && !pieceRetried_; }

void Module::SpeakPieceAgain() {
    engine_.reset();
    pieceRetried_ = true;
    if (EnsureEngine()) Synthesise(piece_, pieceProsody_);
}

void Module::RetryOrFail(const mbrplay::EngineEnded& ended) {
    if (!MaySpeakPieceAgain()) return EngineFailed(ended.Text().Whole());
    Log("sd_mowa: " + ended.Text().Whole() + " before the message was heard; a new engine speaks it");
    SpeakPieceAgain();
}

void Module::Synthesise(const std::string& phonemes, const mbrplay::SegmentProsody& prosody) {
    if (&phonemes != &piece_) {
        piece_ = phonemes;
        pieceProsody_ = prosody;
        pieceRetried_ = false;
    }
    engineHeardAt_ = Clock::now();
    pieceOfMessage_ = true;  // also when the engine is found dead, which may speak it again
    try {
        engine_->Synthesise(piece_, pieceProsody_);
    } catch (const mbrplay::EngineEnded& ended) {
        RetryOrFail(ended);
    }
}

void Module::EndStalledEngine(Clock::time_point now) {
    if (!engine_ || !engine_->Busy() || now - engineHeardAt_ < kEngineStallLimit) return;
    Log("sd_mowa: the speech engine " + voice_->enginePath + " gave nothing for " +
        std::to_string(kEngineStallLimit.count()) + " s; it was ended, and another takes its place");
    engine_->Kill();
    if (MaySpeakPieceAgain()) return SpeakPieceAgain();
    engine_.reset();
    if (message_ && pieceOfMessage_) EndMessage("703 STOP");
    pieceOfMessage_ = false;
}

void Module::Produce() {
    const std::size_t ahead = static_cast<std::size_t>(kMadeAhead.count()) * sampleRate_;
    while (message_ && !(engine_ && engine_->Busy()) && (message_->Waiting() < ahead || Rushing())) {
        std::optional<std::pair<std::string, mbrplay::SegmentProsody>> piece = message_->NextPiece();
        if (!piece) return;
        if (!EnsureEngine()) return;
        Synthesise(piece->first, piece->second);
    }
}

void Module::GiveOut(Clock::time_point now) {
    if (!message_ || message_->Waiting() == 0) return;
    try {
        if (!out_) {
            if (serverAudio_) {
                out_ = std::make_unique<ServerAudio>(server_, sampleRate_);
            } else {
                out_ = std::make_unique<DeviceAudio>(device_, sampleRate_);
            }
        }
        while (message_ && message_->Waiting() > 0) {
            // Through the server, a mark's event must come between the audio before it and the
            // audio after it: a block never reaches past a mark not yet reported.
            const std::size_t waiting = serverAudio_ && !Rushing() ? message_->WaitingBeforeMark() : message_->Waiting();
            if (waiting == 0) {
                Report(now);
                continue;
            }
            const std::size_t room = Rushing() ? waiting : std::min(out_->Room(now), waiting);
            if (room == 0) return;
            Begin();
            const std::size_t taken = out_->Write(message_->WaitingSamples(), room, now);
            message_->TakeOut(taken);
            if (taken < room) return;
        }
    } catch (const mbrplay::PlayerError& error) {
        Log("sd_mowa: " + error.Text().Whole());
        out_.reset();
        EndMessage("703 STOP");
    }
}

void Module::Report(Clock::time_point now) {
    if (!message_) return;
    std::uint64_t played = 0;
    try {
        played = out_ ? out_->Played(now) : 0;
    } catch (const mbrplay::PlayerError& error) {
        Log("sd_mowa: " + error.Text().Whole());
        out_.reset();
        return EndMessage("703 STOP");
    }
    const std::vector<std::string> marks = message_->MarksReached(played);
    const bool ended = message_->AllGiven(pieceOfMessage_) && played >= message_->Given();
    if (marks.empty() && !ended) return;
    Begin();
    // The marks and the end that follows them go out in one write: the server pauses at a
    // mark only when the pause is with it before its playing reaches the mark.
    server_.Hold();
    for (const std::string& mark : marks) server_.Send(Reply(700, {mark}, "INDEX MARK"));
    if (ended) EndMessage(message_->Pausing() ? "704 PAUSE" : "702 END");
    server_.Release();
}

void Module::EndMessage(const char* event) {
    // Silenced first: a stopped message is not heard while the server is slow to take the event.
    if (out_) out_->Drop();
    Begin();
    server_.Send(std::string(event) + "\n");
    outIdleSince_ = Clock::now();
    message_.reset();
    pieceOfMessage_ = false;
    begun_ = false;
    if (pendingAudio_) {
        ApplyAudio(*pendingAudio_);
        pendingAudio_.reset();
    }
}

void Module::Begin() {
    if (begun_) return;
    server_.Send("701 BEGIN\n");
    begun_ = true;
}

bool Module::EnsureEngine() {
    if (engine_ && engine_->VolumeRatio() == messageVolume_) return true;
    try {
        engine_.reset();
        engine_ = std::make_unique<mbrplay::WarmEngine>(*voice_, messageVolume_);
        return true;
    } catch (const mbrplay::PlayerError& error) {
        EngineFailed(error.Text().Whole());
        return false;
    }
}

void Module::EngineFailed(const std::string& reason) {
    Log("sd_mowa: " + reason + "; the next message starts the engine again");
    engine_.reset();
    pieceOfMessage_ = false;
    if (message_) EndMessage("703 STOP");
}

void Module::Log(const std::string& line) const { std::cerr << line << std::endl; }

int Module::PollTimeout() const {
    if (message_ || (engine_ && engine_->Busy())) return kPlayingTickMilliseconds;
    if (out_ && !serverAudio_) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(outIdleSince_ + kDeviceIdleLimit - Clock::now());
        return static_cast<int>(std::max<long long>(left.count(), 0) + 1);
    }
    return -1;
}
