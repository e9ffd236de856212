#pragma once

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/process_runner.h"
#include "tests/support/test_files.h"

// The output module sd_mowa driven through its own pipes, as Speech Dispatcher drives it:
// commands written to its standard input, its replies, events and audio read from its
// standard output, its log (standard error) kept in a file.
class ModuleProcess {
public:
    using Clock = std::chrono::steady_clock;

    // One thing the module said: a line, or a block of audio (its 705 AUDIO event, decoded).
    struct Said {
        std::string line;  // empty for audio
        std::vector<std::int16_t> audio;
        std::uint32_t sampleRate = 0;
        Clock::time_point at;
        bool IsAudio() const { return line.empty(); }
    };

    // Starts `program` with `configPath` as its argument and the environment changed by `set`.
    ModuleProcess(const std::string& program, const std::string& configPath,
                  const std::map<std::string, std::string>& set = {})
        : ModuleProcess(std::vector<std::string>{program, configPath}, set) {}
    // Starts the command (the program first), as a tool such as valgrind runs the module.
    explicit ModuleProcess(std::vector<std::string> words, const std::map<std::string, std::string>& set = {}) {
        int in[2];
        int out[2];
        if (pipe2(in, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        toModule_.emplace(in[1]);
        const Descriptor moduleIn(in[0]);  // the module's ends, closed here once it has them
        if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        fromModule_.emplace(out[0]);
        const Descriptor moduleOut(out[1]);
        RunOptions options;
        options.program = words.at(0);
        options.args.assign(words.begin() + 1, words.end());
        options.set = set;
        options.inputFd = moduleIn.get();
        options.outputFd = moduleOut.get();
        module_.emplace(options);
    }
    ModuleProcess(const ModuleProcess&) = delete;
    ModuleProcess& operator=(const ModuleProcess&) = delete;

    pid_t Pid() const { return module_->Pid(); }
    std::string LogText() const { return ReadFile(module_->ErrorFile()); }

    void Send(const std::string& text) {
        for (std::size_t done = 0; done < text.size();) {
            const ssize_t put = write(toModule_->get(), text.data() + done, text.size() - done);
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) throw std::runtime_error("cannot write to the module");
            done += static_cast<std::size_t>(put);
        }
    }
    void CloseInput() { toModule_.reset(); }

    // What the module says until `last` is true of a line it says (that line included), or
    // `limit` has passed, or its output ends; nullopt in the last two cases, with what came
    // in `got`.
    std::optional<std::vector<Said>> Until(const std::function<bool(const std::string&)>& last,
                                           std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        return UntilSaid([&last](const Said& said) { return !said.IsAudio() && last(said.line); }, limit);
    }
    // Until the first audio.
    std::optional<std::vector<Said>> UntilAudio(std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        return UntilSaid([](const Said& said) { return said.IsAudio(); }, limit);
    }
    std::optional<std::vector<Said>> UntilSaid(const std::function<bool(const Said&)>& last,
                                               std::chrono::milliseconds limit) {
        std::vector<Said> said;
        const auto deadline = Clock::now() + limit;
        for (;;) {
            while (std::optional<Said> next = Next()) {
                said.push_back(std::move(*next));
                if (last(said.back())) return said;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            pollfd readable{fromModule_->get(), POLLIN, 0};
            if (left <= 0 || poll(&readable, 1, static_cast<int>(left)) <= 0) break;
            char buffer[65536];
            const ssize_t got = read(fromModule_->get(), buffer, sizeof buffer);
            if (got <= 0) break;
            pending_.append(buffer, static_cast<std::size_t>(got));
        }
        got = std::move(said);
        return std::nullopt;
    }
    // Until a line that starts with `prefix`.
    std::optional<std::vector<Said>> UntilLine(const std::string& prefix,
                                               std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        return Until([&prefix](const std::string& line) { return line.rfind(prefix, 0) == 0; }, limit);
    }

    // The module's exit status, once it has ended by itself within `limit`.
    std::optional<int> Exit(std::chrono::milliseconds limit) {
        const std::optional<ProcessResult> ended = module_->WaitFor(limit);
        if (!ended) return std::nullopt;
        return ended->status;
    }

    std::vector<Said> got;  // what came before a limit passed or the output ended

private:
    // The next whole line or audio event of what has been read.
    std::optional<Said> Next() {
        const std::size_t newline = pending_.find('\n');
        if (newline == std::string::npos) return std::nullopt;
        std::string line = pending_.substr(0, newline);
        pending_.erase(0, newline + 1);
        Said said;
        said.at = Clock::now();
        static const std::string kAudio("705-AUDIO\0", 10);
        if (line.compare(0, 4, "705-") == 0 && line.compare(0, kAudio.size(), kAudio) != 0) {
            if (line.compare(0, 16, "705-sample_rate=") == 0) sampleRate_ = static_cast<std::uint32_t>(std::stoul(line.substr(16)));
            return Next();  // the audio's encoding, kept for the audio
        }
        if (line == "705 AUDIO") return Next();
        if (line.compare(0, kAudio.size(), kAudio) == 0) {
            std::string bytes;
            for (std::size_t i = kAudio.size(); i < line.size(); ++i) {
                if (line[i] == 0x7D && i + 1 < line.size()) {
                    bytes += static_cast<char>(line[++i] ^ 0x20);
                } else {
                    bytes += line[i];
                }
            }
            said.audio.resize(bytes.size() / 2);
            std::memcpy(said.audio.data(), bytes.data(), said.audio.size() * 2);
            said.sampleRate = sampleRate_;
            return said;
        }
        said.line = std::move(line);
        return said;
    }

    // The pipes' ends outlive the module, which is killed and reaped first when it is still running.
    std::optional<Descriptor> toModule_;
    std::optional<Descriptor> fromModule_;
    std::optional<RunningProgram> module_;
    std::string pending_;
    std::uint32_t sampleRate_ = 0;
};

// The lines of what the module said, audio left out.
inline std::vector<std::string> LinesOf(const std::vector<ModuleProcess::Said>& said) {
    std::vector<std::string> lines;
    for (const ModuleProcess::Said& item : said) {
        if (!item.IsAudio()) lines.push_back(item.line);
    }
    return lines;
}

// The audio of what the module said, end to end.
inline std::vector<std::int16_t> AudioOf(const std::vector<ModuleProcess::Said>& said) {
    std::vector<std::int16_t> audio;
    for (const ModuleProcess::Said& item : said) audio.insert(audio.end(), item.audio.begin(), item.audio.end());
    return audio;
}
