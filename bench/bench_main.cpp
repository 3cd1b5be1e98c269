#include <benchmark/benchmark.h>

// Benchmarks register themselves from their own files; run with
// --benchmark_format=json for machine-readable figures.
BENCHMARK_MAIN();
