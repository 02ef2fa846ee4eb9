#include "level_generator.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include <fmt/format.h>

#include "random.h"
#include "set_analyses.h"

namespace exitrow::levels {

namespace {

constexpr int kMinBlocks = 6;
constexpr int kMaxBlocks = 15;
constexpr int kPlaceTries = 40;

// Adds one block at a random free place; false when none was found in a few tries.
bool AddRandomPiece(Random& rng, Board& puzzle) {
  if (puzzle.blocks.size() >= static_cast<std::size_t>(kMaxBoardBlocks)) return false;
  const CellMask occupied = puzzle.Taken();
  for (int attempt = 0; attempt < kPlaceTries; ++attempt) {
    BoardBlock piece;
    piece.alongX = rng.Below(2) == 0;
    piece.length = rng.Below(4) == 0 ? 3 : 2;
    piece.line = rng.Below(kBoardSize);
    // A second block along the exit row could only ever stand in the way or stand aside.
    if (piece.alongX && piece.line == kMainRow) continue;
    piece.pos = rng.Between(0, piece.MaxPos());
    if (piece.Cells() & occupied) continue;
    puzzle.blocks.push_back(piece);
    return true;
  }
  return false;
}

Board RandomBoard(Random& rng) {
  Board puzzle;
  BoardBlock main;
  main.alongX = true;
  main.line = kMainRow;
  main.length = 2;
  main.pos = rng.Between(0, kExitColumn - 1);
  puzzle.blocks.push_back(main);
  const int blocks = rng.Between(kMinBlocks, kMaxBlocks);
  while (static_cast<int>(puzzle.blocks.size()) < blocks && AddRandomPiece(rng, puzzle)) {
  }
  return puzzle;
}

Board Mutate(Random& rng, Board puzzle) {
  const int others = static_cast<int>(puzzle.blocks.size()) - 1;
  const int kind = rng.Below(10);
  if (kind < 3 || others == 0) {
    AddRandomPiece(rng, puzzle);
  } else {
    const auto removed = static_cast<std::size_t>(1 + rng.Below(others));
    puzzle.blocks.erase(puzzle.blocks.begin() + static_cast<std::ptrdiff_t>(removed));
    // Most changes relocate a block; a few only take one away.
    if (kind >= 5) AddRandomPiece(rng, puzzle);
  }
  return puzzle;
}

}  // namespace

LevelGenerator::LevelGenerator(GeneratorOptions options) : options_(std::move(options)) {
  if (options_.minMoves < 1 || options_.maxMoves < options_.minMoves) {
    throw std::invalid_argument(fmt::format("bad band of moves {}..{}", options_.minMoves, options_.maxMoves));
  }
  if (options_.count < 0) throw std::invalid_argument("negative count");
  if (options_.jobs < 1) options_.jobs = 1;
  if (options_.maxBoards == 0) {
    options_.maxBoards = std::max<std::uint64_t>(10000, 200 * static_cast<std::uint64_t>(options_.count));
  }
}

bool LevelGenerator::RunTask(std::uint64_t index, solver::BoardSolver& solver, GeneratedLevel& out) const {
  return RunTask(index, solver, out, nullptr);
}

bool LevelGenerator::RunTask(std::uint64_t index, solver::BoardSolver& solver, GeneratedLevel& out,
                             const std::atomic<bool>* cancel) const {
  Random rng(Random::Stream(options_.seed, index));
  // Each task aims at one move count of the band, so the levels spread over it; a target above
  // anything reachable makes the task simply climb as high as it can.
  const int target = rng.Between(options_.minMoves, options_.maxMoves);
  constexpr int kHopeless = -1000;
  // A set with a block that never moves is left out: that block is a wall, not a block to play.
  auto fitness = [&](const solver::Analysis& analysis) {
    if (analysis.tooLarge || analysis.frozen || analysis.hardest < 0) return kHopeless;
    return -std::abs(analysis.hardest - target);
  };
  auto withinBand = [&](const solver::Analysis& analysis) {
    return !analysis.tooLarge && !analysis.frozen && analysis.hardest >= options_.minMoves &&
           analysis.hardest <= options_.maxMoves;
  };
  // Most steps try a change tried before, or one that lands in a set already analysed.
  SetAnalyses analyses;
  // Each is a copy: a few blocks, against the search it saves.
  auto analyse = [&](const Board& puzzle) -> solver::Analysis {
    if (!options_.reuseAnalyses) return solver.Analyse(puzzle, options_.stateLimit);
    if (const solver::Analysis* known = analyses.Find(puzzle)) return *known;
    return analyses.Store(puzzle, solver.Analyse(puzzle, options_.stateLimit));
  };
  Board board = RandomBoard(rng);
  const solver::Analysis analysis = analyse(board);
  int score = fitness(analysis);
  // The climb works on the hardest start of the current board's set: a block added there tends
  // to lengthen the way out.
  Board base = score > kHopeless ? analysis.hardestStart : board;
  int bestScore = withinBand(analysis) ? score : kHopeless;
  Board best = base;
  Board bestBoard = board;
  for (int step = 0; step < options_.climbSteps && bestScore < 0; ++step) {
    if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) return false;
    const Board candidate = Mutate(rng, base);
    const solver::Analysis next = analyse(candidate);
    const int candidateScore = fitness(next);
    // Equal scores are taken too, so the climb can cross plateaus.
    if (candidateScore < score) continue;
    score = candidateScore;
    base = score > kHopeless ? next.hardestStart : candidate;
    if (withinBand(next) && score > bestScore) {
      bestScore = score;
      best = base;
      bestBoard = candidate;
    }
  }
  if (bestScore == kHopeless) return false;

