#include "console/text_mode.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <utility>

#include "console/exit_status.h"
#include "console/text_input.h"
#include "console/text_pieces.h"
#include "console/voice.h"
#include "mbrplay/mbrplay.h"
#include "output/phoneme_file.h"
#include "platform/console.h"
#include "platform/winapp.h"
#include "text/sentence.h"

namespace {

// Console text goes nowhere while it lives (the front end announces its stages there).
class ConsoleSilenced {
public:
    ConsoleSilenced() = default;
    ConsoleSilenced(const ConsoleSilenced&) = delete;
    ConsoleSilenced& operator=(const ConsoleSilenced&) = delete;

private:
    std::ostream nowhere_{nullptr};  // without a buffer, every write is dropped
    ConsoleSink sink_{nowhere_};
};

// The phoneme file of the whole text, open from construction to Close.
class PhonemeFileOut {
public:
    explicit PhonemeFileOut(std::string path) : path_(std::move(path)), file_(std::fopen(path_.c_str(), "we")) {
        if (!file_) Fail(errno);
    }
    ~PhonemeFileOut() {
        if (file_) std::fclose(file_);
    }
    PhonemeFileOut(const PhonemeFileOut&) = delete;
    PhonemeFileOut& operator=(const PhonemeFileOut&) = delete;

    // Each sentence reaches the file as it is handed to the engine, so that a signal that ends
    // the speech leaves the file with all that was spoken.
    void Write(const std::string& text) {
        if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0) Fail(errno);
    }
    // Most write errors show only here, when the buffer reaches the file.
    void Close() {
        const int closed = std::fclose(std::exchange(file_, nullptr));
        if (closed != 0) Fail(errno);
    }

private:
    [[noreturn]] void Fail(int error) const {
        throw PhonemeFileError("cannot write " + path_ + ": " + std::strerror(error));
    }

    std::string path_;
    std::FILE* file_;
};

// One line on standard error, rewritten in place: pieces done, of how many when known.
class Progress {
public:
    explicit Progress(std::optional<std::size_t> total) : total_(total) {}
    ~Progress() {
        if (shown_) std::cerr << std::endl;
    }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void Show(std::size_t done) {
        std::cerr << "\rmowa: " << done;
        if (total_) std::cerr << " of " << *total_ << " sentences (" << (*total_ ? 100 * done / *total_ : 100) << "%)";
        else std::cerr << " sentences";
        std::cerr << std::flush;
        shown_ = true;
    }

private:
    std::optional<std::size_t> total_;
    bool shown_ = false;
};

// The text, sentence after sentence, as phoneme text for the engine.
class SpokenText final : public mbrplay::PhonemeSource {
public:
    SpokenText(TextPieces& pieces, const TextModeOptions& options, PhonemeFileOut* phonemeFile, Progress* progress)
        : pieces_(pieces), options_(options), phonemeFile_(phonemeFile), progress_(progress) {}

    // Asked for the next piece, the engine's pipe has taken all before it: those count as done.
    std::optional<std::string> NextPiece() override {
        if (progress_) progress_->Show(done_);
        // Once the listing cannot go out, the rest of the text is not spoken; the program's end
        // reports the error.
        if (options_.list && !Console()) return std::string();
        std::optional<std::string> piece = pieces_.Next();
        if (pieces_.Waiting()) return std::nullopt;
        WarnOfEncoding();
        // A text without a sentence is spoken as the dialogue speaks an empty line: a moment of
        // silence, so that a WAV is still made.
        if (!piece && done_ == 0) piece.emplace();
        if (!piece) return std::string();
        const CSentence sentence{CString(*piece)};
        if (options_.list) sentence.PrintPhones();
        std::string text = sentence.PhonemeText();
        if (phonemeFile_) phonemeFile_->Write(text);
        ++done_;
        return text;
    }
    int WaitFd() const override { return pieces_.WaitFd(); }

private:
    // Once for the text, as the dialogue warns of a line.
    void WarnOfEncoding() {
        if (warned_ || options_.quiet || !pieces_.NotUtf8() || !ConsoleSpeaksUtf8()) return;
        if (progress_) std::cerr << '\n';
        std::cerr << "mowa: the text is not valid UTF-8 throughout; those parts were read as code page 852\n";
        warned_ = true;
    }

    TextPieces& pieces_;
    const TextModeOptions& options_;
    bool warned_ = false;
    PhonemeFileOut* phonemeFile_;
    Progress* progress_;
    std::size_t done_ = 0;
};

bool WantsProgress(const TextModeOptions& options) {
    const bool toWav = options.speech.wavToStandardOutput || !options.speech.wavFile.empty();
    return toWav && !options.quiet && isatty(STDERR_FILENO);
}

// The number of pieces, when the text can be read twice.
std::optional<std::size_t> CountPieces(TextInput& input) {
    if (!input.CanRewind()) return std::nullopt;
    std::size_t count = 0;
    for (TextPieces pieces(input); pieces.Next();) ++count;
    input.Rewind();
    return std::max<std::size_t>(count, 1);  // an empty text is one moment of silence
}

int Speak(const TextModeOptions& options) {
    TextInput input = options.fromFile ? TextInput::FromFile(options.text) : TextInput::FromWords(options.text);
    if (MBR_SetDatabase(kVoice) < 0) {
        std::cerr << "mowa: " << LastPlayerError() << '\n';
        return kExitVoiceMissing;
    }
    std::optional<PhonemeFileOut> phonemeFile;
    if (!options.phonemeFile.empty()) phonemeFile.emplace(options.phonemeFile);
    std::optional<Progress> progress;
    if (WantsProgress(options)) progress.emplace(CountPieces(input));

    std::optional<ConsoleSilenced> silenced;
    if (!options.list) silenced.emplace();
    TextPieces pieces(input);
    SpokenText text(pieces, options, phonemeFile ? &*phonemeFile : nullptr, progress ? &*progress : nullptr);
    try {
        mbrplay::SpeakStream(text, options.speech);
    } catch (const TextReadError&) {
        throw;
    } catch (const PhonemeFileError&) {
        throw;
    } catch (const std::runtime_error& error) {
        progress.reset();
        std::cerr << "mowa: cannot speak: " << error.what() << '\n';
        return kExitSpeechFailed;
    }
    progress.reset();
    if (phonemeFile) phonemeFile->Close();
    return kExitSpoken;
}

}  // namespace

int RunTextMode(const TextModeOptions& options) {
    if (!AfxWinInit(nullptr, nullptr, "", 0)) {
        std::cerr << "mowa: the application framework could not start\n";
        return kExitFrameworkFailed;
    }
    int status;
    try {
        status = Speak(options);
    } catch (const TextReadError& error) {
        std::cerr << "mowa: " << error.what() << '\n';
        status = kExitStreamFailed;
    } catch (const PhonemeFileError& error) {
        std::cerr << "mowa: " << error.what() << '\n';
        status = kExitPhonemeFileFailed;
    }
    MBR_MBRUnload();
    return status;
}
