/*
 * Helpers for running the speech engine as a child process: they build its arguments, set up its
 * audio pipe, start it, decode what it sends and word its failures. The volume is split between
 * two places: SpeakingArguments passes a ratio between 0 and 1 to the engine, while DecodedGain
 * hands silence and amplification to DecodeAudio. The engine's messages are kept by
 * EngineMessages, and EngineReason picks the one line that EngineFailure quotes beside the exit
 * status.
 */
#include "mbrplay/engine.h"

#include <fcntl.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

namespace mbrplay {

namespace {

// The engine's reason for failing, when quoted in an error.
constexpr std::size_t kQuotedMessageRoom = 100;
// Engine messages kept while it runs, the latest ones; one line of them may be shown.
constexpr std::size_t kKeptMessageBytes = 4096;
// The engine writes its audio in pieces of a page. A pipe that holds many of them lets the
// audio be taken in large blocks whenever the sink is busy, and the engine go on meanwhile.
constexpr int kAudioPipeBytes = 1 << 20;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trimmed(std::string_view line) {
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
    return line;
}

bool IsWarning(std::string_view line) {
    constexpr std::string_view kWarning = "warning";
    if (line.size() < kWarning.size()) return false;
    // Only the line's characters are folded, as kWarning is lower case already. The cast matters:
    // tolower is undefined for a negative char, and the engine's text may hold any byte.
    return std::equal(kWarning.begin(), kWarning.end(), line.begin(),
                      [](char expected, char c) { return expected == std::tolower(static_cast<unsigned char>(c)); });
}

}  // namespace

// A path such as "-voice" would be taken for an option; "./-voice" names the same file.
std::string AsOperand(const std::string& path) { return path.compare(0, 1, "-") == 0 ? "./" + path : path; }

std::string RatioText(double ratio) {
    char text[32];
    // to_chars ignores the locale, so the decimal mark is a point wherever this runs. Six
    // significant digits turn 1.0 / 3 into "0.333333", and even with an exponent the text stays
    // far below 32 characters.
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, ratio, std::chars_format::general, 6);
    return std::string(text, written.ptr);
}

std::vector<std::string> SpeakingArguments(const std::string& voicePath, double timeRatio, double frequencyRatio,
                                           double volumeRatio) {
    std::vector<std::string> arguments = {"mbrola", "-e"};
    const auto addRatio = [&arguments](const char* option, double ratio) {
        if (ratio == 1.0) return;
        arguments.push_back(option);
        arguments.push_back(RatioText(ratio));
    };
    addRatio("-t", timeRatio);
    addRatio("-f", frequencyRatio);
    // A ratio of 0.5 goes to the engine as "-v 0.5". Zero and ratios above 1 are left out here
    // because DecodedGain covers them after decoding.
    if (volumeRatio > 0.0 && volumeRatio < 1.0) addRatio("-v", volumeRatio);
    arguments.push_back(AsOperand(voicePath));
    // These two stand for the standard streams, so they must not go through AsOperand, which would
    // make files of them.
    arguments.push_back("-");
    arguments.push_back("-.au");
    return arguments;
}

void SetNonBlocking(int fd, const char* failure) {
    // F_SETFL replaces all the status flags, so this suits a descriptor with no others to keep,
    // such as a new pipe's end.
    if (fcntl(fd, F_SETFL, O_NONBLOCK) != 0) throw std::system_error(errno, std::generic_category(), failure);
}

ChildProcess SpawnEngine(const std::string& enginePath, const std::vector<std::string>& arguments, UniqueFd input,
                        Pipe& audio, Pipe& messages) {
    try {
        ChildProcess engine = ChildProcess::Spawn(enginePath, arguments, input.Get(), audio.writeEnd.Get(), messages.writeEnd.Get());
        // The reading ends report the end of the stream only when no process holds a writing end,
        // so this process gives up its copies once the child has its own.
        audio.writeEnd.Reset();
        messages.writeEnd.Reset();
        return engine;
    } catch (const std::system_error& error) {
        throw PlayerError(ErrorText("cannot start the speech engine ").AddName(enginePath).Add(": " + error.code().message()));
    }
}

Pipe MakeAudioPipe() {
    Pipe audio = MakePipe();
    (void)fcntl(audio.readEnd.Get(), F_SETPIPE_SZ, kAudioPipeBytes);
    // Only the reading end is changed: the engine's writes still block when the pipe is full.
    SetNonBlocking(audio.readEnd.Get(), "cannot set up the engine's audio");
    return audio;
}

// The kernel may refuse the size MakeAudioPipe asks for, or round it up, hence the comparison with
// >=. A failed query gives -1 and counts as not roomy.
bool IsRoomy(const Pipe& audio) { return fcntl(audio.readEnd.Get(), F_GETPIPE_SZ) >= kAudioPipeBytes; }

