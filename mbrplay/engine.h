#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "mbrplay/au_stream.h"
#include "mbrplay/error_text.h"
#include "mbrplay/posix_handles.h"

// What every run of the engine shares: its command line, its start, its pipes, its audio and
// its messages.

namespace mbrplay {

// What an engine asked to stop gets before it is killed.
inline constexpr std::chrono::milliseconds kEngineGrace{500};

// Keeps a file name that starts with "-" from being read as an engine option.
std::string AsOperand(const std::string& path);

// A ratio as the engine reads it (an option's value, a ";; T=" command), written the same in
// every locale.
std::string RatioText(double ratio);

// The arguments (argv[0] first) of an engine that speaks phoneme text from its standard input
// as .au audio on its standard output, with unknown diphones made silence:
// `mbrola -e [-t TIME] [-f FREQUENCY] [-v VOLUME] VOICE - -.au`. A ratio of 1, the voice as it
// is, needs no option. Only a volume below 1 goes to the engine: it refuses 0, whose silence
// the caller makes, and it clips a louder one, which the caller makes through its limiter
// (DecodeAudio with DecodedGain).
std::vector<std::string> SpeakingArguments(const std::string& voicePath, double timeRatio, double frequencyRatio,
                                           double volumeRatio);

// Sets O_NONBLOCK on `fd`; throws std::system_error saying `failure` when the system refuses.
void SetNonBlocking(int fd, const char* failure);

// Starts the engine on `input`, the write ends of `audio` and `messages` as its standard output
// and error; they are closed here after, as only the engine may hold them, or its end would
// never be seen. Throws PlayerError when the engine cannot be started.
ChildProcess SpawnEngine(const std::string& enginePath, const std::vector<std::string>& arguments, UniqueFd input,
                        Pipe& audio, Pipe& messages);

// The engine's audio pipe: large where the system allows it (the default size still works,
// only in smaller pieces), and read without blocking so that it can be emptied in one turn.
Pipe MakeAudioPipe();
// Whether the pipe is as large as MakeAudioPipe asks: a pipe of the default size would fill
// while the audio gathers and hold up the engine.
bool IsRoomy(const Pipe& audio);

// What the engine wrote on its standard error, the latest lines only, for the reason of a
// failure.
class EngineMessages {
public:
    void Append(std::string_view bytes);
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// The engine's own reason for failing in `messages`, as a quote for an error text: its
// warnings come first and its fatal message may be followed by advice, so the reason is the
// first line that is not a warning; empty when it said nothing.
std::string_view EngineReason(std::string_view messages);

// ": REASON" with the engine's reason quoted, or nothing when it said none.
ErrorText QuotedReason(std::string_view messages);

// How a process ended, from its wait status: "exit status 1", "killed by signal 9, Killed".
std::string DescribeEnd(int status);

// "the speech engine "PATH"", the start of the engine's failures.
ErrorText EngineName(const std::string& enginePath);

// The failure of an engine that ended with `status`, with its reason from `messages`. It loads
// the voice before it writes anything: an end before its first byte of audio is the voice's,
// one after it is said by `afterAudio` (" failed on ...").
ErrorText EngineFailure(const std::string& enginePath, const std::string& voicePath, const AuStreamDecoder& decoder,
                        const ErrorText& afterAudio, int status, std::string_view messages);

// What the decoder does to the engine's samples at a volume: 0 makes them silence, 1 leaves
// them as the engine made them, more makes them louder through a limiter.
double DecodedGain(double volumeRatio);

// `sample` times `gain` (above 1), bent towards the limit above 70 % of full scale, so that no
// sample clips and the loud ones keep their shape.
std::int16_t Louder(std::int16_t sample, double gain);

// Appends the samples that the engine's `bytes` complete to `samples`, at `gain` (DecodedGain).
// Throws PlayerError when the audio is unusable.
void DecodeAudio(AuStreamDecoder& decoder, const std::uint8_t* bytes, std::size_t size, std::vector<std::int16_t>& samples,
                 double gain, const std::string& enginePath);

}  // namespace mbrplay
