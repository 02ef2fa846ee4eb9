// The level solver against the plain search it replaced and the solver before its branch-free
// search (both kept as they were in bench/reference), on the same boards in the same run:
// - an optimal solve of the hardest board of the public puzzle table (51 moves, 4,780 positions);
// - optimal solves of the whole table (tests/core/solver/data/puzzles-wallfree.txt, 3,370 boards);
// - the whole-set analysis the generator runs for every board it tries, on 40 hard levels
//   (bench/data/hard-levels.txt, 33 to 47 moves);
// - and the moves-only solve of the table, which the plain reference does not have.
// Printed at the end: CPU time per run and positions per second of each, and its share of the plain
// reference's time and of the previous solver's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "content_catalog.h"
#include "core/level_text/level_text.h"
#include "core/solver/board_solver.h"
#include "core/solver/board_strings.h"
#include "reference/board_solver.h"
#include "reference/today_solver.h"

namespace {

using Puzzle = exitrow::Board;
namespace reference = exitrow::levels::reference;

const std::filesystem::path kSource = EXITROW_SOURCE_DIR;

const std::vector<Puzzle>& HardLevels() {
  static const std::vector<Puzzle> levels = [] {
    std::vector<Puzzle> puzzles;
    std::ifstream in(kSource / "bench/data/hard-levels.txt");
    for (const auto& entry : exitrow::levels::ContentCatalog::ReadLines(in)) {
      puzzles.push_back(exitrow::LevelText::Parse(entry.level).board);
    }
    return puzzles;
  }();
  return levels;
}

// The public table's boards, hardest first.
const std::vector<Puzzle>& Table() {
  static const std::vector<Puzzle> table = [] {
    std::vector<std::pair<int, Puzzle>> lines;
    std::ifstream in(kSource / "tests/core/solver/data/puzzles-wallfree.txt");
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      int moves = 0;
      std::string board;
      fields >> moves >> board;
      const auto blocks = exitrow::solver::BlocksFromBoardString(board);
      if (blocks) lines.emplace_back(moves, exitrow::ReadBoard(*blocks).board);
    }
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<Puzzle> puzzles;
    for (auto& [moves, puzzle] : lines) puzzles.push_back(std::move(puzzle));
    return puzzles;
  }();
  return table;
}

const std::vector<Puzzle>& Hardest() {
  static const std::vector<Puzzle> one{Table().empty() ? Puzzle{} : Table().front()};
  return one;
}

void Count(benchmark::State& state, std::size_t boards, std::uint64_t states) {
  state.counters["boards"] = benchmark::Counter(static_cast<double>(boards));
  state.counters["states/s"] = benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
}

template <typename Solver, const std::vector<Puzzle>& (*Boards)()>
void BM_Solve(benchmark::State& state) {
  if (Boards().empty() || Boards().front().blocks.empty()) state.SkipWithError("benchmark data is missing");
  Solver solver;
  std::uint64_t states = 0;
  for (auto _ : state) {
    for (const Puzzle& puzzle : Boards()) {
      const auto result = solver.Solve(puzzle);
      states += result.states;
      benchmark::DoNotOptimize(result.moves);
    }
  }
  Count(state, Boards().size(), states);
}

template <typename Solver>
void BM_Analyse(benchmark::State& state) {
  if (HardLevels().empty()) state.SkipWithError("bench/data/hard-levels.txt is missing");
  Solver solver;
  std::uint64_t states = 0;
  for (auto _ : state) {
    for (const Puzzle& puzzle : HardLevels()) {
      const auto analysis = solver.Analyse(puzzle);
      states += analysis.states;
      benchmark::DoNotOptimize(analysis.hardest);
    }
  }
  Count(state, HardLevels().size(), states);
}

template <typename Solver>
void BM_SolveMovesTable(benchmark::State& state) {
  if (Table().empty()) state.SkipWithError("benchmark data is missing");
  Solver solver;
  for (auto _ : state) {
    for (const Puzzle& puzzle : Table()) benchmark::DoNotOptimize(solver.SolveMoves(puzzle));
  }
  Count(state, Table().size(), 0);
}

using Fast = exitrow::solver::BoardSolver;
using Previous = exitrow::solver::today::BoardSolver;
using Reference = reference::BoardSolver;
BENCHMARK(BM_Solve<Reference, Hardest>)->Name("Solve51/reference")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Solve<Previous, Hardest>)->Name("Solve51/previous")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Solve<Fast, Hardest>)->Name("Solve51/fast")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Solve<Reference, Table>)->Name("SolveTable/reference")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Solve<Previous, Table>)->Name("SolveTable/previous")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Solve<Fast, Table>)->Name("SolveTable/fast")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolveMovesTable<Previous>)->Name("SolveMovesTable/previous")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolveMovesTable<Fast>)->Name("SolveMovesTable/fast")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Analyse<Reference>)->Name("AnalyseHard/reference")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Analyse<Previous>)->Name("AnalyseHard/previous")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Analyse<Fast>)->Name("AnalyseHard/fast")->Unit(benchmark::kMillisecond);

void PrintRatios(const bench_support::RatioReporter& reporter) {
  std::printf("\n%-26s %14s %12s %14s %14s\n", "", "CPU per run", "M states/s", "of reference", "of previous");
  for (const char* figure : {"Solve51", "SolveTable", "SolveMovesTable", "AnalyseHard"}) {
    const std::string name = figure;
    // SolveMovesTable is measured against the reference's full solve of the same table.
    const double reference = reporter.CpuNanoseconds((name == "SolveMovesTable" ? "SolveTable" : name) + "/reference");
    const double previous = reporter.CpuNanoseconds(name + "/previous");
    for (const char* kind : {"/reference", "/previous", "/fast"}) {
      const double time = reporter.CpuNanoseconds(name + kind);
      if (time <= 0) continue;
      const double rate = reporter.Counter(name + kind, "states/s");
      std::printf("%-26s %11.3f ms %12.2f", (name + kind).c_str(), time / 1e6, rate / 1e6);
      if (reference > 0) std::printf(" %14.3f", time / reference);
      if (previous > 0) std::printf(" %14.3f", time / previous);
      std::printf("\n");
    }
  }
}

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarks(argc, argv, PrintRatios); }
