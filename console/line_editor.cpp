#include "console/line_editor.h"

#include <editline/readline.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

namespace {

constexpr int kHistoryLines = 500;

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

std::optional<std::string> ReadEditedLine() {
    const std::filesystem::path history = HistoryFile();
    using_history();
    if (!history.empty()) read_history(history.c_str());
    const std::unique_ptr<char, FreeLine> typed(readline(""));
    if (!typed) return std::nullopt;
    std::string line(typed.get());
    if (!line.empty() && !history.empty()) {
        add_history(typed.get());
        std::error_code ignored;
        std::filesystem::create_directories(history.parent_path(), ignored);
        write_history(history.c_str());
        history_truncate_file(history.c_str(), kHistoryLines);
    }
    return line;
}
