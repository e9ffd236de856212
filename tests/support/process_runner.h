#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/test_files.h"

extern char** environ;

// Runs the mowa program as a user would: standard input from a file, both outputs captured,
// in a working directory of the test's own, with settings added to or removed from the
// environment.
struct ProcessResult {
    int status = -1;  // exit status 0-255, or 128 + signal
    std::string out;
    std::string err;
};

struct RunOptions {
    std::string input;
    std::map<std::string, std::string> set;  // settings to add or replace
    std::vector<std::string> unset;          // settings to remove
    std::filesystem::path workDir;           // the program's working directory; must exist
    std::string program = MOWA_BINARY;
    std::vector<std::string> args;
};

inline ProcessResult RunProgram(const RunOptions& options) {
    const TempDir capture;
    const std::filesystem::path in = capture.path() / "stdin";
    const std::filesystem::path out = capture.path() / "stdout";
    const std::filesystem::path err = capture.path() / "stderr";
    WriteFile(in, options.input);

    std::map<std::string, std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const size_t eq = entry.find('=');
        if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& name : options.unset) env.erase(name);
    for (const auto& [name, value] : options.set) env[name] = value;
    std::vector<std::string> entries;
    for (const auto& [name, value] : env) entries.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (auto& entry : entries) envp.push_back(entry.data());
    envp.push_back(nullptr);

    const std::string program = std::filesystem::absolute(options.program).string();
    std::vector<std::string> words{program};
    words.insert(words.end(), options.args.begin(), options.args.end());
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    // The child runs in the test's directory; chdir around the spawn, as tests run one per process.
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(options.workDir);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    std::filesystem::current_path(here);
    posix_spawn_file_actions_destroy(&actions);

    ProcessResult result;
    if (spawned != 0) return result;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = ReadFile(out);
    result.err = ReadFile(err);
    return result;
}
