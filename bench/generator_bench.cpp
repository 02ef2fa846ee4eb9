// The level generator on its hardest band (30 to 60 moves), one job, a fixed seed, as `generate`
// runs it: with the analyses a climb reuses for boards of sets it has met ("fast") and with every
// board searched afresh ("previous", the generator before reuse). Both make the same levels.
// Printed at the end: CPU time per run, levels per CPU-second and the fast run's share of the
// previous one's time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "bench_support.h"
#include "level_generator.h"

namespace {

constexpr int kLevels = 6;

template <bool reuse>
void BM_Generate(benchmark::State& state) {
  exitrow::levels::GeneratorOptions options;
  options.minMoves = 30;
  options.maxMoves = 60;
  options.count = kLevels;
  options.seed = 20261227;
  options.jobs = 1;
  options.reuseAnalyses = reuse;
  for (auto _ : state) {
    const auto levels = exitrow::levels::LevelGenerator(options).Run();
    if (levels.size() != static_cast<std::size_t>(kLevels)) throw std::runtime_error("too few levels");
    benchmark::DoNotOptimize(levels.data());
  }
  state.counters["levels"] = benchmark::Counter(kLevels);
}

// The generator works on a thread of its own: the process's CPU time is what counts.
BENCHMARK(BM_Generate<false>)->Name("Generate30/previous")->Unit(benchmark::kSecond)->MeasureProcessCPUTime();
BENCHMARK(BM_Generate<true>)->Name("Generate30/fast")->Unit(benchmark::kSecond)->MeasureProcessCPUTime();

void PrintRatios(const bench_support::RatioReporter& reporter) {
  std::printf("\n%-22s %14s %16s %14s\n", "", "CPU per run", "levels per CPU-s", "of previous");
  const double previous = reporter.CpuNanoseconds("Generate30/previous");
  for (const char* name : {"Generate30/previous", "Generate30/fast"}) {
    const double time = reporter.CpuNanoseconds(name);
    if (time <= 0) continue;
    std::printf("%-22s %12.2f s %16.3f", name, time / 1e9, kLevels / (time / 1e9));
    if (previous > 0) std::printf(" %14.3f", time / previous);
    std::printf("\n");
  }
}

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarks(argc, argv, PrintRatios); }
