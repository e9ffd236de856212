#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/per_byte.h"
#include "tests/support/polish_text.h"
#include "text/sentence.h"

namespace {

// The sentence prints to standard output and writes fonik.pho into the working directory;
// both go to a scratch place for the benchmark's sake.
class Scratch {
public:
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "mowa-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) m_dir = pattern;
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_dir);
        std::fflush(stdout);
        m_stdout = dup(STDOUT_FILENO);
        if (std::FILE* sink = std::freopen("/dev/null", "w", stdout)) (void)sink;
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    ~Scratch() {
        std::fflush(stdout);
        dup2(m_stdout, STDOUT_FILENO);
        close(m_stdout);
        std::filesystem::current_path(m_previous);
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

private:
    std::filesystem::path m_dir;
    std::filesystem::path m_previous;
    int m_stdout = -1;
};

// A sentence built and its phoneme text made, with the dialogue's prosody or the natural one
// of the text mode and the speech service.
void BuildSentence(benchmark::State& state, ProsodyModel model) {
    const std::string text = PolishText(static_cast<size_t>(state.range(0)));
    Scratch scratch;
    for (auto _ : state) {
        CSentence sentence{CString(text), ProsodyChoice{model}};
        benchmark::DoNotOptimize(sentence.PhonemeText());
    }
    ReportPerByte(state, text.size());
}

void WritePhonemeFile(benchmark::State& state) {
    const std::string text = PolishText(static_cast<size_t>(state.range(0)));
    Scratch scratch;
    const CSentence sentence{CString(text)};
    for (auto _ : state) sentence.WritePho();
    ReportPerByte(state, text.size());
}

BENCHMARK_CAPTURE(BuildSentence, dialogue, ProsodyModel::kDialogue)->Arg(10)->Arg(100)->Arg(1000)->Arg(3999);
BENCHMARK_CAPTURE(BuildSentence, natural, ProsodyModel::kNatural)->Arg(10)->Arg(100)->Arg(1000)->Arg(3999);
BENCHMARK(WritePhonemeFile)->Arg(10)->Arg(100)->Arg(1000)->Arg(3999);

}  // namespace

BENCHMARK_MAIN();
