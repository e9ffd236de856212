#include "console/text_mode.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "console/exit_status.h"
#include "console/voice.h"
#include "front/ssml_pieces.h"
#include "front/text_input.h"
#include "front/text_pieces.h"
#include "lexicon/dictionary.h"
#include "mbrplay/mbrplay.h"
#include "mbrplay/phoneme_stream.h"
#include "output/phone_lines.h"
#include "output/phoneme_file.h"
#include "platform/console.h"
#include "platform/unique_fd.h"
#include "platform/visible_text.h"
#include "platform/winapp.h"
#include "prosody/natural_data.h"
#include "text/sentence.h"

namespace {

// The phoneme file of the whole text ("-": standard output), open from construction to Close.
class PhonemeFileOut {
public:
    PhonemeFileOut(std::string path, const EndingSignals& signals) : path_(std::move(path)), signals_(signals) {
        try {
            fd_.Reset(path_ == "-" ? fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0)
                                   : OpenWhenReady(path_, O_WRONLY | O_CREAT | O_TRUNC, 0666, signals_));
        } catch (const std::system_error& error) {
            Fail(error.code().value());
        }
        if (fd_.Get() < 0) Fail(errno);
    }

    // Each sentence reaches the file as it is handed to the engine, so that a signal that ends
    // the speech leaves the file with all that was spoken.
    void Write(const std::string& text) {
        try {
            WriteWhenReady(fd_.Get(), text.data(), text.size(), &signals_);
        } catch (const std::system_error& error) {
            Fail(error.code().value());
        }
    }
    // A network file system may report a failed write only here.
    void Close() {
        if (close(fd_.Release()) != 0) Fail(errno);
    }

private:
    [[noreturn]] void Fail(int error) const {
        const std::string what = path_ == "-" ? "the phoneme lines to standard output" : QuotedName(path_);
        throw PhonemeFileError("cannot write " + what + ": " + std::strerror(error));
    }

    std::string path_;
    const EndingSignals& signals_;
    UniqueFd fd_;
};

// One line on standard error, rewritten in place: pieces done, of how many when known, and the
// time left at the pace so far.
class Progress {
public:
    explicit Progress(std::optional<std::size_t> total) : total_(total), start_(std::chrono::steady_clock::now()) {}
    ~Progress() {
        if (shown_) std::cerr << std::endl;
    }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // A text that grew while it was read outgrows its count, which is then dropped.
    void Show(std::size_t done) {
        if (total_ && done > *total_) {
            total_.reset();
            std::cerr << "\r\33[K";
        }
        std::cerr << "\rmowa: " << done;
        if (total_) std::cerr << " of " << *total_;
        std::cerr << ((total_ ? *total_ : done) == 1 ? " sentence" : " sentences");
        if (total_) std::cerr << " (" << 100 * done / *total_ << "%" << TimeLeft(done) << ")";
        std::cerr << "\33[K" << std::flush;
        shown_ = true;
    }

private:
    // ", 2 min 5 s left" once a tenth of the text or a second has gone by, so that the pace is known.
    std::string TimeLeft(std::size_t done) const {
        const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        if (done == 0 || (done * 10 < *total_ && elapsed < 1)) return "";
        const auto left = static_cast<long long>(elapsed * static_cast<double>(*total_ - done) / static_cast<double>(done) + 0.5);
        if (left >= 60) return ", " + std::to_string(left / 60) + " min " + std::to_string(left % 60) + " s left";
        return ", " + std::to_string(left) + " s left";
    }

    std::optional<std::size_t> total_;
    std::chrono::steady_clock::time_point start_;
    bool shown_ = false;
};

// The text, sentence after sentence, as phoneme text for the engine.
class SpokenText final : public mbrplay::PhonemeSource {
public:
    // The ratios are laid on the phoneme text itself, so that the phoneme file holds what the
    // engine speaks.
    SpokenText(TextPieces& pieces, const TextModeOptions& options, ProsodyChoice prosody, double timeRatio,
               double frequencyRatio, PhonemeFileOut* phonemeFile, Progress* progress)
        : pieces_(pieces),
          options_(options),
          prosody_(prosody),
          timeRatio_(timeRatio),
          frequencyRatio_(frequencyRatio),
          phonemeFile_(phonemeFile),
          progress_(progress) {}

