#include "mbrplay/voice_search.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "mbrplay/error_text.h"
#include "platform/visible_text.h"

namespace mbrplay {

namespace {

// A place listed where something was not found keeps at least this much of its name, or its
// whole name; fewer places are listed instead.
constexpr std::size_t kListedNameRoom = 40;

bool IsRegularFileWithAccess(const std::string& path, int mode) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && access(path.c_str(), mode) == 0;
}

// Empty entries are skipped: the current directory is searched only when named.
std::vector<std::string> SplitDirectoryList(std::string_view list) {
    std::vector<std::string> directories;
    while (!list.empty()) {
        const std::size_t colon = std::min(list.find(':'), list.size());
        if (colon > 0) directories.emplace_back(list.substr(0, colon));
        list.remove_prefix(std::min(colon + 1, list.size()));
    }
    return directories;
}

// `what`, the places joined with ", ", and `advice`: as many places as fit into an error
// text with enough of each name to tell them apart, the rest counted as "and N more".
ErrorText MissingSentence(const std::string& what, const std::vector<std::string>& places, const std::string& advice) {
    for (std::size_t listed = places.size(); listed > 0; --listed) {
        ErrorText text(what);
        for (std::size_t i = 0; i < listed; ++i) text.Add(i == 0 ? "" : ", ").AddName(places[i]);
        if (listed < places.size()) text.Add(" and " + std::to_string(places.size() - listed) + " more");
        text.Add(advice);
        std::size_t longest = 0;
        for (std::size_t i = 0; i < listed; ++i) longest = std::max(longest, places[i].size());
        if (listed == 1 || text.NameRoom(kErrorTextRoom) >= std::min(longest, kListedNameRoom)) return text;
    }
    return ErrorText(what + "no place" + advice);
}

bool IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

std::vector<std::string> VoiceCandidates(const std::string& name) {
    if (const char* voicePath = Setting("MBRPLAY_VOICE_PATH")) {
        std::vector<std::string> candidates;
        for (const std::string& directory : SplitDirectoryList(voicePath)) {
            candidates.push_back(directory + "/" + name + "/" + name);
            candidates.push_back(directory + "/" + name);
        }
        return candidates;
    }
    return {"/usr/share/mbrola/" + name + "/" + name, "/usr/share/mbrola/" + name,
            "/usr/local/share/mbrola/" + name + "/" + name};
}

std::string FindVoice(const std::string& name) {
    const std::vector<std::string> candidates = VoiceCandidates(name);
    for (const std::string& candidate : candidates) {
        if (IsRegularFileWithAccess(candidate, R_OK)) return candidate;
    }
    const std::string package = "mbrola-" + name;
    const std::string advice = Setting("MBRPLAY_VOICE_PATH")
                                   ? "; install the Debian package " + package + " or correct MBRPLAY_VOICE_PATH"
                                   : "; install the Debian package " + package;
    if (candidates.empty()) {
        throw PlayerError(ErrorText("voice \"").AddName(name).Add("\" not found: MBRPLAY_VOICE_PATH names no directory" + advice));
    }
    throw PlayerError(MissingSentence("voice " + QuotedName(name) + " not found in ", candidates, advice));
}

std::string FindEngine() {
    const char kEngine[] = "mbrola";
    const char kAdvice[] = "; install the Debian package mbrola";
    const char* path = std::getenv("PATH");
    const std::vector<std::string> directories = SplitDirectoryList(path ? path : "");
    for (const std::string& directory : directories) {
        const std::string candidate = directory + "/" + kEngine;
        if (IsRegularFileWithAccess(candidate, X_OK)) return candidate;
    }
    if (directories.empty()) {
        throw PlayerError(std::string("the speech engine mbrola was not found: ") +
                          (path ? "PATH names no directory" : "PATH is not set") + kAdvice);
    }
    throw PlayerError(MissingSentence("the speech engine mbrola was not found in ", directories, kAdvice));
}

}  // namespace

const char* Setting(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

VoiceAndEngine FindVoiceAndEngine(const char* voiceName) {
    if (!voiceName) throw PlayerError("no voice name given; name a voice such as pl1");
    const std::string name = voiceName;
    if (!IsPlainName(name)) {
        throw PlayerError(ErrorText("voice name \"").AddName(name).Add("\" refused: a voice is a plain name such as pl1, without \"/\""));
    }
    VoiceAndEngine found;
    found.voicePath = FindVoice(name);
    found.enginePath = FindEngine();
    return found;
}

}  // namespace mbrplay
