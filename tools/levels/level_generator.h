// Makes distinct levels whose optimal solutions fall in a band of move counts.
//
// Each task starts from a random board and climbs: it changes the board a block at a time (add,
// remove, relocate) and keeps a change when the set of positions it opens is at least as hard as
// before and no harder than the band allows. A level is the hardest start of its set (the position
// farthest from every exit; the smallest key among ties), so one set gives at most one level and
// sets are told apart by their ClusterId. Sets with a block that cannot move anywhere in them are
// passed over. Levels are minimal: a block that the level could lose without getting shorter is
// taken away and the smaller set's hardest start used instead.
//
// Tasks are numbered and each draws from its own random stream; results are taken in task order,
// so a seed gives the same levels whatever the number of threads.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "core/rules/board_rules.h"
#include "core/rules/hint_infor.h"
#include "core/solver/board_solver.h"

namespace exitrow::levels {

struct GeneratedLevel {
  Board start;
  int moves = 0;
  std::size_t states = 0;
  std::vector<HintInfor> hints;
  solver::ClusterId cluster;
};

struct GeneratorOptions {
  int minMoves = 3;
  int maxMoves = 9;
  int count = 1;
  std::uint64_t seed = 1;
  int jobs = 1;
  // False: a random position of the set whose distance lies in the band, instead of the hardest.
  bool hardestStart = true;
  // Climbing steps a task may take before it gives up.
  int climbSteps = 400;
  // Sets with more positions are skipped; hard sets are far smaller.
  std::size_t stateLimit = 100000;
  // Boards tried before giving up with fewer levels than asked for; 0: 200 per level asked for
  // (the hardest band needs about 15), at least 10,000.
  std::uint64_t maxBoards = 0;
  // A board whose set was analysed earlier in its climb takes that analysis instead of a search;
  // false searches every board afresh (the same levels, slower: for measuring what it saves).
  bool reuseAnalyses = true;
  // Sets that must not be used again (levels already shipped elsewhere).
  std::set<solver::ClusterId> exclude;
};

struct GeneratorProgress {
  int found = 0;
  int wanted = 0;
  std::uint64_t tasks = 0;  // tasks finished so far, in order
};

class LevelGenerator {
 public:
  explicit LevelGenerator(GeneratorOptions options);

  // Called from the thread that calls Run, after each accepted level.
  void SetProgress(std::function<void(const GeneratorProgress&)> progress) { progress_ = std::move(progress); }

  // Fewer than `count` levels only when maxBoards ran out.
  std::vector<GeneratedLevel> Run();
  std::uint64_t BoardsTried() const { return boardsTried_; }

  // One task, exposed for tests: the level task `index` yields, if any.
  bool RunTask(std::uint64_t index, solver::BoardSolver& solver, GeneratedLevel& out) const;

 private:
  // The task, given up (false) once `cancel` is set.
  bool RunTask(std::uint64_t index, solver::BoardSolver& solver, GeneratedLevel& out,
               const std::atomic<bool>* cancel) const;

  GeneratorOptions options_;
  std::function<void(const GeneratorProgress&)> progress_;
  std::uint64_t boardsTried_ = 0;
};

}  // namespace exitrow::levels
