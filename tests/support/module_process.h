#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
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

#include "tests/support/test_files.h"

extern char** environ;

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
        const std::string program = words.at(0);
        int in[2];
        int out[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        std::map<std::string, std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            const std::size_t eq = entry.find('=');
            if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
        }
        for (const auto& [name, value] : set) env[name] = value;
        std::vector<std::string> entries;
        for (const auto& [name, value] : env) entries.push_back(name + "=" + value);
        std::vector<char*> envp;
        for (std::string& entry : entries) envp.push_back(entry.data());
        envp.push_back(nullptr);
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, Log().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int error = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        toModule_ = in[1];
        fromModule_ = out[0];
        if (error != 0) {
            pid_ = -1;
            throw std::runtime_error("cannot start " + program + ": " + std::strerror(error));
        }
    }
    ModuleProcess(const ModuleProcess&) = delete;
    ModuleProcess& operator=(const ModuleProcess&) = delete;
    ~ModuleProcess() {
        if (toModule_ >= 0) close(toModule_);
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            Wait();
        }
        close(fromModule_);
    }

    pid_t Pid() const { return pid_; }
    std::string LogText() const { return ReadFile(Log()); }

    void Send(const std::string& text) {
        for (std::size_t done = 0; done < text.size();) {
            const ssize_t put = write(toModule_, text.data() + done, text.size() - done);
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) throw std::runtime_error("cannot write to the module");
            done += static_cast<std::size_t>(put);
        }
    }
    void CloseInput() {
        close(toModule_);
        toModule_ = -1;
    }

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
            pollfd readable{fromModule_, POLLIN, 0};
            if (left <= 0 || poll(&readable, 1, static_cast<int>(left)) <= 0) break;
            char buffer[65536];
            const ssize_t got = read(fromModule_, buffer, sizeof buffer);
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
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            const timespec step{0, 5000000};
            nanosleep(&step, nullptr);
        }
        return std::nullopt;
    }

    std::vector<Said> got;  // what came before a limit passed or the output ended

private:
    std::filesystem::path Log() const { return scratch_.path() / "module.log"; }

    void Wait() {
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
    }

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

    TempDir scratch_;
    pid_t pid_ = -1;
    int toModule_ = -1;
    int fromModule_ = -1;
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