    // Asked for the next piece, the engine's pipe has taken all before it: those count as done.
    std::optional<std::string> NextPiece() override {
        if (progress_) progress_->Show(done_);
        // Once the listing cannot go out, the rest of the text is not spoken; the program's end
        // reports the error.
        if (options_.list && !Console()) return std::string();
        std::optional<SsmlPieces::Piece> piece;
        if (ssml_) {
            piece = ssml_->Next();
        } else if (std::optional<std::string> text = pieces_.Next()) {
            piece = SsmlPieces::Piece{std::move(*text), 0, pieces_.EndsParagraph(), 1.0, 1.0, false};
        }
        if (!ssml_ && pieces_.Waiting()) return std::nullopt;
        WarnOfEncoding();
        // A text without a sentence is spoken as the dialogue speaks an empty line: a moment of
        // silence, so that a WAV is still made.
        if (!piece && done_ == 0) piece.emplace();
        if (!piece) return std::string();
        std::string text;
        if (piece->pauseMs > 0) {
            text = "_ " + std::to_string(piece->pauseMs) + "\n";
        } else {
            ProsodyChoice prosody = prosody_;
            prosody.endsParagraph = piece->endsParagraph;
            prosody.goesOn = piece->goesOn;
            const CSentence sentence{CString(piece->text), prosody};
            if (options_.list) sentence.PrintPhones();
            text = sentence.PhonemeText();
        }
        text = ScaledPhonemeText(text, timeRatio_ / piece->rate, frequencyRatio_ * piece->pitch);
        if (phonemeFile_) phonemeFile_->Write(text);
        ++done_;
        return text;
    }
    // --ssml: the pieces come from the document, read whole already.
    void FromSsml(SsmlPieces& ssml) { ssml_ = &ssml; }
    int WaitFd() const override { return pieces_.WaitFd(); }

private:
    // Once for the text, as the dialogue warns of a line.
    void WarnOfEncoding() {
        if (warned_ || options_.quiet) return;
        const bool found = !pieces_.FoundEncoding().empty();
        if (!found && (!pieces_.NotUtf8() || !ConsoleSpeaksUtf8())) return;
        if (progress_) std::cerr << '\n';
        if (found) {
            std::cerr << "mowa: the text is not UTF-8; its letters are " << pieces_.FoundEncoding()
                      << "'s, so it is read so (name another with --encoding)\n";
        } else {
            std::cerr << "mowa: the text is not valid UTF-8 throughout; those parts were read as code page 852\n";
        }
        warned_ = true;
    }

    TextPieces& pieces_;
    SsmlPieces* ssml_ = nullptr;
    const TextModeOptions& options_;
    ProsodyChoice prosody_;
    double timeRatio_;
    double frequencyRatio_;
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
std::optional<std::size_t> CountPieces(TextInput& input, const TextModeOptions& options) {
    if (!input.CanRewind()) return std::nullopt;
    std::size_t count = 0;
    TextPieces pieces(input, options.numbers, options.encoding);
    pieces.SayAs(options.form);
    while (pieces.Next()) ++count;
    input.Rewind();
    return std::max<std::size_t>(count, 1);  // an empty text is one moment of silence
}

// An output that is a file the run reads or writes already: refused before anything is
// opened for writing, as cat refuses, so that nothing the user has is destroyed.
class SameFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One file the run writes: what it is called in a message, and the file as stat tells it.
struct Output {
    std::string description;
    std::optional<struct stat> file;
    std::string path;  // for a named file that does not exist yet
};

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

std::optional<struct stat> Stat(int fd) {
    struct stat status {};
    if (fstat(fd, &status) != 0) return std::nullopt;
    return status;
}

Output NamedOutput(const std::string& what, const std::string& path) {
    Output output{what + " " + QuotedName(path), std::nullopt, {}};
    struct stat status {};
    if (stat(path.c_str(), &status) == 0) {
        output.file = status;
    } else {
        std::error_code ignored;
        output.path = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ignored), ignored).string();
    }
    return output;
}

std::vector<Output> OutputsOf(const TextModeOptions& options) {
    std::vector<Output> outputs;
    const mbrplay::StreamSettings& speech = options.speech;
    const std::string wavFile = mbrplay::WavFileFor(speech.wavFile, speech.device);
    if (speech.wavToStandardOutput) {
        outputs.push_back({"the WAV stream on standard output", Stat(STDOUT_FILENO), {}});
    } else if (!wavFile.empty()) {
        outputs.push_back(NamedOutput("the WAV file", wavFile));
    }
    if (options.phonemeFile == "-") {
        outputs.push_back({"the phoneme lines on standard output", Stat(STDOUT_FILENO), {}});
    } else if (!options.phonemeFile.empty()) {
        outputs.push_back(NamedOutput("the phoneme file", options.phonemeFile));
    }
    if (options.list) outputs.push_back({"the listing on standard output", Stat(STDOUT_FILENO), {}});
    return outputs;
}

// The input must be none of the outputs (when it is a regular file, as cat has it), and no
// two outputs one file (a character device such as /dev/null may take several).
void RefuseSameFiles(const TextInput& input, const TextModeOptions& options) {
    const std::vector<Output> outputs = OutputsOf(options);
    const std::optional<struct stat> read = input.File();
    for (const Output& output : outputs) {
        if (read && S_ISREG(read->st_mode) && output.file && SameFile(*read, *output.file)) {
            const std::string name = input.Name() == "-" ? "standard input" : QuotedName(input.Name());
            throw SameFileError(name + ": input file is output file");
        }
    }
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        for (std::size_t j = i + 1; j < outputs.size(); ++j) {
            const Output& a = outputs[i];
            const Output& b = outputs[j];
            const bool same = a.file && b.file ? SameFile(*a.file, *b.file) && !S_ISCHR(a.file->st_mode)
                                               : !a.file && !b.file && !a.path.empty() && a.path == b.path;
            if (same) throw SameFileError(a.description + " and " + b.description + " are one file");
        }
    }
}