  Board start = best;
  if (!options_.hardestStart) {
    solver.Analyse(bestBoard, options_.stateLimit);
    std::vector<std::size_t> inBand;
    for (std::size_t i = 0; i < solver.AnalysedStates(); ++i) {
      const int distance = solver.DistanceAt(i);
      if (distance >= options_.minMoves && distance <= options_.maxMoves) inBand.push_back(i);
    }
    start = solver.PuzzleAt(inBand[static_cast<std::size_t>(rng.Below(static_cast<int>(inBand.size())))]);
    // Taking a decoration block away leaves the start's moves as they were, so it stays in the band.
    const int moves = solver.SolveMoves(start);
    for (std::vector<int> decoration; !(decoration = solver.DecorationBlocks(start, moves)).empty();) {
      start.blocks.erase(start.blocks.begin() + decoration.front());
    }
  } else {
    // Only minimal levels: a decoration block is taken away and the smaller set's hardest start
    // taken instead, until no block is left that could go (or the band is left behind).
    for (;;) {
      const std::vector<int> decoration = solver.DecorationBlocks(start, solver.SolveMoves(start));
      if (decoration.empty()) break;
      start.blocks.erase(start.blocks.begin() + decoration.front());
      const solver::Analysis smaller = solver.Analyse(start, options_.stateLimit);
      if (!withinBand(smaller)) return false;
      start = smaller.hardestStart;
    }
  }
  const solver::SolveResult solved = solver.Solve(start);
  if (!solved.solvable || solved.moves < options_.minMoves || solved.moves > options_.maxMoves) {
    throw std::logic_error("generated level left its band");
  }
  out.start = std::move(start);
  out.moves = solved.moves;
  out.states = solved.states;
  out.hints = solved.steps;
  out.cluster = solved.cluster;
  return true;
}

std::vector<GeneratedLevel> LevelGenerator::Run() {
  std::vector<GeneratedLevel> levels;
  if (options_.count == 0) return levels;
  std::set<solver::ClusterId> used = options_.exclude;

  std::mutex mutex;
  std::condition_variable ready;
  std::map<std::uint64_t, std::optional<GeneratedLevel>> done;  // finished tasks not yet taken
  std::atomic<std::uint64_t> nextTask{0};
  std::atomic<bool> stop{false};
  std::exception_ptr failure;

  // Levels finished but not yet taken in order. Once they and the levels taken make the count, no
  // new task is started: a slow earlier task would otherwise leave every other thread running ahead
  // on boards that are thrown away. Once enough levels are taken, tasks still running give up at
  // their next step instead of holding up the end of the run.
  int waiting = 0;
  std::condition_variable room;
  auto work = [&] {
    solver::BoardSolver solver;
    for (;;) {
      {
        std::unique_lock lock(mutex);
        room.wait(lock, [&] { return stop.load() || static_cast<int>(levels.size()) + waiting < options_.count; });
        if (stop.load()) break;
      }
      const std::uint64_t index = nextTask.fetch_add(1);
      if (index >= options_.maxBoards) break;
      std::optional<GeneratedLevel> result;
      try {
        GeneratedLevel level;
        if (RunTask(index, solver, level, &stop)) result = std::move(level);
      } catch (...) {
        std::lock_guard lock(mutex);
        if (!failure) failure = std::current_exception();
        stop = true;
      }
      {
        std::lock_guard lock(mutex);
        if (result) ++waiting;
        done.emplace(index, std::move(result));
      }
      ready.notify_one();
    }
  };
  std::vector<std::thread> workers;
  workers.reserve(static_cast<size_t>(options_.jobs));
  for (int i = 0; i < options_.jobs; ++i) workers.emplace_back(work);

  // Take results strictly in task order; later tasks wait in `done` until their turn.
  GeneratorProgress progress{0, options_.count, 0};
  {
    std::unique_lock lock(mutex);
    while (static_cast<int>(levels.size()) < options_.count && progress.tasks < options_.maxBoards && !failure) {
      ready.wait(lock, [&] { return failure || done.contains(progress.tasks); });
      if (failure) break;
      auto node = done.extract(progress.tasks);
      ++progress.tasks;
      std::optional<GeneratedLevel>& result = node.mapped();
      if (result) --waiting;
      room.notify_all();
      if (!result || !used.insert(result->cluster).second) continue;
      levels.push_back(std::move(*result));
      progress.found = static_cast<int>(levels.size());
      if (progress_) {
        lock.unlock();
        progress_(progress);
        lock.lock();
      }
    }
    stop = true;
  }
  room.notify_all();
  boardsTried_ = progress.tasks;
  for (std::thread& worker : workers) worker.join();
  if (failure) std::rethrow_exception(failure);
  return levels;
}

}  // namespace exitrow::levels
