#pragma once

#include <dirent.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_files.h"

// A process as /proc/PID/stat shows it.
struct ProcessStat {
    pid_t pid = 0;
    std::string name;
    char state = 0;
    pid_t parent = 0;
    pid_t session = 0;
};

// The process as /proc shows it now; nullopt once it has gone (also while /proc is read).
inline std::optional<ProcessStat> StatOf(pid_t pid) {
    const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t open = stat.find('('), close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return std::nullopt;
    ProcessStat process;
    process.pid = pid;
    process.name = stat.substr(open + 1, close - open - 1);
    std::istringstream rest(stat.substr(close + 1));
    pid_t group = 0;
    if (!(rest >> process.state >> process.parent >> group >> process.session)) return std::nullopt;
    return process;
}

// Whether the process is asleep, waiting for something (not running, stopped or gone).
inline bool Asleep(pid_t pid) {
    const std::optional<ProcessStat> process = StatOf(pid);
    return process && process->state == 'S';
}

// The machine's processes at this moment; one that ends while they are read is left out.
inline std::vector<ProcessStat> Processes() {
    std::vector<ProcessStat> processes;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string pid = entry.path().filename();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        if (const std::optional<ProcessStat> process = StatOf(std::stoi(pid))) processes.push_back(*process);
    }
    return processes;
}

// The living processes whose parent is `parent` and whose name is `name`.
inline std::vector<pid_t> Children(pid_t parent, const std::string& name) {
    std::vector<pid_t> children;
    for (const ProcessStat& process : Processes()) {
        if (process.state != 'Z' && process.name == name && process.parent == parent) children.push_back(process.pid);
    }
    return children;
}

// The descriptors this process has open, but the one that reads the list.
inline std::set<int> OpenFds() {
    std::set<int> fds;
    DIR* directory = opendir("/proc/self/fd");
    if (!directory) return fds;
    const int own = dirfd(directory);
    while (const dirent* entry = readdir(directory)) {
        if (entry->d_name[0] == '.') continue;
        const int fd = std::atoi(entry->d_name);
        if (fd != own) fds.insert(fd);
    }
    closedir(directory);
    return fds;
}

// Whether this process has no child, running or ended and not yet reaped.
inline bool NoChildLeft() {
    int status = 0;
    return waitpid(-1, &status, WNOHANG) == -1 && errno == ECHILD;
}
