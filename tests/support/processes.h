#pragma once

#include <dirent.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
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

// The machine's processes at this moment; one that ends while they are read is left out.
inline std::vector<ProcessStat> Processes() {
    std::vector<ProcessStat> processes;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string pid = entry.path().filename();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string stat = ReadFile(entry.path() / "stat");
        const std::size_t open = stat.find('('), close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close < open) continue;
        ProcessStat process;
        process.pid = std::stoi(pid);
        process.name = stat.substr(open + 1, close - open - 1);
        std::istringstream rest(stat.substr(close + 1));
        pid_t group = 0;
        if (rest >> process.state >> process.parent >> group >> process.session) processes.push_back(process);
    }
    return processes;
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
