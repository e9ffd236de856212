#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/process_runner.h"
#include "tests/support/test_files.h"

// The bare engine, without -e, stops at a phone the voice has no sound for; mowa speaks with -e,
// which would hide such a phone as a gap of silence. Every phoneme file mowa writes for ordinary
// prose, with its dialogue, quotes, dashes, brackets and colons, must be one it speaks.
namespace {

namespace fs = std::filesystem;

const fs::path kProse = fs::path(MOWA_SOURCE_DIR) / "tests" / "prose" / "sentences.txt";
const char kVoice[] = "/usr/share/mbrola/pl1/pl1";

std::vector<std::string> ProseSentences() {
    std::vector<std::string> sentences;
    std::istringstream lines(ReadFile(kProse));
    for (std::string line; std::getline(lines, line);) sentences.push_back(line);
    return sentences;
}

ProcessResult BareEngine(const fs::path& dir, const std::string& phonemeFile) {
    RunOptions engine;
    engine.workDir = dir;
    engine.program = FindOnPath("mbrola").string();
    engine.args = {kVoice, phonemeFile, "bare.wav"};
    return RunProgram(engine);
}

TEST(BareEngine, SpeaksThePhonemeFileTheDialogueWritesForEverySentenceOfProse) {
    const std::vector<std::string> sentences = ProseSentences();
    ASSERT_GE(sentences.size(), 400u) << kProse;
    const TempDir dir;
    for (const std::string& sentence : sentences) {
        const ProcessResult run = TypeIntoTheDialogue(sentence, dir.path());
        ASSERT_EQ(run.status, 0) << sentence << "\n" << run.err;
        const ProcessResult engine = BareEngine(dir.path(), "fonik.pho");
        EXPECT_EQ(engine.status, 0) << "the bare engine refuses the phoneme file of \"" << sentence << "\": "
                                    << engine.out << engine.err;
    }
}

TEST(BareEngine, SpeaksThePhonemeFileTheTextModeWritesForTheWholeProse) {
    const TempDir dir;
    RunOptions options;
    options.workDir = dir.path();
    options.args = {"-q", "-w", "speech.wav", "--pho", "prose.pho", "-f", kProse.string()};
    const ProcessResult run = RunProgram(options);
    ASSERT_EQ(run.status, 0) << run.err;
    const ProcessResult engine = BareEngine(dir.path(), "prose.pho");
    EXPECT_EQ(engine.status, 0) << engine.out << engine.err;
    EXPECT_GT(fs::file_size(dir.path() / "bare.wav"), 44u + 2 * 16000 * 60) << "minutes of speech";
}

}  // namespace
