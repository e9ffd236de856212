// The text mode's front end before the sentence: splitting, mending and reading aloud
// (TextPieces), on prose with numbers, dates, units and abbreviations, and on hostile texts
// no reader writes. Every case is a single pass, so the time per input byte stays flat.

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "bench/per_byte.h"
#include "front/text_input.h"
#include "front/text_pieces.h"
#include "platform/codepage.h"
#include "tests/support/polish_text.h"

namespace {

// The bytes of the pieces the text becomes.
std::size_t ReadPieces(const std::string& text) {
    TextInput input = TextInput::FromWords(text);
    TextPieces pieces(input);
    std::size_t bytes = 0;
    while (const std::optional<std::string> piece = pieces.Next()) bytes += piece->size();
    return bytes;
}

// Prose, and a sentence full of what the reading rewrites after every paragraph of it.
std::string ProseWithNumbers(std::size_t bytes) {
    const std::string numbers =
        u8"Dnia 22.12.2026 r. o godz. 14:45 w sali nr 3 zebrało się 1 500 osób, tj. ok. 15% mieszkańców; "
        u8"bilety po 49,99 zł kupiono m.in. na ul. Długiej 5/7, a w XIX w. było tu -3°C. ";
    const std::string prose = Cp852ToUtf8(PolishText(400));
    std::string text;
    while (text.size() < bytes) text += prose + numbers;
    text.resize(bytes);
    return text;
}

void ReadProse(benchmark::State& state) {
    const std::string text = Cp852ToUtf8(PolishText(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(ReadPieces(text));
    ReportPerByte(state, text.size());
}

void ReadProseWithNumbers(benchmark::State& state) {
    const std::string text = ProseWithNumbers(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(ReadPieces(text));
    ReportPerByte(state, text.size());
}

std::string Repeated(const std::string& unit, std::size_t bytes) {
    std::string text;
    while (text.size() < bytes) text += unit;
    return text;
}

// A line of digits (one number of that many digits), abbreviations in a row, a roman numeral,
// numbers among prepositions and the nouns they count, which the dictionary is asked about.
void ReadHostile(benchmark::State& state, const std::string& unit) {
    const std::string text = Repeated(unit, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(ReadPieces(text));
    ReportPerByte(state, text.size());
}

BENCHMARK(ReadProse)->Arg(1000)->Arg(100000);
BENCHMARK(ReadProseWithNumbers)->Arg(1000)->Arg(100000);
BENCHMARK_CAPTURE(ReadHostile, digits, std::string("1234567890"))->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadHostile, abbreviations, std::string("np. "))->Arg(400000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadHostile, roman, std::string("X"))->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadHostile, counted, std::string(u8"do 4 godzin z 5 osobami w 1989 na 5. piętrze "))
    ->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

}  // namespace
