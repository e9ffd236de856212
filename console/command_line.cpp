#include "console/command_line.h"

#include <getopt.h>

#include <charconv>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/exit_status.h"
#include "console/text_mode.h"
#include "front/text_encoding.h"

namespace {

constexpr int kExitDone = 0;  // help or version shown

constexpr const char* kHelp =
    "Usage: mowa                        type one sentence and hear it\n"
    "  or:  mowa [OPTION]... TEXT...    speak TEXT\n"
    "  or:  mowa [OPTION]... -f FILE    speak the text of FILE\n"
    "Speak Polish text with the MBROLA voice pl1, sentence by sentence.\n"
    "\n"
    "  -f, --file=FILE       read the text from FILE; - is standard input\n"
    "  -w, --wav=FILE        write the speech to FILE: WAV, or FLAC, Ogg, Opus or MP3\n"
    "                        by its extension; - is a WAV stream on standard output\n"
    "  -d, --device=NAME     play on the ALSA device NAME (see aplay -L)\n"
    "      --rate=PERCENT    speed, 25 to 400; 100 is the voice as it is, 200 twice as fast\n"
    "      --pitch=PERCENT   pitch, 25 to 400; 200 is an octave higher\n"
    "      --volume=PERCENT  volume, 0 to 400; 200 is twice as loud\n"
    "      --pho=FILE        also write the phonemes to FILE; - is standard output\n"
    "      --list            print the listing of each sentence on standard output\n"
    "      --digits          read numbers digit by digit, as the dialogue does\n"
    "  -m, --ssml            the text is SSML: break, say-as, sub, prosody, emphasis;\n"
    "                        other tags say nothing, their text is read\n"
    "      --punct[=CHARS]   say the punctuation marks by name: all, or those of CHARS\n"
    "      --spell           spell the text letter by letter\n"
    "      --capitals        with --spell, say \"duże\" before a capital letter\n"
    "      --plain-prosody   the dialogue's prosody: one pitch, one vowel length\n"
    "      --force           speak a file even when it is not text (NUL or control bytes)\n"
    "      --encoding=NAME   the text's encoding (iconv -l); by default UTF-8, or the\n"
    "                        Polish code page its letters fit\n"
    "  -x, --phonemes        print each sentence's phonemes (the voice's symbols) on\n"
    "                        standard output instead of speaking\n"
    "      --ipa             the same in the IPA\n"
    "  -q, --quiet           no progress and no warnings on standard error\n"
    "  -h, --help            show this help and exit\n"
    "  -V, --version         show the version and exit\n"
    "\n"
    "Examples:\n"
    "  mowa 'Kot pije mleko.'\n"
    "  mowa -w rozdzial.wav -f rozdzial.txt\n"
    "  printf '%s' \"$TEXT\" | mowa -q --rate 150 -f -\n"
    "  mowa --ipa 'Zażółć gęślą jaźń.'\n"
    "\n"
    "Exit status: 0 spoken, 1 out of memory, 2 phoneme file not written, 3 not spoken,\n"
    "4 text not read, not text, or standard output not written, 64 usage error,\n"
    "255 voice or engine missing.\n";

constexpr char kVersion[] =
    "mowa " MOWA_VERSION "\n"
    "License GPL-3.0-or-later: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

// Long options without a short form.
enum : int { kRate = 256, kPitch, kVolume, kPho, kList, kDigits, kPlainProsody, kForce, kEncoding, kIpa, kPunct, kSpell, kCapitals };

constexpr option kLongOptions[] = {
    {"file", required_argument, nullptr, 'f'},
    {"wav", required_argument, nullptr, 'w'},
    {"device", required_argument, nullptr, 'd'},
    {"rate", required_argument, nullptr, kRate},
    {"pitch", required_argument, nullptr, kPitch},
    {"volume", required_argument, nullptr, kVolume},
    {"pho", required_argument, nullptr, kPho},
    {"list", no_argument, nullptr, kList},
    {"digits", no_argument, nullptr, kDigits},
    {"ssml", no_argument, nullptr, 'm'},
    {"punct", optional_argument, nullptr, kPunct},
    {"spell", no_argument, nullptr, kSpell},
    {"capitals", no_argument, nullptr, kCapitals},
    {"plain-prosody", no_argument, nullptr, kPlainProsody},
    {"force", no_argument, nullptr, kForce},
    {"encoding", required_argument, nullptr, kEncoding},
    {"phonemes", no_argument, nullptr, 'x'},
    {"ipa", no_argument, nullptr, kIpa},
    {"quiet", no_argument, nullptr, 'q'},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};
// The leading "+" would stop at the first operand; without it, options may follow the text.
constexpr const char* kShortOptions = ":f:w:d:mxqhV";

class UsageError {
public:
    explicit UsageError(std::string problem) : problem_(std::move(problem)) {}
    const std::string& Problem() const { return problem_; }

private:
    std::string problem_;
};

bool IsAmbiguous(const std::string& longOption) {
    const std::string_view prefix = std::string_view(longOption).substr(2);
    int matches = 0;
    for (const option& entry : kLongOptions) {
        if (entry.name && std::string_view(entry.name).compare(0, prefix.size(), prefix) == 0) ++matches;
    }
    return matches > 1;
}

const option* OptionOf(int code) {
    for (const option& entry : kLongOptions) {
        if (entry.name && entry.val == code) return &entry;
    }
    return nullptr;
}

// The option as the user wrote it: a long one from its word, without a value.
std::string GivenName(const std::string& word, int code) {
    if (word.compare(0, 2, "--") == 0) return word.substr(0, word.find('='));
    return "-" + std::string(1, static_cast<char>(code));
}

// What getopt_long refused, `word` being the argument it stopped at. It leaves optopt 0 for an
// unknown long option, sets it to the option's code for a long option given a value it does
// not take, and to the letter for an unknown short one (whose word may lie further on).
std::string RefusalOf(const std::string& word) {
    if (optopt == 0) {
        const std::string given = GivenName(word, 0);
        return (IsAmbiguous(given) ? "ambiguous option '" : "unknown option '") + given + "'";
    }
    if (OptionOf(optopt)) return "option '" + GivenName(word, optopt) + "' takes no value";
    return "unknown option '-" + std::string(1, static_cast<char>(optopt)) + "'";
}

int Percent(const char* name, const char* value, int lowest, int highest) {
    const std::string_view text = value;
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || number < lowest || number > highest) {
        throw UsageError(std::string("--") + name + " takes a whole number from " + std::to_string(lowest) + " to " +
                         std::to_string(highest) + ", not '" + text.data() + "'");
    }
    return number;
}

