// The level solver on a fixed file of hard levels (bench/data/hard-levels.txt, 40 levels of 33 to
// 47 moves): an optimal solve of each, and the whole-set analysis the generator runs for every
// board it tries (every position of the set and its distance to the exit). Printed at the end:
// microseconds per level and positions per second of each, and the cost of an analysis as a
// multiple of a solve, measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "board_solver.h"
#include "content_catalog.h"
#include "core/level_text/level_text.h"

namespace {

using exitrow::Board;
using exitrow::levels::BoardSolver;

const std::vector<Board>& HardLevels() {
  static const std::vector<Board> levels = [] {
    std::vector<Board> puzzles;
    std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "data" / "hard-levels.txt");
    for (const auto& entry : exitrow::levels::ContentCatalog::ReadLines(in)) {
      puzzles.push_back(exitrow::LevelText::Parse(entry.level).board);
    }
    return puzzles;
  }();
  return levels;
}

void SetCounters(benchmark::State& state, std::uint64_t states) {
  const double levels = static_cast<double>(HardLevels().size());
  state.counters["levels"] = benchmark::Counter(levels);
  state.counters["states/s"] = benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
}

void BM_SolveHardLevels(benchmark::State& state) {
  if (HardLevels().empty()) state.SkipWithError("bench/data/hard-levels.txt is missing");
  BoardSolver solver;
  std::uint64_t states = 0;
  for (auto _ : state) {
    for (const Board& puzzle : HardLevels()) {
      const auto result = solver.Solve(puzzle);
      states += result.states;
      benchmark::DoNotOptimize(result.moves);
    }
  }
  SetCounters(state, states);
}
BENCHMARK(BM_SolveHardLevels)->Unit(benchmark::kMillisecond);

void BM_AnalyseHardLevels(benchmark::State& state) {
  if (HardLevels().empty()) state.SkipWithError("bench/data/hard-levels.txt is missing");
  BoardSolver solver;
  std::uint64_t states = 0;
  for (auto _ : state) {
    for (const Board& puzzle : HardLevels()) {
      const auto analysis = solver.Analyse(puzzle);
      states += analysis.states;
      benchmark::DoNotOptimize(analysis.hardest);
    }
  }
  SetCounters(state, states);
}
BENCHMARK(BM_AnalyseHardLevels)->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      Timing& timing = timings_[run.benchmark_name()];
      // CPU time, as the states/s rate uses: the figures hold on a busy machine too.
      timing.microsecondsPerLevel = run.cpu_accumulated_time * 1e6 / static_cast<double>(run.iterations) /
                                    static_cast<double>(HardLevels().size());
      const auto rate = run.counters.find("states/s");
      timing.statesPerSecond = rate != run.counters.end() ? rate->second.value : 0;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatios() const {
    const auto solve = timings_.find("BM_SolveHardLevels");
    const auto analyse = timings_.find("BM_AnalyseHardLevels");
    std::printf("\n%zu hard levels:\n", HardLevels().size());
    for (const auto& [name, timing] : timings_) {
      std::printf("  %-22s %9.1f us per level  %6.2f M states/s\n", name.c_str(), timing.microsecondsPerLevel,
                  timing.statesPerSecond / 1e6);
    }
    if (solve != timings_.end() && analyse != timings_.end() && solve->second.microsecondsPerLevel > 0) {
      std::printf("  whole-set analysis costs %.2f x an optimal solve\n",
                  analyse->second.microsecondsPerLevel / solve->second.microsecondsPerLevel);
    }
  }

 private:
  struct Timing {
    double microsecondsPerLevel = 0;
    double statesPerSecond = 0;
  };
  std::map<std::string, Timing> timings_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