// The whole of a text, for a reader that needs all of it (an SSML document); a longer one than
// the speech service takes is refused.
std::string WholeText(TextInput& input, const EndingSignals& signals) {
    constexpr std::size_t kLongestDocument = 16 << 20;
    std::string text;
    char buffer[16384];
    for (;;) {
        if (input.WouldWait()) signals.Await(input.WaitFd(), POLLIN);
        const std::size_t got = input.Read(buffer, sizeof buffer);
        if (got == 0) return text;
        text.append(buffer, got);
        if (text.size() > kLongestDocument) {
            const std::string name = input.Name() == "-" ? "standard input" : QuotedName(input.Name());
            throw TextReadError(name + ": an SSML document longer than 16 MB is not read; split it");
        }
    }
}

// -x and --ipa: each sentence's pronunciation on a line of its own, as the text comes, with no
// voice or engine needed.
int Transcribe(TextInput& input, const TextModeOptions& options) {
    const ConsoleSilenced silenced;
    const auto print = [&options](const std::string& piece) {
        const CSentence sentence{CString(piece), ProsodyChoice{ProsodyModel::kNatural}};
        const std::string line = sentence.Transcription(*options.transcription);
        if (!line.empty()) std::cout << line << '\n' << std::flush;  // a piece of marks alone says nothing
        return static_cast<bool>(std::cout);  // an error is reported as the program ends
    };
    if (options.ssml) {
        SsmlPieces ssml(WholeText(input, *options.speech.signals), options.numbers, options.form);
        while (const std::optional<SsmlPieces::Piece> piece = ssml.Next()) {
            if (piece->pauseMs == 0 && !print(piece->text)) break;
        }
        return kExitSpoken;
    }
    TextPieces pieces(input, options.numbers, options.encoding);
    pieces.SayAs(options.form);
    for (;;) {
        const std::optional<std::string> piece = pieces.Next();
        if (pieces.Waiting()) {
            options.speech.signals->Await(pieces.WaitFd(), POLLIN);
            continue;
        }
        if (!piece || !print(*piece)) break;
    }
    return kExitSpoken;
}

int Speak(const TextModeOptions& options) {
    const EndingSignals& signals = *options.speech.signals;
    TextInput input = options.fromFile ? TextInput::FromFile(options.text, signals) : TextInput::FromWords(options.text);
    if (!options.force) input.RefuseBinary();
    RefuseSameFiles(input, options);
    if (options.transcription) return Transcribe(input, options);
    if (MBR_SetDatabase(kVoice) < 0) {
        std::cerr << "mowa: " << LastPlayerError() << '\n';
        return kExitVoiceMissing;
    }
    std::optional<PhonemeFileOut> phonemeFile;
    if (!options.phonemeFile.empty()) phonemeFile.emplace(options.phonemeFile, signals);
    std::optional<Progress> progress;
    if (WantsProgress(options)) progress.emplace(options.ssml ? std::nullopt : CountPieces(input, options));

    std::optional<ConsoleSilenced> silenced;
    if (!options.list) silenced.emplace();
    // The natural prosody's duration model takes the rate first, the engine what is left.
    mbrplay::StreamSettings speech = options.speech;
    ProsodyChoice prosody{options.prosody};
    if (options.prosody == ProsodyModel::kNatural) {
        const prosody::SpeedShare share = prosody::ShareSpeed(1.0 / speech.timeRatio);
        prosody.speed = share.model;
        speech.timeRatio = share.engineTimeRatio;
    }
    const double timeRatio = std::exchange(speech.timeRatio, 1.0);
    const double frequencyRatio = std::exchange(speech.frequencyRatio, 1.0);
    TextPieces pieces(input, options.numbers, options.encoding);
    pieces.SayAs(options.form);
    SpokenText text(pieces, options, prosody, timeRatio, frequencyRatio, phonemeFile ? &*phonemeFile : nullptr,
                    progress ? &*progress : nullptr);
    std::optional<SsmlPieces> ssml;
    if (options.ssml) {
        ssml.emplace(WholeText(input, signals), options.numbers, options.form);
        text.FromSsml(*ssml);
    }
    try {
        mbrplay::SpeakStream(text, speech);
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
    if (lexicon::PoliMorf().Empty() && options.numbers == reading::Numbers::kAsWords && !options.quiet) {
        std::cerr << "mowa: " << lexicon::kWithoutPoliMorf << '\n';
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
    } catch (const SameFileError& error) {
        std::cerr << "mowa: " << error.what() << '\n';
        status = kExitUsage;
    }
    MBR_MBRUnload();
    return status;
}
