#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/process_runner.h"

// Whole runs pinned byte for byte: for each tests/golden/NAME.in (the typed input), the program's
// standard output must be NAME.out and the phoneme file NAME.pho. A name ending in .utf8 runs on
// a UTF-8 terminal. MOWA_UPDATE_GOLDEN=1 rewrites the expected files from the program's output.
namespace {

const std::filesystem::path kGoldenDir = std::filesystem::path(MOWA_SOURCE_DIR) / "tests" / "golden";

std::vector<std::string> GoldenCases() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(kGoldenDir)) {
        if (entry.path().extension() == ".in") names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class Golden : public ::testing::TestWithParam<std::string> {};

TEST_P(Golden, ListingAndPhonemeFileAreExactlyAsPinned) {
    const std::filesystem::path base = kGoldenDir / GetParam();
    TempDir dir;
    RunOptions options;
    options.input = ReadFile(base.string() + ".in");
    options.workDir = dir.path();
    options.set["MBRPLAY_WAV"] = (dir.path() / "speech.wav").string();
    options.set["LC_ALL"] = base.extension() == ".utf8" ? "C.UTF-8" : "C";
    const ProcessResult run = RunProgram(options);
    const std::string pho = ReadFile(dir.path() / "fonik.pho");

    if (std::getenv("MOWA_UPDATE_GOLDEN")) {
        WriteFile(base.string() + ".out", run.out);
        WriteFile(base.string() + ".pho", pho);
    }
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, ReadFile(base.string() + ".out"));
    EXPECT_EQ(pho, ReadFile(base.string() + ".pho"));
    EXPECT_GT(std::filesystem::file_size(dir.path() / "speech.wav"), 44u) << "nothing was spoken";
}

INSTANTIATE_TEST_SUITE_P(Runs, Golden, ::testing::ValuesIn(GoldenCases()),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

}  // namespace