enum class Request { kSpeak, kHelp, kVersion };

Request Parse(int argc, char** argv, TextModeOptions& options) {
    std::optional<std::string> file;
    std::optional<std::string> wav;
    std::optional<std::string> device;
    Request request = Request::kSpeak;
    opterr = 0;
    optind = 0;  // a full new start of getopt's scan
    for (int code; (code = getopt_long(argc, argv, kShortOptions, kLongOptions, nullptr)) != -1;) {
        switch (code) {
            case 'f':
                if (file) throw UsageError("-f may be given only once");
                file = optarg;
                break;
            case 'w':
                wav = optarg;
                break;
            case 'd':
                device = optarg;
                break;
            case kRate:
                options.speech.timeRatio = 100.0 / Percent("rate", optarg, 25, 400);
                break;
            case kPitch:
                options.speech.frequencyRatio = Percent("pitch", optarg, 25, 400) / 100.0;
                break;
            case kVolume:
                options.speech.volumeRatio = Percent("volume", optarg, 0, 400) / 100.0;
                break;
            case kPho:
                options.phonemeFile = optarg;
                if (options.phonemeFile.empty()) throw UsageError("--pho needs a file name");
                break;
            case kList:
                options.list = true;
                break;
            case kDigits:
                options.numbers = reading::Numbers::kDigitByDigit;
                break;
            case kPunct:
                options.form.punctuation = optarg ? PunctuationChoice{Punctuation::kSome, std::string(optarg), {}}
                                                  : PunctuationChoice{Punctuation::kAll, {}, {}};
                break;
            case kSpell:
                options.form.spell = true;
                break;
            case kCapitals:
                options.form.capitals = CapitalLetters::kSpell;
                break;
            case kPlainProsody:
                options.prosody = ProsodyModel::kDialogue;
                break;
            case kForce:
                options.force = true;
                break;
            case 'm':
                options.ssml = true;
                break;
            case 'x':
                options.transcription = CSentence::Notation::kVoiceSymbols;
                break;
            case kIpa:
                options.transcription = CSentence::Notation::kIpa;
                break;
            case kEncoding:
                options.encoding = optarg;
                try {
                    ToUtf8 known(options.encoding);
                } catch (const UnknownEncodingError& error) {
                    throw UsageError(error.what());
                }
                break;
            case 'q':
                options.quiet = true;
                break;
            case 'h':
                if (request == Request::kSpeak) request = Request::kHelp;
                break;
            case 'V':
                if (request == Request::kSpeak) request = Request::kVersion;
                break;
            case ':':
                throw UsageError("option '" + GivenName(argv[optind - 1], optopt) + "' needs a value");
            default:
                throw UsageError(RefusalOf(argv[optind - 1]));
        }
    }
    if (request != Request::kSpeak) return request;

    std::string words;
    for (int i = optind; i < argc; ++i) words += (i > optind ? " " : "") + std::string(argv[i]);
    if (file && optind < argc) throw UsageError("give either TEXT or -f FILE, not both");
    if (!file && optind == argc) throw UsageError("nothing to speak: give TEXT or -f FILE");
    if (wav && device) throw UsageError("give either -w or -d, not both");
    if (options.form.capitals != CapitalLetters::kNone && !options.form.spell) {
        throw UsageError("--capitals tells capital letters in spelling: give --spell too");
    }
    if (options.transcription && (wav || device || !options.phonemeFile.empty() || options.list)) {
        throw UsageError("-x and --ipa print the pronunciation and speak nothing: leave out -w, -d, --pho and --list");
    }
    if (wav && wav->empty()) throw UsageError("-w needs a file name");
    if (device && device->empty()) throw UsageError("-d needs a device name");
    if (wav && *wav == "-" && options.list) throw UsageError("--list cannot go with -w -, which takes standard output");
    if (wav && *wav == "-" && options.phonemeFile == "-") {
        throw UsageError("--pho - cannot go with -w -, which takes standard output");
    }
    if (options.list && options.phonemeFile == "-") {
        throw UsageError("--list cannot go with --pho -, which takes standard output");
    }

    options.fromFile = file.has_value();
    options.text = file ? *file : words;
    if (wav && *wav == "-") {
        options.speech.wavToStandardOutput = true;
    } else if (wav) {
        options.speech.wavFile = *wav;
    }
    if (device) {
        options.speech.device = *device;
        options.speech.deviceAdvice = "; give -d an ALSA device that exists (aplay -L lists them), or -w a WAV file";
    }
    return Request::kSpeak;
}

}  // namespace

int RunCommandLine(int argc, char** argv, const EndingSignals& signals) {
    TextModeOptions options;
    options.speech.signals = &signals;
    Request request;
    try {
        request = Parse(argc, argv, options);
    } catch (const UsageError& error) {
        std::cerr << "mowa: " << error.Problem() << "\nTry 'mowa --help'.\n";
        return kExitUsage;
    }
    switch (request) {
        case Request::kHelp:
            std::cout << kHelp << std::flush;
            return kExitDone;
        case Request::kVersion:
            std::cout << kVersion << std::flush;
            return kExitDone;
        case Request::kSpeak:
            break;
    }
    return RunTextMode(options);
}
