#include "mbrplay/mbrplay.h"

#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "mbrplay/engine.h"
#include "mbrplay/engine_session.h"
#include "mbrplay/error_text.h"
#include "mbrplay/pcm.h"
#include "mbrplay/phoneme_stream.h"
#include "mbrplay/voice_search.h"
#include "platform/visible_text.h"

// The C interface of the dialogue and the stream of the text mode, over one engine run each
// (engine_session.h).

namespace mbrplay {

namespace {

// The whole phoneme text as one piece.
class OnePiece final : public PhonemeSource {
public:
    explicit OnePiece(std::string text) : text_(std::move(text)) {}
    std::optional<std::string> NextPiece() override { return std::exchange(text_, std::string()); }

private:
    std::string text_;
};

// Follows each piece with the engine's flush command, which makes it synthesise all it holds
// instead of waiting for the phoneme that would follow.
class FlushedPieces final : public PhonemeSource {
public:
    explicit FlushedPieces(PhonemeSource& pieces) : pieces_(pieces) {}
    std::optional<std::string> NextPiece() override {
        std::optional<std::string> piece = pieces_.NextPiece();
        if (piece && !piece->empty()) *piece += "#\n";
        return piece;
    }
    int WaitFd() const override { return pieces_.WaitFd(); }

private:
    PhonemeSource& pieces_;
};

// The library's whole state: the voice and engine MBR_SetDatabase found, and the last failure.
class Player {
public:
    void SetDatabase(const char* voiceName) {
        voicePath_.clear();
        enginePath_.clear();
        VoiceAndEngine found = FindVoiceAndEngine(voiceName);
        voicePath_ = std::move(found.voicePath);
        enginePath_ = std::move(found.enginePath);
    }

    void Play(const char* text, int flags, const char* outputFile, MBR_PlayCallback callback) const {
        if (!text) throw PlayerError("nothing to speak: MBR_Play was given no phoneme file or text");
        if (outputFile) throw PlayerError("MBR_Play cannot write to an output file argument; set MBRPLAY_WAV instead");
        if (callback) throw PlayerError("MBR_Play does not support a progress callback; pass null");
        if (voicePath_.empty()) throw PlayerError("no voice is loaded; call MBR_SetDatabase first");

        const bool fromFile = (flags & MBR_PLAY_FILE) != 0;
        EngineRun run;
        run.enginePath = enginePath_;
        run.arguments = {"mbrola"};
        if (flags & MBR_PLAY_SKIP_UNKNOWN_DIPHONES) run.arguments.push_back("-e");
        run.arguments.push_back(AsOperand(voicePath_));
        run.arguments.push_back(fromFile ? AsOperand(text) : "-");
        run.arguments.push_back("-.au");
        OnePiece phonemeText(fromFile ? "" : text);
        if (!fromFile) run.phonemes = &phonemeText;
        run.voicePath = voicePath_;
        run.inputDescription = fromFile ? QuotedName(text) : "the phoneme text";
        run.destination.audioOut = (flags & MBR_PLAY_AUDIO_OUT) != 0;
        SpeakUnlessSignalled(run, nullptr);
    }

    void Stream(PhonemeSource& source, const StreamSettings& settings) const {
        if (voicePath_.empty()) throw PlayerError("no voice is loaded; call MBR_SetDatabase first");
        EngineRun run;
        run.enginePath = enginePath_;
        run.arguments = SpeakingArguments(voicePath_, settings.timeRatio, settings.frequencyRatio, settings.volumeRatio);
        run.gain = DecodedGain(settings.volumeRatio);
        FlushedPieces pieces(source);
        run.phonemes = &pieces;
        run.voicePath = voicePath_;
        run.inputDescription = "the phoneme text";
        run.destination.wavToStandardOutput = settings.wavToStandardOutput;
        run.destination.wavFile = settings.wavFile;
        run.destination.device = settings.device;
        run.destination.deviceAdvice = settings.deviceAdvice;
        SpeakUnlessSignalled(run, settings.signals);
    }

    void Unload() noexcept {
        voicePath_.clear();
        enginePath_.clear();
        lastError_.clear();
        FreeAlsaCache();
    }

    void CopyLastError(char* buffer, int size) const noexcept {
        if (!buffer || size <= 0) return;
        const std::size_t length = CharacterBoundary(lastError_, static_cast<std::size_t>(size) - 1);
        std::memcpy(buffer, lastError_.data(), length);
        buffer[length] = '\0';
    }

    // Runs one entry point's work, turning whatever it throws into a negative result and
    // the text for MBR_LastError.
    template <typename Work>
    int Guard(Work work) noexcept {
        try {
            work();
            return 0;
        } catch (const std::bad_alloc&) {
            Remember("out of memory");
        } catch (const PlayerError& error) {
            Remember(error.Text().Fitted(kErrorTextRoom).c_str());
        } catch (const std::exception& error) {
            Remember(error.what());
        } catch (...) {
            Remember("unexpected failure");
        }
        return -1;
    }

private:
    void Remember(const char* text) noexcept {
        try {
            lastError_ = text;
        } catch (...) {
            lastError_ = "out of memory";  // short enough to need no allocation
        }
    }

    std::string voicePath_;
    std::string enginePath_;
    std::string lastError_;
};

// The one instance behind the C functions, made at their first call.
Player& TheLibrary() {
    static Player library;
    return library;
}

}  // namespace

}  // namespace mbrplay

extern "C" int MBR_SetDatabase(const char* voiceName) {
    mbrplay::Player& library = mbrplay::TheLibrary();
    return library.Guard([&] { library.SetDatabase(voiceName); });
}

extern "C" void MBR_LastError(char* buffer, int size) { mbrplay::TheLibrary().CopyLastError(buffer, size); }

extern "C" int MBR_Play(const char* text, int flags, const char* outputFile, MBR_PlayCallback callback) {
    mbrplay::Player& library = mbrplay::TheLibrary();
    return library.Guard([&] { library.Play(text, flags, outputFile, callback); });
}

extern "C" void MBR_MBRUnload(void) { mbrplay::TheLibrary().Unload(); }

void mbrplay::SpeakStream(PhonemeSource& source, const StreamSettings& settings) {
    TheLibrary().Stream(source, settings);
}
