// The catalogue's walk (`enumerate`) against the walk it replaced (kept in bench/reference), on
// one thread over the same sample of the whole catalogue: every kSampleEvery-th part of the walk,
// each part walked whole, every block count. Printed at the end: CPU time per run, of it the walk
// (less the listing of the parts, measured alone), positions per second of the walk, its share of
// the reference's walk, and whether both wrote the same lines.
// CPU time is the whole process's: the catalogue walks on a worker thread even with one job.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "bench_support.h"
#include "board_catalogue.h"
#include "core/solver/board_strings.h"
#include "reference/today_catalogue.h"

namespace {

namespace today = exitrow::levels::reference::today_catalogue;
using exitrow::levels::BoardCatalogue;
using exitrow::levels::CatalogueOptions;
using exitrow::levels::CatalogueSet;

// About 1 in 2,000 of the catalogue's 46,656 parts: a few seconds a run at today's speed.
constexpr std::size_t kSampleEvery = 2003;
constexpr std::size_t kSampleOffset = 11;

std::vector<std::string> todayLines;
std::vector<std::string> fastLines;

void Count(benchmark::State& state, std::uint64_t positions, std::uint64_t written) {
  state.counters["positions/s"] = benchmark::Counter(static_cast<double>(positions), benchmark::Counter::kIsRate);
  state.counters["written"] = benchmark::Counter(static_cast<double>(written), benchmark::Counter::kAvgIterations);
}

// `walk`: the sample; else no part, only the listing of the parts that precedes any walk (the same
// for any sample: its share of a sample's time is far larger than of the whole catalogue's).
void BM_EnumerateToday(benchmark::State& state, bool walk) {
  today::Options options;
  options.sampleEvery = kSampleEvery;
  options.sampleOffset = walk ? kSampleOffset : ~std::size_t{0};
  std::uint64_t positions = 0;
  std::uint64_t written = 0;
  for (auto _ : state) {
    if (walk) todayLines.clear();
    const today::Summary summary = today::Enumerate(options, [](const today::Set& set) {
      // The start with its blocks in its 36-character form's order, as the catalogue writes it.
      const auto blocks = exitrow::solver::BlocksFromBoardString(set.start.ToBoardString());
      CatalogueSet line{blocks ? exitrow::ReadBoard(*blocks).board : set.start, set.moves, set.states, set.histogram};
      todayLines.push_back(line.ToLine());
    });
    positions += summary.positions;
    written += summary.written;
  }
  Count(state, positions, written);
}

void BM_EnumerateFast(benchmark::State& state, bool walk) {
  CatalogueOptions options;
  options.sampleEvery = kSampleEvery;
  options.sampleOffset = walk ? kSampleOffset : ~std::size_t{0};
  std::uint64_t positions = 0;
  std::uint64_t written = 0;
  for (auto _ : state) {
    if (walk) fastLines.clear();
    const auto summary =
        BoardCatalogue::Enumerate(options, [](const CatalogueSet& set) { fastLines.push_back(set.ToLine()); });
    positions += summary.positions;
    written += summary.written;
  }
  Count(state, positions, written);
}

// The listing of the parts alone, then the sample; each once (a run takes seconds).
const bool kRegistered = [] {
  for (const bool walk : {false, true}) {
    const std::string figure = walk ? "EnumerateSample/" : "EnumerateParts/";
    for (const auto& [kind, run] : {std::pair{"today", &BM_EnumerateToday}, std::pair{"fast", &BM_EnumerateFast}}) {
      benchmark::RegisterBenchmark((figure + kind).c_str(), run, walk)
          ->Unit(benchmark::kMillisecond)
          ->Iterations(1)
          ->MeasureProcessCPUTime();
    }
  }
  return true;
}();

void PrintRatios(const bench_support::RatioReporter& reporter) {
  std::printf("\n%-24s %12s %12s %14s %12s\n", "", "CPU per run", "of it walk", "M positions/s", "walk/today");
  const double todayWalk =
      reporter.CpuNanoseconds("EnumerateSample/today") - reporter.CpuNanoseconds("EnumerateParts/today");
  for (const char* kind : {"today", "fast"}) {
    const std::string name = std::string("EnumerateSample/") + kind;
    const double time = reporter.CpuNanoseconds(name);
    if (time <= 0) continue;
    const double walk = time - reporter.CpuNanoseconds(std::string("EnumerateParts/") + kind);
    // Positions a second of the walk alone, the listing of the parts taken out.
    const double positions = reporter.Counter(name, "positions/s") * time / 1e9;
    std::printf("%-24s %10.2f s %10.2f s %14.2f", name.c_str(), time / 1e9, walk / 1e9, positions / walk * 1e3);
    if (todayWalk > 0) std::printf(" %12.3f", walk / todayWalk);
    std::printf("\n");
  }
  if (!todayLines.empty() && !fastLines.empty()) {
    std::printf("lines written: %zu today, %zu fast, %s\n", todayLines.size(), fastLines.size(),
                todayLines == fastLines ? "identical" : "DIFFERENT");
  }
}

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarks(argc, argv, PrintRatios); }
