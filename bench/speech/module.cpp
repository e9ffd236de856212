// Times the output module at its own output, driven through its pipes as Speech Dispatcher
// drives it: the first audio after SPEAK for a module that has spoken before, STOP to its
// report, and a thousand one-word messages each cancelling the last (typing echo), with the
// module's processes, descriptors and memory before and after; the length of a paragraph's
// speech at the top rate against the normal one; and a soak of a screen reader's hour of mixed
// messages, with the engine killed and stopped at random points.
//
// usage: mowa_module_bench SD_MOWA [ROUNDS [SOAK_MESSAGES]]
#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/module_process.h"

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

// The first sentence of every message, and the one timed to its first audio.
const char kSentence[] = "Kot pije mleko z miski.";

struct Usage {
    long residentKb = 0;
    int descriptors = 0;
    int children = 0;
};

Usage UsageOf(pid_t pid) {
    Usage usage;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) usage.residentKb = std::strtol(line.c_str() + 6, nullptr, 10);
    }
    if (DIR* fds = opendir(("/proc/" + std::to_string(pid) + "/fd").c_str())) {
        while (const dirent* entry = readdir(fds)) usage.descriptors += entry->d_name[0] != '.';
        closedir(fds);
    }
    std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    for (std::string child; children >> child;) ++usage.children;
    return usage;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(fraction * static_cast<double>(values.size())))];
}

[[noreturn]] void Fail(const std::string& what, ModuleProcess& module) {
    std::fprintf(stderr, "mowa_module_bench: %s\n%s", what.c_str(), module.LogText().c_str());
    std::exit(1);
}

// From the data's last line to the first audio (the first audio event through the server, the
// BEGIN that comes right before the first samples go to a sound device), and from STOP to its
// report, which comes once the audio is dropped.
void TimeMessages(ModuleProcess& module, int rounds, bool serverAudio, const char* path) {
    std::vector<double> firstAudio;
    std::vector<double> stopped;
    // A device that plays at once (null) would be through a short message before its STOP.
    std::string text = kSentence;
    while (text.size() < 2000) text += std::string(" ") + kSentence;
    for (int round = 0; round <= rounds; ++round) {
        module.Send("SPEAK\n");
        if (!module.UntilLine("202 ")) Fail("no reply to SPEAK", module);
        const auto sent = Clock::now();
        module.Send("<speak>" + text + "</speak>\n.\n");
        const auto audio = serverAudio ? module.UntilAudio(std::chrono::seconds(10)) : module.UntilLine("701 BEGIN");
        if (!audio) Fail("no audio", module);
        const Clock::time_point audioAt = audio->back().at;
        const auto stopAt = Clock::now();
        module.Send("STOP\n");
        const auto stop = module.Until([](const std::string& line) { return line == "703 STOP" || line == "702 END"; },
                                       std::chrono::seconds(10));
        if (!stop) Fail("no report of the stop", module);
        // The first round starts the engine's work; the others are of a module that has spoken.
        if (round == 0) continue;
        firstAudio.push_back(Milliseconds(audioAt - sent).count());
        if (stop->back().line == "703 STOP") stopped.push_back(Milliseconds(stop->back().at - stopAt).count());
    }
    std::printf("| first audio after SPEAK (\"%s\"), %s | %.2f ms | %.2f ms | %.2f ms |\n", kSentence, path,
                Median(firstAudio), Percentile(firstAudio, 0.9), *std::max_element(firstAudio.begin(), firstAudio.end()));
    if (stopped.empty()) Fail("every message ended before its STOP", module);
    std::printf("| STOP to its report, the audio dropped, %s | %.3f ms | %.3f ms | %.3f ms |\n", path, Median(stopped),
                Percentile(stopped, 0.9), *std::max_element(stopped.begin(), stopped.end()));
}

// Typing echo: each word's message cancelled by the next once its speech has begun, as the
// server sends them.
void Echo(ModuleProcess& module, int words) {
    const auto start = Clock::now();
    for (int word = 0; word < words; ++word) {
        module.Send("SPEAK\n<speak>słowo " + std::to_string(word) + "</speak>\n.\n");
        if (!module.UntilAudio(std::chrono::seconds(10))) Fail("word " + std::to_string(word) + " was not spoken", module);
        module.Send("STOP\n");
        if (!module.Until([](const std::string& line) { return line == "703 STOP" || line == "702 END"; })) {
            Fail("word " + std::to_string(word) + " did not end", module);
        }
    }
    const double each = Milliseconds(Clock::now() - start).count() / words;
    std::printf("| %d one-word messages, each begun and cancelled by the next | %.2f ms each | | |\n", words, each);
}

bool Ends(const std::string& line) { return line == "702 END" || line == "703 STOP" || line == "704 PAUSE"; }

// The samples of a message's whole speech at `rate`.
std::size_t SpeechLength(ModuleProcess& module, const std::string& text, int rate) {
    module.Send("SET\nrate=" + std::to_string(rate) + "\n.\n");
    if (!module.UntilLine("203 OK SETTINGS RECEIVED")) Fail("no reply to SET", module);
    module.Send("SPEAK\n<speak>" + text + "</speak>\n.\n");
    const auto said = module.Until(Ends, std::chrono::seconds(60));
    if (!said) Fail("the paragraph did not end", module);
    std::size_t samples = 0;
    for (const ModuleProcess::Said& item : *said) samples += item.audio.size();
    return samples;
}

