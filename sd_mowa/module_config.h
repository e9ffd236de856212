#pragma once

#include <string>
#include <vector>

// The module's own configuration file, mowa.conf, which the server names when it starts the
// module: Speech Dispatcher's form, one `Name "value"` a line, "#" starting a comment.
struct ModuleConfig {
    // MowaAudioOutput "module": the module plays on an ALSA device itself (the one the server's
    // AudioALSADevice names) instead of through the server's audio output.
    bool ownAudio = false;
};

// Reads the file at `path`; one that is not there gives the defaults. A line it does not know
// is left out with a warning in `warnings`.
ModuleConfig ReadModuleConfig(const std::string& path, std::vector<std::string>& warnings);
