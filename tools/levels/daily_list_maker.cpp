/*
 * Draws the daily boards from a catalogue and checks the text of such a list. In both directions
 * boards are told apart by the cluster id the solver gives them, and the ids the shipped levels
 * open are gathered first or handed in. Solving runs in parallel with each result stored under its
 * index; filtering, sorting, dealing and reporting then run in one thread, so their order does not
 * depend on which board is solved first. The check trusts no stated number: it solves each board
 * again and returns its findings as text, empty when there are none.
 */
#include "daily_list_maker.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include <fmt/format.h>

#include "core/boards/board_code.h"
#include "core/level_text/level_text.h"
#include "core/solver/board_solver.h"
#include "parallel.h"
#include "random.h"

namespace exitrow::levels {
namespace {

// The sets the shipped levels open.
std::set<solver::ClusterId> ShippedSets(const std::vector<Pack>& packs, int jobs) {
  std::vector<const PackLevel*> levels;
  for (const Pack& pack : packs) {
    for (const PackLevel& entry : pack.entries) levels.push_back(&entry);
  }
  // One slot per level, and each call writes only its own, so the calls need no lock.
  std::vector<solver::ClusterId> sets(levels.size());
  ParallelFor<solver::BoardSolver>(levels.size(), jobs, [&](std::size_t i, solver::BoardSolver& solver) {
    const ParsedLevel level = LevelText::Parse(levels[i]->level);
    if (level.Ok()) sets[i] = solver.Solve(level.board).cluster;
  });
  // Levels that open the same set collapse into one entry here.
  return {sets.begin(), sets.end()};
}

}  // namespace

boards::DailyList DailyListMaker::Make(const std::vector<CatalogueSet>& catalogue, const std::vector<Pack>& packs,
                                       const DailyOptions& options) {
  const std::set<solver::ClusterId> shipped = ShippedSets(packs, options.jobs);
  std::vector<const CatalogueSet*> eligible;
  for (const CatalogueSet& set : catalogue) {
    // The cheap test on moves comes first, so only the sets that pass it are solved below.
    if (set.moves >= options.minMoves) eligible.push_back(&set);
  }
  std::vector<solver::ClusterId> sets(eligible.size());
  ParallelFor<solver::BoardSolver>(eligible.size(), options.jobs, [&](std::size_t i, solver::BoardSolver& solver) {
    sets[i] = solver.Solve(eligible[i]->start).cluster;
  });
  std::vector<const CatalogueSet*> free;
  for (std::size_t i = 0; i < eligible.size(); ++i) {
    if (!shipped.contains(sets[i])) free.push_back(eligible[i]);
  }
  // Each weekday comes once a week, so the number of weeks is also the size of a band: 522 weeks
  // need 7 * 522 = 3654 sets.
  const std::size_t perDay = static_cast<std::size_t>(options.weeks);
  if (free.size() < 7 * perDay) {
    throw ContentError(
        fmt::format("the catalogue has {} sets of {}+ moves that no shipped level opens; {} weeks need {}", free.size(),
                    options.minMoves, options.weeks, 7 * perDay));
  }
  // The hardest sets, in seven bands of one per week each by rising moves (then set size and board,
  // so the order is total): a band's boards are all at most as long as the next band's.
  std::sort(free.begin(), free.end(), [](const CatalogueSet* a, const CatalogueSet* b) {
    return std::tuple(a->moves, a->states, a->start.ToBoardString()) <
           std::tuple(b->moves, b->states, b->start.ToBoardString());
  });
  // The order is ascending, so dropping the front keeps the longest boards. The size test above
  // keeps this count from going negative.
  free.erase(free.begin(), free.end() - static_cast<std::ptrdiff_t>(7 * perDay));
  boards::DailyList list;
  list.firstDay = options.firstDay;
  list.days.resize(7 * perDay);
  for (std::size_t weekday = 0; weekday < 7; ++weekday) {
    // With 522 weeks, weekday 0 takes indexes 0 to 521 and weekday 1 takes 522 to 1043.
    std::vector<const CatalogueSet*> band(free.begin() + static_cast<std::ptrdiff_t>(weekday * perDay),
                                          free.begin() + static_cast<std::ptrdiff_t>((weekday + 1) * perDay));
    // A stream per weekday keeps one band's order independent of the draws made for the others.
    Random random(Random::Stream(options.seed, weekday));
    for (std::size_t week = 0; week < perDay; ++week) {
      // A Fisher-Yates shuffle: the pick comes from the places not yet dealt, from week on, so
      // each entry of the band is used exactly once.
      const std::size_t pick = week + static_cast<std::size_t>(random.Below(static_cast<int>(band.size() - week)));
      std::swap(band[week], band[pick]);
      // Days run week by week: week 2, weekday 3 lands at index 17.
      list.days[week * 7 + weekday] = {band[week]->start, band[week]->moves};
    }
  }
  return list;
}

std::vector<std::string> DailyListMaker::Check(const std::string& text, const std::vector<Pack>& packs, int jobs,
                                               int minMoves, int minWeeks) {
  return CheckAgainst(text, ShippedSets(packs, jobs), jobs, minMoves, minWeeks);
}

std::vector<std::string> DailyListMaker::CheckAgainst(const std::string& text,
                                                      const std::set<solver::ClusterId>& shipped, int jobs,
                                                      int minMoves, int minWeeks) {
  std::vector<std::string> faults;
  std::string error;
  const std::optional<boards::DailyList> list = boards::DailyList::Read(text, error);
  // Without a readable list there are no days to solve, so this one fault is the whole answer.
  if (!list) return {fmt::format("{}: {}", kDailyFile, error)};
  // A short list is still checked board by board, so its other faults show in the same run.
  if (list->days.size() < static_cast<std::size_t>(7 * minWeeks)) {
    faults.push_back(fmt::format("{}: {} days, fewer than {} weeks", kDailyFile, list->days.size(), minWeeks));
  }
  struct Result {
    std::vector<std::string> faults;
    solver::ClusterId set;
  };
  // Faults are kept per day and joined in day order afterwards, whatever order the boards are
  // solved in.
  std::vector<Result> results(list->days.size());
  ParallelFor<solver::BoardSolver>(list->days.size(), jobs, [&](std::size_t i, solver::BoardSolver& solver) {
    const boards::DailyBoard& day = list->days[i];
    Result& result = results[i];
    const solver::SolveResult solved = solver.Solve(day.board);
    result.set = solved.cluster;
    // The remaining tests need an optimum to compare with, so an unsolvable board gets this fault
    // alone.
    if (!solved.solvable) {
      result.faults.emplace_back("cannot be solved");
      return;
    }
    if (solved.moves != day.moves) {
      result.faults.push_back(fmt::format("says {} moves, the optimum is {}", day.moves, solved.moves));
    }
    if (solved.moves < minMoves)
      result.faults.push_back(fmt::format("{} moves, fewer than {}", solved.moves, minMoves));
    // Minimality is tested against the optimum just found, so a wrong number in the list does not
    // disturb it.
    if (!solver.Minimal(day.board, solved.moves)) result.faults.emplace_back("has a decoration block");
    if (!solved.frozen.empty()) result.faults.emplace_back("has a block that never moves");
  });
  std::map<solver::ClusterId, std::size_t> owners;
  for (std::size_t i = 0; i < results.size(); ++i) {
    const std::string where = fmt::format("{}: day {} ({})", kDailyFile, i + 1,
                                          boards::DateText(boards::DateOfDay(list->firstDay + static_cast<int>(i))));
    for (const std::string& fault : results[i].faults) faults.push_back(fmt::format("{} {}", where, fault));
    // This matches the literal text pushed in the parallel part, so the two must change together.
    // Such a day is not entered in owners either.
    if (!results[i].faults.empty() && results[i].faults.front() == "cannot be solved") continue;
    if (shipped.contains(results[i].set)) faults.push_back(where + " opens the same set as a shipped level");
    // emplace keeps the first owner: if days 3, 9 and 20 share a set, days 9 and 20 both name day
    // 3.
    if (auto [owner, fresh] = owners.emplace(results[i].set, i); !fresh) {
      faults.push_back(fmt::format("{} opens the same set as day {}", where, owner->second + 1));
    }
    // Index 0 of each week has no predecessor to match. The stated moves are compared and equal
    // ones pass: 15, 16, 16, 18, 17 faults only the fifth day.
    if (i % 7 != 0 && list->days[i].moves < list->days[i - 1].moves) {
      faults.push_back(fmt::format("{} is shorter than the day before ({} moves after {})", where, list->days[i].moves,
                                   list->days[i - 1].moves));
    }
  }
  return faults;
}

}  // namespace exitrow::levels
