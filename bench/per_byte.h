#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>

// The bytes a case goes through per second, and its time per byte as the counter "per_byte".
inline void ReportPerByte(benchmark::State& state, std::size_t bytes) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["per_byte"] = benchmark::Counter(static_cast<double>(state.iterations() * bytes),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
