#include "sd_mowa/module_config.h"

#include <fstream>
#include <sstream>

#include "platform/visible_text.h"

namespace {

std::string Trimmed(const std::string& text) {
    const std::size_t start = text.find_first_not_of(" \t\r");
    if (start == std::string::npos) return {};
    return text.substr(start, text.find_last_not_of(" \t\r") - start + 1);
}

// `"value"` or `value`.
std::string Unquoted(const std::string& value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') return value.substr(1, value.size() - 2);
    return value;
}

}  // namespace

ModuleConfig ReadModuleConfig(const std::string& path, std::vector<std::string>& warnings) {
    ModuleConfig config;
    std::ifstream file(path);
    int number = 0;
    for (std::string line; std::getline(file, line);) {
        ++number;
        const std::string content = Trimmed(line.substr(0, line.find('#')));
        if (content.empty()) continue;
        const std::size_t space = content.find_first_of(" \t");
        const std::string name = content.substr(0, space);
        const std::string value = space == std::string::npos ? std::string() : Unquoted(Trimmed(content.substr(space)));
        const std::string where = QuotedName(path) + ", line " + std::to_string(number) + ": ";
        if (name == "MowaAudioOutput" && (value == "server" || value == "module")) {
            config.ownAudio = value == "module";
        } else if (name == "MowaAudioOutput") {
            warnings.push_back(where + "MowaAudioOutput is \"server\" or \"module\", not " + QuotedName(value));
        } else {
            warnings.push_back(where + "no setting " + QuotedName(name) + "; left out");
        }
    }
    return config;
}
