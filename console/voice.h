#pragma once

#include <string>

// The one voice mowa speaks with.
inline constexpr const char* kVoice = "pl1";

// The player library's text for its last failure.
std::string LastPlayerError();
