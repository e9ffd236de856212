#pragma once

#include <string>

// Finding the voice database and the engine program, as MBR_SetDatabase and the module do.

namespace mbrplay {

struct VoiceAndEngine {
    std::string voicePath;
    std::string enginePath;
};

// The voice `voiceName` (a plain name such as "pl1") on MBRPLAY_VOICE_PATH or in the standard
// places, and the first executable `mbrola` on PATH. Throws PlayerError (error_text.h) with
// one sentence naming what is missing, where it was looked for and the package to install.
VoiceAndEngine FindVoiceAndEngine(const char* voiceName);

// An environment setting, with an empty value counting as unset.
const char* Setting(const char* name);

}  // namespace mbrplay
