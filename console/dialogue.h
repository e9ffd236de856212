#pragma once

#include <istream>

#include "mbrplay/mbrplay.h"

// How the dialogue has the player speak: phoneme text, played to the end, on the sound card,
// with unknown diphones as silence.
inline constexpr int kDialoguePlayFlags = MBR_PLAY_WAIT | MBR_PLAY_AUDIO_OUT | MBR_PLAY_SKIP_UNKNOWN_DIPHONES;

// The whole console dialogue of one run; returns the process's exit status.
int RunDialogue(std::istream& in, const char* commandLine);
