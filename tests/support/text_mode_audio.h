#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/process_runner.h"
#include "tests/support/wav_file.h"

// The samples the text mode speaks for `text` (with `options`), by way of a WAV file in `dir`:
// what the speech service's audio is held to.
inline std::vector<std::int16_t> TextModeSamples(const std::filesystem::path& dir, const std::string& text,
                                                 const std::vector<std::string>& options = {}) {
    const std::filesystem::path wav = dir / "text-mode.wav";
    RunOptions run;
    run.args = options;
    run.args.insert(run.args.end(), {"-q", "-w", wav.string(), text});
    run.workDir = dir;
    const ProcessResult result = RunProgram(run);
    EXPECT_EQ(result.status, 0) << result.err;
    const std::optional<Wav> read = ReadWav(wav);
    return read ? read->samples : std::vector<std::int16_t>{};
}
