/*
 * Solves all levels in parallel, then judges them together on the calling thread. CheckOne handles
 * what a level and its hint can show alone: form, solvability, needless or stuck blocks, and the
 * hint's replay. Check gives each level a slot in `results`, then goes through the slots in pack
 * order for whatever depends on other levels or on the pack, such as repeated sets, the band and
 * rising difficulty. Faults are collected as text instead of thrown, so one bad level does not
 * hide the rest.
 */
#include "content_checker.h"

#include <algorithm>
#include <map>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "core/level_text/json_helper.h"
#include "core/level_text/level_text.h"
#include "core/solver/board_solver.h"
#include "parallel.h"

namespace exitrow::levels {

namespace {

// A level whose text does not parse keeps the defaults; an unsolvable one still has its states and
// cluster, but moves stays 0.
struct LevelResult {
  std::vector<std::string> faults;
  int moves = 0;
  std::size_t states = 0;
  solver::ClusterId cluster;
  bool solved = false;
};

// The writer's own output for the same records: compact, members in order.
template <typename T>
bool InShippedForm(const std::string& text) {
  // Reads the text and writes it again; extra spaces or members in another order make the two
  // differ.
  return JsonHelper::ToJson(JsonHelper::FromJson<T>(text)) == text;
}

// Stops early only where nothing further can be judged: at an invalid level or an unsolvable one.
LevelResult CheckOne(const std::string& levelText, const std::string& hintText, solver::BoardSolver& solver) {
  LevelResult result;
  const ParsedLevel level = LevelText::Parse(levelText);
  if (!level.Ok()) {
    result.faults.push_back("invalid level text: " + level.error);
    return result;
  }
  if (!InShippedForm<BlockInfor>(levelText))
    result.faults.emplace_back("level text is not compact with members in order");
  // A bad hint does not end the check, since the level itself can still be solved and measured.
  const ParsedHints hints = LevelText::ParseHints(hintText);
  if (!hints.Ok()) {
    result.faults.push_back("invalid hint text: " + hints.error);
  } else if (!InShippedForm<HintInfor>(hintText)) {
    result.faults.emplace_back("hint text is not compact with members in order");
  }

  const solver::SolveResult solved = solver.Solve(level.board);
  result.states = solved.states;
  result.cluster = solved.cluster;
  if (!solved.solvable) {
    result.faults.push_back(fmt::format("unsolvable ({} positions)", solved.states));
    return result;
  }
  result.solved = true;
  result.moves = solved.moves;
  const std::vector<int> decoration = solver.DecorationBlocks(level.board, solved.moves);
  if (!decoration.empty()) {
    const bool one = decoration.size() == 1;
    result.faults.push_back(fmt::format("block{} {} {} decoration: the optimum is {} move{} without {}", one ? "" : "s",
                                        fmt::join(decoration, ", "), one ? "is" : "are", solved.moves,
                                        solved.moves == 1 ? "" : "s", one ? "it" : "any one of them"));
  }
  const std::vector<int>& frozen = solved.frozen;
  if (!frozen.empty()) {
    const bool one = frozen.size() == 1;
    result.faults.push_back(fmt::format("block{} {} cannot move in any position of the level: {} a wall",
                                        one ? "" : "s", fmt::join(frozen, ", "), one ? "it is" : "they are"));
  }
  // The parse error is already among the faults, and there are no steps to replay.
  if (!hints.Ok()) return result;

  if (hints.hints.empty()) result.faults.emplace_back("hint text has no steps");
  Board board = level.board;
  bool legal = true;
  // The replay ends at its first fault, as later steps would be judged on a board the hint did not
  // intend.
  for (std::size_t k = 0; k < hints.hints.size() && legal; ++k) {
    const HintInfor& step = hints.hints[k];
    // Tested before the step is applied, so a surplus step is a fault even when the move itself
    // would be legal.
    if (board.Solved()) {
      result.faults.push_back(fmt::format("hint step {} comes after the main block reached the exit", k + 1));
      legal = false;
    } else if (!board.Apply(step)) {
      result.faults.push_back(
          fmt::format("hint step {} (block {} by {}) is not a legal move", k + 1, step.blockIndex, step.numberMove));
      legal = false;
    }
  }
  // Skipped when the replay broke off or had no steps, both of which are reported above.
  if (legal && !hints.hints.empty() && !board.Solved()) {
    result.faults.emplace_back("hint does not bring the main block to the exit");
  }
  // Compared even after a failed replay, so a hint can be both illegal and of the wrong length.
  if (hints.hints.size() != static_cast<std::size_t>(solved.moves)) {
    result.faults.push_back(fmt::format("hint has {} steps, the optimum is {}", hints.hints.size(), solved.moves));
  }
  return result;
}

}  // namespace

std::vector<std::string> ContentChecker::CheckLevel(const std::string& level, const std::string& hint) {
  solver::BoardSolver solver;
  return CheckOne(level, hint, solver).faults;
}

CheckReport ContentChecker::Check(const std::vector<Pack>& packs, int jobs) {
  struct Job {
    std::size_t pack;
    std::size_t index;
  };
  // Lists the levels pack by pack; the loop over packs below counts through `results` in this same
  // order.
  std::vector<Job> work;
  for (std::size_t p = 0; p < packs.size(); ++p) {
    for (std::size_t i = 0; i < packs[p].entries.size(); ++i) work.push_back({p, i});
  }
  // Sized before the threads start: each job writes only its own element, so the vector never
  // grows under them and needs no lock.
  std::vector<LevelResult> results(work.size());
  ParallelFor<solver::BoardSolver>(work.size(), jobs, [&](std::size_t k, solver::BoardSolver& solver) {
    const PackLevel& entry = packs[work[k].pack].entries[work[k].index];
    results[k] = CheckOne(entry.level, entry.hint, solver);
  });

  CheckReport report;
  std::map<solver::ClusterId, std::string> owners;
  // Runs on across packs and is never reset, unlike i, which restarts with each pack.
  std::size_t k = 0;
  for (const Pack& pack : packs) {
    PackSummary summary;
    summary.idGameMode = pack.idGameMode;
    summary.nameGameMode = pack.nameGameMode;
    summary.levels = static_cast<int>(pack.entries.size());
    // Captures the summary by reference, so it may only be called before the summary is moved into
    // the report.
    auto fault = [&](std::size_t index, const std::string& what) {
      report.faults.push_back(
          fmt::format("mode {} level {} (line {}): {}", pack.idGameMode, index + 1, pack.entries[index].line, what));
      ++summary.faults;
    };
    if (pack.entries.empty()) {
      report.faults.push_back(fmt::format("mode {}: no levels", pack.idGameMode));
      ++summary.faults;
    }
    int previous = 0;
    double total = 0;
    for (std::size_t i = 0; i < pack.entries.size(); ++i, ++k) {
      const LevelResult& result = results[k];
      for (const std::string& what : result.faults) fault(i, what);
      // Added before unsolved levels are skipped, so entry i always belongs to level i.
      summary.moves.push_back(result.moves);
      summary.largestSet = std::max(summary.largestSet, result.states);
      if (!result.solved) continue;
      report.shippedSets.insert(result.cluster);
      const std::string name = fmt::format("mode {} level {}", pack.idGameMode, i + 1);
      // emplace keeps the first owner, so a third level with the same set is also reported against
      // the first.
      if (auto [owner, fresh] = owners.emplace(result.cluster, name); !fresh) {
        fault(i, fmt::format("opens the same set of positions as {}", owner->second));
      }
      if (result.moves < pack.minMoves || result.moves > pack.maxMoves) {
        fault(i, fmt::format("{} moves is outside the pack's band {}..{}", result.moves, pack.minMoves, pack.maxMoves));
      }
      if (result.moves < previous) {
        fault(i, fmt::format("{} moves is easier than the level before it ({})", result.moves, previous));
      }
      // Holds the most moves seen so far in the pack: after 5, 9, 7 it is still 9, so a following
      // 8 is a fault too.
      previous = std::max(previous, result.moves);
      summary.fewestMoves = summary.fewestMoves == 0 ? result.moves : std::min(summary.fewestMoves, result.moves);
      summary.mostMoves = std::max(summary.mostMoves, result.moves);
      total += result.moves;
    }
    // An empty pack keeps a mean of 0 instead of dividing by zero.
    if (summary.levels > 0) summary.meanMoves = total / summary.levels;
    report.packs.push_back(std::move(summary));
  }
  return report;
}

}  // namespace exitrow::levels
