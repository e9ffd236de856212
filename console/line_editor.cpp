#include "console/line_editor.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "platform/loaded_symbol.h"

namespace {

constexpr char kLibedit[] = "libedit.so.2";
constexpr int kHistoryLines = 500;

// The calls of libedit's readline interface made here, bound from the library, which is loaded
// only when the dialogue reads from a terminal: every other run is spared its loading.
struct Libedit {
    char* (*readline)(const char*);
    void (*usingHistory)();
    int (*readHistory)(const char*);
    int (*writeHistory)(const char*);
    int (*addHistory)(const char*);
    int (*truncateHistory)(const char*, int);
};

// Loaded once and kept; nothing when it is missing, and the line is then read as from a pipe.
const Libedit* LoadedLibedit() {
    static const std::optional<Libedit> libedit = []() -> std::optional<Libedit> {
        void* library = dlopen(kLibedit, RTLD_NOW | RTLD_LOCAL);
        if (!library) return std::nullopt;
        Libedit bound{};
        if (!BindSymbol(library, "readline", bound.readline) || !BindSymbol(library, "using_history", bound.usingHistory) ||
            !BindSymbol(library, "read_history", bound.readHistory) || !BindSymbol(library, "write_history", bound.writeHistory) ||
            !BindSymbol(library, "add_history", bound.addHistory) ||
            !BindSymbol(library, "history_truncate_file", bound.truncateHistory)) {
            return std::nullopt;
        }
        return bound;
    }();
    return libedit ? &*libedit : nullptr;
}

std::filesystem::path HistoryFile() {
    const char* state = std::getenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    if (state && *state) return std::filesystem::path(state) / "mowa" / "history";
    if (home && *home) return std::filesystem::path(home) / ".local" / "state" / "mowa" / "history";
    return {};
}

struct FreeLine {
    void operator()(char* line) const { std::free(line); }
};

}  // namespace

bool LineEditingAvailable() { return LoadedLibedit() != nullptr; }

std::optional<std::string> ReadEditedLine() {
    const Libedit& libedit = *LoadedLibedit();
    const std::filesystem::path history = HistoryFile();
    libedit.usingHistory();
    if (!history.empty()) libedit.readHistory(history.c_str());
    const std::unique_ptr<char, FreeLine> typed(libedit.readline(""));
    if (!typed) return std::nullopt;
    std::string line(typed.get());
    if (!line.empty() && !history.empty()) {
        libedit.addHistory(typed.get());
        std::error_code ignored;
        std::filesystem::create_directories(history.parent_path(), ignored);
        libedit.writeHistory(history.c_str());
        libedit.truncateHistory(history.c_str(), kHistoryLines);
    }
    return line;
}