// How the rate scale stretches a paragraph's speech, for a module started and given the
// server's audio.
void Rates(ModuleProcess& module, const char* name) {
    const std::string paragraph =
        "Wczoraj wieczorem poszliśmy do kina na nowy film. Sala była pełna, a widzowie śmiali się do końca. "
        "Czy pójdziesz z nami w przyszłym tygodniu?";
    module.Send("SET\nlanguage=pl\n.\n");
    module.UntilLine("203 OK SETTINGS RECEIVED");
    const double normal = static_cast<double>(SpeechLength(module, paragraph, 0));
    const double fastest = static_cast<double>(SpeechLength(module, paragraph, 100));
    const double slowest = static_cast<double>(SpeechLength(module, paragraph, -100));
    std::printf("| %s: a paragraph of three sentences | rate 100: %.2f times as fast | rate -100: %.2f times as long |\n",
                name, normal / fastest, slowest / normal);
    module.Send("SET\nrate=0\n.\n");
    module.UntilLine("203 OK SETTINGS RECEIVED");
}

// The same for eSpeak NG's module, where it is installed.
void EspeakRates() {
    const char* program = "/usr/lib/speech-dispatcher-modules/sd_espeak-ng";
    const char* config = "/etc/speech-dispatcher/modules/espeak-ng.conf";
    if (access(program, X_OK) != 0) {
        std::printf("| sd_espeak-ng | not installed (speech-dispatcher-espeak-ng) | |\n");
        return;
    }
    ModuleProcess espeak(program, config);
    espeak.Send("INIT\n");
    if (!espeak.UntilLine("299 ")) {
        std::printf("| sd_espeak-ng | did not start | |\n");
        return;
    }
    espeak.Send("AUDIO\naudio_output_method=server\n.\n");
    espeak.UntilLine("203 ");
    Rates(espeak, "sd_espeak-ng");
    espeak.Send("QUIT\n");
}

// A screen reader's hour: messages, characters and keys, most cancelled by the next, some
// paused, with the engine killed or stopped now and then. Every command is answered and every
// message ends with an event.
void Soak(ModuleProcess& module, int messages) {
    std::srand(1);
    const char* texts[] = {"Plik", "Otwórz dokument", "Kot pije mleko z miski.", "Menu główne, 5 pozycji",
                           "Czy zapisać zmiany w pliku <mark name=\"m\"/>raport.odt?"};
    const char* characters[] = {"a", "ż", "\xF0\x9F\x98\x80", "\t", "7"};
    const char* keys[] = {"enter", "shift_tab", "control_alt_delete", "kp-5", "up"};
    const Usage before = UsageOf(module.Pid());
    const auto start = Clock::now();
    int faults = 0;
    for (int at = 0; at < messages; ++at) {
        const int kind = std::rand() % 10;
        if (kind < 6) {
            module.Send(std::string("SPEAK\n<speak>") + texts[std::rand() % 5] + "</speak>\n.\n");
        } else if (kind < 8) {
            module.Send(std::string("CHAR\n") + characters[std::rand() % 5] + "\n.\n");
        } else {
            module.Send(std::string("KEY\n") + keys[std::rand() % 5] + "\n.\n");
        }
        if (!module.UntilLine("200 OK SPEAKING", std::chrono::seconds(10))) Fail("a message was not taken", module);
        if (std::rand() % 200 == 0) {
            std::ifstream children("/proc/" + std::to_string(module.Pid()) + "/task/" + std::to_string(module.Pid()) +
                                   "/children");
            pid_t engine = 0;
            if (children >> engine && engine > 0) kill(engine, std::rand() % 2 ? SIGKILL : SIGSTOP);
            ++faults;
        }
        // Most are cancelled by the next, as a screen reader's are; some pause, some play out.
        const int ending = std::rand() % 10;
        if (ending < 7) module.Send("STOP\n");
        if (ending == 7) module.Send("PAUSE\n");
        if (!module.Until(Ends, std::chrono::seconds(20))) Fail("message " + std::to_string(at) + " never ended", module);
    }
    const Usage after = UsageOf(module.Pid());
    std::printf("\nsoak: %d messages, %d engine faults, in %.0f s; every message ended; resident memory %ld kB before, "
                "%ld kB after; descriptors %d, %d\n",
                messages, faults, Milliseconds(Clock::now() - start).count() / 1000, before.residentKb, after.residentKb,
                before.descriptors, after.descriptors);
}

ModuleProcess& Started(ModuleProcess& module, const std::string& audio) {
    module.Send("INIT\nAUDIO\n" + audio + ".\n");
    if (!module.UntilLine("203 OK AUDIO")) Fail("it did not start", module);
    return module;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: mowa_module_bench SD_MOWA [ROUNDS [SOAK_MESSAGES]]\n");
        return 2;
    }
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 200;
    std::printf("| sd_mowa, at its output | median | 90th percentile | longest |\n|---|---|---|---|\n");
    {
        ModuleProcess device(argv[1], "");
        TimeMessages(Started(device, "audio_output_method=alsa\naudio_alsa_device=null\n"), rounds, false,
                     "on the ALSA device null");
    }
    ModuleProcess module(argv[1], "");
    TimeMessages(Started(module, "audio_output_method=server\n"), rounds, true, "through the server");
    Echo(module, 10);
    const Usage before = UsageOf(module.Pid());
    Echo(module, 1000);
    const Usage after = UsageOf(module.Pid());
    std::printf("\nacross the 1000: resident memory %ld kB before, %ld kB after; descriptors %d, %d; child processes "
                "%d, %d\n",
                before.residentKb, after.residentKb, before.descriptors, after.descriptors, before.children,
                after.children);
    std::printf("\n| module | | |\n|---|---|---|\n");
    Rates(module, "sd_mowa");
    EspeakRates();
    Soak(module, argc > 3 ? std::atoi(argv[3]) : 1000);
    module.Send("QUIT\n");
    module.UntilLine("210 ");
    return after.children == before.children && after.descriptors == before.descriptors ? 0 : 1;
}
