#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/polling.h"
#include "tests/support/test_files.h"

extern char** environ;

// The program NAME as the shell would find it on PATH; empty when it is not there.
inline std::filesystem::path FindOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const std::filesystem::path candidate = std::filesystem::path(dir.empty() ? "." : dir) / name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// The test's own environment with `unset` removed and `set` added or replaced, as NAME=value
// entries for a program it starts.
inline std::vector<std::string> EnvironmentWith(const std::map<std::string, std::string>& set,
                                                const std::vector<std::string>& unset = {}) {
    std::map<std::string, std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const size_t eq = entry.find('=');
        if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& name : unset) env.erase(name);
    for (const auto& [name, value] : set) env[name] = value;
    std::vector<std::string> entries;
    for (const auto& [name, value] : env) entries.push_back(name + "=" + value);
    return entries;
}

// The words as exec takes them, ending in a null pointer; they point into `words`.
inline std::vector<char*> ExecArray(std::vector<std::string>& words) {
    std::vector<char*> array;
    for (std::string& word : words) array.push_back(word.data());
    array.push_back(nullptr);
    return array;
}

// Runs the mowa program as a user would: standard input from a file, both outputs captured,
// in a working directory of the test's own, with settings added to or removed from the
// environment.
struct ProcessResult {
    int status = -1;  // exit status 0-255, or 128 + signal
    std::string out;
    std::string err;
};

// Only the system tests' executable knows where mowa is built; a unit test names its program.
#ifdef MOWA_BINARY
inline const char* const kMowaProgram = MOWA_BINARY;
#else
inline const char* const kMowaProgram = "";
#endif

struct RunOptions {
    std::string input;
    std::map<std::string, std::string> set;  // settings to add or replace
    std::vector<std::string> unset;          // settings to remove
    std::filesystem::path workDir;           // the program's working directory; the test's own when empty
    std::string program = kMowaProgram;
    std::vector<std::string> args;
    // The standard streams, when not the usual files: input read from this path instead of
    // `input`, output written to this path (then `out` stays empty), standard error into the same
    // file as standard output, and descriptors (0, 1, 2) the program starts without.
    std::string inputPath;
    std::string outputPath;
    bool errorIntoOutput = false;
    // The program leads a process group of its own, as a shell's job does, so that a signal
    // can go to it and its children at once as a terminal sends one.
    bool ownProcessGroup = false;
    std::vector<int> closed;
    // Descriptors of the test's own for the standard streams (a pipe, a socket, a terminal, a
    // file shared between runs), in place of the files above.
    int inputFd = -1;
    int outputFd = -1;
    int errorFd = -1;
};

// One run of the program, started at construction; Wait collects it. A run that is dropped
// without Wait is killed and reaped.
class RunningProgram {
public:
    explicit RunningProgram(const RunOptions& options) {
        if (options.program.empty()) {
            throw std::logic_error("unit tests do not run mowa: list this test's file among the system tests");
        }
        WriteFile(In(), options.input);

        std::vector<std::string> entries = EnvironmentWith(options.set, options.unset);
        const std::vector<char*> envp = ExecArray(entries);
        const std::string program = std::filesystem::absolute(options.program).string();
        std::vector<std::string> words{program};
        words.insert(words.end(), options.args.begin(), options.args.end());
        const std::vector<char*> argv = ExecArray(words);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Into the working directory first, so that the paths below are taken from there.
        if (!options.workDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.workDir.c_str());
        const std::string inPath = options.inputPath.empty() ? In().string() : options.inputPath;
        const std::string outPath = options.outputPath.empty() ? Out().string() : options.outputPath;
        if (options.inputFd >= 0) {
            posix_spawn_file_actions_adddup2(&actions, options.inputFd, 0);
        } else {
            posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
        }
        if (options.outputFd >= 0) {
            posix_spawn_file_actions_adddup2(&actions, options.outputFd, 1);
        } else {
            posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        }
        if (options.errorIntoOutput) {
            posix_spawn_file_actions_adddup2(&actions, 1, 2);
        } else if (options.errorFd >= 0) {
            posix_spawn_file_actions_adddup2(&actions, options.errorFd, 2);
        } else {
            posix_spawn_file_actions_addopen(&actions, 2, ErrorFile().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        }
        for (const int fd : options.closed) posix_spawn_file_actions_addclose(&actions, fd);

        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        if (options.ownProcessGroup) {
            posix_spawnattr_setpgroup(&attributes, 0);
            posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        }
        const int error = posix_spawn(&pid_, program.c_str(), &actions, &attributes, argv.data(), envp.data());
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        if (error != 0) {
            pid_ = -1;
            throw std::runtime_error("cannot start " + program + ": " + std::strerror(error));
        }
    }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;
    ~RunningProgram() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            Wait();
        }
    }

    pid_t Pid() const { return pid_; }
    // Where the program's standard error goes, unless the options send it elsewhere.
    std::filesystem::path ErrorFile() const { return capture_.path() / "stderr"; }

    // The run's end, or nullopt when it has not ended within `limit` (it is then left running).
    std::optional<ProcessResult> WaitFor(std::chrono::milliseconds limit) {
        const auto ended = [this] {
            siginfo_t info{};
            return waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid_;
        };
        if (pid_ > 0 && Eventually(ended, limit)) return Wait();
        return std::nullopt;
    }

    ProcessResult Wait() {
        ProcessResult result;
        if (pid_ <= 0) return result;
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        result.out = ReadFile(Out());
        result.err = ReadFile(ErrorFile());
        return result;
    }

private:
    std::filesystem::path In() const { return capture_.path() / "stdin"; }
    std::filesystem::path Out() const { return capture_.path() / "stdout"; }

    TempDir capture_;
    pid_t pid_ = -1;
};

inline ProcessResult RunProgram(const RunOptions& options) { return RunningProgram(options).Wait(); }

// The program with `args` in `dir`, in the C locale, its sound going to ALSA's null device.
inline RunOptions OnTheNullDevice(std::vector<std::string> args, const std::filesystem::path& dir) {
    RunOptions options;
    options.args = std::move(args);
    options.workDir = dir;
    options.set["LC_ALL"] = "C";
    options.set["MBRPLAY_DEVICE"] = "null";
    options.unset = {"MBRPLAY_WAV"};
    return options;
}

// The dialogue on a UTF-8 terminal with `line` typed, in `dir`, speaking into a WAV file there.
inline ProcessResult TypeIntoTheDialogue(const std::string& line, const std::filesystem::path& dir) {
    RunOptions options;
    options.input = line + "\n";
    options.workDir = dir;
    options.set["LC_ALL"] = "C.UTF-8";
    options.set["MBRPLAY_WAV"] = (dir / "speech.wav").string();
    return RunProgram(options);
}
