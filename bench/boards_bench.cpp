// The editor's verdict (an optimal solve and the decoration check, which solves the board again
// without each block) on the public table's hardest board (51 moves, 4,780 positions) and on the
// largest set a search over editor boards found (260,601 positions, 11 blocks), against a plain
// optimal solve of the hardest board in the same run. The editor works it out on a thread of its
// own; these are the waits a player sees before the verdict shows. The paste check (the moves-only
// search, on the main thread) is measured on both boards too.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench_support.h"
#include "core/boards/board_code.h"
#include "core/boards/board_draft.h"
#include "core/solver/board_solver.h"

namespace {

constexpr const char* kHardest = "GBBoLoGHIoLMGHIAAMCCCKoMooJKDDEEJFFo";
constexpr const char* kLargest = "IICoooooCHHoAAoGooKKoGooFoJJDBFEEEDB";

exitrow::Board BoardOf(const char* code) { return exitrow::boards::ReadCode(code).board; }

void BM_Solve(benchmark::State& state, const char* code) {
  const exitrow::Board board = BoardOf(code);
  exitrow::solver::BoardSolver solver;
  for (auto _ : state) benchmark::DoNotOptimize(solver.Solve(board).moves);
}

void BM_Judge(benchmark::State& state, const char* code) {
  const exitrow::Board board = BoardOf(code);
  exitrow::solver::BoardSolver solver;
  std::size_t states = 0;
  for (auto _ : state) {
    const exitrow::boards::Verdict verdict = exitrow::boards::Judge(board, solver);
    states = verdict.states;
    benchmark::DoNotOptimize(verdict.moves);
  }
  state.counters["states"] = benchmark::Counter(static_cast<double>(states));
}

void BM_PasteCheck(benchmark::State& state, const char* code) {
  exitrow::solver::BoardSolver solver;
  for (auto _ : state) benchmark::DoNotOptimize(exitrow::boards::ReadPlayableCode(code, solver).Ok());
}

BENCHMARK_CAPTURE(BM_Solve, hardest, kHardest)->Name("Solve51")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Judge, hardest, kHardest)->Name("Judge51")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Judge, largest, kLargest)->Name("JudgeLargest")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PasteCheck, hardest, kHardest)->Name("Paste51")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PasteCheck, largest, kLargest)->Name("PasteLargest")->Unit(benchmark::kMicrosecond);

void PrintRatios(const bench_support::RatioReporter& reporter) {
  const double base = reporter.CpuNanoseconds("Solve51");
  std::printf("\n%-14s %12s %16s\n", "", "per run", "x Solve51");
  for (const char* name : {"Solve51", "Judge51", "JudgeLargest", "Paste51", "PasteLargest"}) {
    const double time = reporter.CpuNanoseconds(name);
    if (time <= 0 || base <= 0) continue;
    std::printf("%-14s %9.3f ms %15.2fx\n", name, time / 1e6, time / base);
  }
}

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarks(argc, argv, PrintRatios); }
