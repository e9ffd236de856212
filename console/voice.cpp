#include "console/voice.h"

#include "mbrplay/mbrplay.h"

namespace {

// Room for every text the player keeps: it fits its texts into 199 bytes.
constexpr int kErrorTextSize = 200;

}  // namespace

std::string LastPlayerError() {
    char text[kErrorTextSize];
    MBR_LastError(text, kErrorTextSize);
    return text;
}