void EngineMessages::Append(std::string_view bytes) {
    text_.append(bytes);
    if (text_.size() > kKeptMessageBytes) {
        // Keep whole lines only, so that no line's tail passes for a line.
        const std::size_t cut = text_.find('\n', text_.size() - kKeptMessageBytes);
        // With 5000 bytes held the search starts at 904; a newline found at 950 leaves the 4049
        // bytes from 951 on.
        text_.erase(0, cut == std::string::npos ? text_.size() : cut + 1);
    }
}

// The reason is shown as a quote: the engine quotes the phoneme line it choked on, which may
// hold any byte of the typed text, and the reason must stay one line that a terminal shows
// as it is.
std::string_view EngineReason(std::string_view messages) {
    std::string_view reason;
    while (!messages.empty()) {
        // A last line without a newline gives npos, which is cut to the length here; the same
        // limit below keeps remove_prefix within the view.
        const std::size_t newline = std::min(messages.find('\n'), messages.size());
        const std::string_view line = Trimmed(messages.substr(0, newline));
        messages.remove_prefix(std::min(newline + 1, messages.size()));
        if (line.empty()) continue;
        // A warning is held only until a better line comes: the first line that is no warning
        // wins, and with warnings alone the last one stays. The result points into `messages` and
        // must not outlive those bytes.
        reason = line;
        if (!IsWarning(line)) break;
    }
    return reason;
}

ErrorText QuotedReason(std::string_view messages) {
    ErrorText text;
    const std::string_view reason = EngineReason(messages);
    if (!reason.empty()) text.Add(": ").AddQuote(std::string(reason), kQuotedMessageRoom);
    return text;
}

std::string DescribeEnd(int status) {
    // The status is in wait's encoding, so the macros must take it apart before a number is shown.
    if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) {
        const int signalNumber = WTERMSIG(status);
        const char* name = strsignal(signalNumber);
        return "killed by signal " + std::to_string(signalNumber) + (name ? std::string(", ") + name : std::string());
    }
    return "wait status " + std::to_string(status);
}

ErrorText EngineName(const std::string& enginePath) { return ErrorText("the speech engine ").AddName(enginePath); }

ErrorText EngineFailure(const std::string& enginePath, const std::string& voicePath, const AuStreamDecoder& decoder,
                        const ErrorText& afterAudio, int status, std::string_view messages) {
    ErrorText text = EngineName(enginePath);
    // An engine that ended without a byte of audio is taken to have failed on its voice; otherwise
    // the caller's wording is used.
    if (decoder.BytesSeen() == 0) {
        text.Add(" could not load the voice \"").AddName(voicePath).Add("\"");
    } else {
        text.Add(afterAudio);
    }
    return text.Add(" (" + DescribeEnd(status) + ")").Add(QuotedReason(messages));
}

// Ratios of 0, 0.5 and 2 give gains of 0, 1 and 2: the 0.5 must not be applied again, as the
// engine has already done so.
double DecodedGain(double volumeRatio) { return volumeRatio == 0.0 ? 0.0 : std::max(volumeRatio, 1.0); }

std::int16_t Louder(std::int16_t sample, double gain) {
    constexpr double kFull = 32766;  // one below the limit, which rounding may not reach
    constexpr double kKnee = 0.7 * kFull;
    const double louder = std::abs(sample * gain);
    // Up to the knee, about 22936, the gain is exact; above it tanh bends the rest towards kFull,
    // so loud samples are squeezed instead of clipped. The curve leaves the knee with slope 1,
    // without a kink. A sample of 20000 at gain 2 would be 40000 and comes out near 32174.
    const double limited = louder <= kKnee ? louder : kKnee + (kFull - kKnee) * std::tanh((louder - kKnee) / (kFull - kKnee));
    return static_cast<std::int16_t>(std::lround(std::copysign(limited, static_cast<double>(sample))));
}

void DecodeAudio(AuStreamDecoder& decoder, const std::uint8_t* bytes, std::size_t size, std::vector<std::int16_t>& samples,
                 double gain, const std::string& enginePath) {
    // An index, not an iterator, because Feed may make the vector reallocate. Samples before it
    // have had their gain from earlier calls and must not get it twice.
    const std::size_t start = samples.size();
    try {
        decoder.Feed(bytes, size, samples);
    } catch (const std::runtime_error& error) {
        throw PlayerError(EngineName(enginePath).Add(" gave unusable audio: " + std::string(error.what())));
    }
    const auto made = samples.begin() + static_cast<std::ptrdiff_t>(start);
    if (gain == 0.0) {
        // Silence keeps the number of samples, and so the timing, and a bad header is still
        // reported.
        std::fill(made, samples.end(), std::int16_t{0});
    } else if (gain > 1.0) {
        // A gain of 1 skips this step, since Louder would bend samples above its knee even then.
        std::transform(made, samples.end(), made, [gain](std::int16_t sample) { return Louder(sample, gain); });
    }
}

}  // namespace mbrplay
