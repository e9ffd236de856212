#pragma once

#include <vector>

// A pitch target inside a phone: at `percent` of its duration the voice is at `hertz`. The
// engine draws straight lines between the targets of a sentence, across phones without one.
struct PitchPoint {
    int percent;
    int hertz;
};
using PitchPoints = std::vector<PitchPoint>;
