// Times the output module at its own output, driven through its pipes as Speech Dispatcher
// drives it: the first audio after SPEAK for a module that has spoken before, STOP to its
// report, and a thousand one-word messages each cancelling the last (typing echo), with the
// module's processes, descriptors and memory before and after.
//
// usage: mowa_module_bench SD_MOWA [ROUNDS]
#include <dirent.h>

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

ModuleProcess& Started(ModuleProcess& module, const std::string& audio) {
    module.Send("INIT\nAUDIO\n" + audio + ".\n");
    if (!module.UntilLine("203 OK AUDIO")) Fail("it did not start", module);
    return module;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: mowa_module_bench SD_MOWA [ROUNDS]\n");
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
    module.Send("QUIT\n");
    module.UntilLine("210 ");
    return after.children == before.children && after.descriptors == before.descriptors ? 0 : 1;
}
