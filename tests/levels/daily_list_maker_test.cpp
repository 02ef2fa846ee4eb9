/*
 * Draws a two-week list of daily boards from a fixed catalogue, then spoils copies of a good list
 * to see that the checker names each fault. Both tests read the same catalogue file and start from
 * the same options, so the expected move counts and dates can be fixed numbers. A list reaches the
 * checker as written text, so writing it out and reading it back are exercised too.
 */
#include "daily_list_maker.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/boards/board_code.h"
#include "core/boards/calendar.h"
#include "core/level_text/level_text.h"
#include "core/solver/board_solver.h"

namespace exitrow::levels {
namespace {

// Sixteen sets of the catalogue, two each of 15 to 22 moves.
std::vector<CatalogueSet> Catalogue() {
  const char* dir = std::getenv("EXITROW_SOURCE_DIR");
  std::ifstream in(std::filesystem::path(dir != nullptr ? dir : ".") / "tests/levels/data/daily-catalogue.txt");
  // A failed expectation does not end the helper: the missing path is reported, and the read below
  // still runs.
  EXPECT_TRUE(in) << "missing tests/levels/data/daily-catalogue.txt";
  return BoardCatalogue::Read(in);
}

Pack PackOf(const std::vector<Board>& boards) {
  Pack pack{0, "Mode 0", 0, 1, kNoCeiling, "levels/mode-0.txt", {}};
  solver::BoardSolver solver;
  for (const Board& board : boards) {
    // The size is taken before the push, so entries number from 1. The hints come from solving
    // each board here.
    pack.entries.push_back({LevelText::Write(board), LevelText::WriteHints(solver.Solve(board).steps),
                            static_cast<int>(pack.entries.size()) + 1});
  }
  return pack;
}

DailyOptions TwoWeeks() {
  DailyOptions options;
  // 5 January 2026 is a Monday, so indexes 0 and 7 of the list are Mondays, 6 and 13 Sundays.
  options.firstDay = boards::DayNumber({2026, 1, 5});
  options.weeks = 2;
  return options;
}

TEST(DailyListMaker, DrawsTheHardestSetsRisingThroughEachWeekAndPassesItsOwnCheck) {
  const std::vector<CatalogueSet> catalogue = Catalogue();
  ASSERT_EQ(catalogue.size(), 16u);
  const boards::DailyList list = DailyListMaker::Make(catalogue, {}, TwoWeeks());
  ASSERT_EQ(list.days.size(), 14u);
  for (std::size_t week = 0; week < 2; ++week) {
    // The two 15-move sets are left out; Monday has the 16s, Sunday the 22s.
    EXPECT_EQ(list.days[week * 7].moves, 16);
    EXPECT_EQ(list.days[week * 7 + 6].moves, 22);
  }
  EXPECT_TRUE(DailyListMaker::Check(list.Write(), {}, 2, 15, 2).empty());
  // The seed decides the order within a band, nothing else.
  DailyOptions other = TwoWeeks();
  other.seed = 99;
  const boards::DailyList reseeded = DailyListMaker::Make(catalogue, {}, other);
  for (std::size_t i = 0; i < list.days.size(); ++i) EXPECT_EQ(reseeded.days[i].moves, list.days[i].moves);

  // A shipped level's set is passed over; too few sets left is an error.
  const Pack shipped = PackOf({catalogue.back().start});
  const boards::DailyList without = DailyListMaker::Make(catalogue, {shipped}, TwoWeeks());
  // With one 22 gone, the 14 hardest of the 15 sets left hold one 22 and two 21s. The sum leaves
  // open which Sunday gets which.
  EXPECT_EQ(without.days[6].moves + without.days[13].moves, 22 + 21);
  DailyOptions longer = TwoWeeks();
  // Three weeks need 21 sets and the catalogue has 16.
  longer.weeks = 3;
  EXPECT_THROW(DailyListMaker::Make(catalogue, {}, longer), ContentError);
}

TEST(DailyListMaker, CheckFindsEveryKindOfFault) {
  const std::vector<CatalogueSet> catalogue = Catalogue();
  const boards::DailyList good = DailyListMaker::Make(catalogue, {}, TwoWeeks());
  // A board with one block more than it needs: a two-cell block in a free corner, if there is one.
  Board decorated = good.days[0].board;
  // The break leaves only the loop over y; the grown block count then ends this one, so at most
  // one block is added. x stops at 4 because the block also covers x + 1.
  for (int x = 0; x < 5 && decorated.blocks.size() == good.days[0].board.blocks.size(); ++x) {
    for (int y = 0; y < 6; ++y) {
      const BoardBlock extra = BoardBlock::At(x, y, true, 2);
      if (y != kMainRow && (decorated.Taken() & extra.Cells()) == 0) {
        decorated.blocks.push_back(extra);
        break;
      }
    }
  }
  struct Case {
    const char* name;
    std::function<void(boards::DailyList&)> spoil;
    std::vector<Pack> packs;
    const char* says;
  };
  // Indexes 8 and 1 are the same weekday, so the repeated set should not upset the rise through
  // the week. The last case leaves the list alone: its fault comes from the pack.
  const std::vector<Case> cases = {
      {"wrong count", [](boards::DailyList& l) { l.days[3].moves += 1; }, {}, "day 4 (2026-01-08) says"},
      {"same set twice", [](boards::DailyList& l) { l.days[8] = l.days[1]; }, {}, "opens the same set as day 2"},
      {"falls within the week", [](boards::DailyList& l) { std::swap(l.days[2], l.days[5]); }, {}, "shorter than"},
      {"decoration", [&](boards::DailyList& l) { l.days[0].board = decorated; }, {}, "decoration"},
      {"a shipped level", [](boards::DailyList&) {}, {PackOf({good.days[9].board})}, "same set as a shipped level"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boards::DailyList list = good;
    c.spoil(list);
    const std::vector<std::string> faults = DailyListMaker::Check(list.Write(), c.packs, 2, 15, 2);
    ASSERT_FALSE(faults.empty());
    bool found = false;
    // One change can cause several faults, so the expected words may stand in any of them.
    for (const std::string& fault : faults) found = found || fault.find(c.says) != std::string::npos;
    EXPECT_TRUE(found) << faults.front();
  }
  // The list itself is good here; only the limits are raised, to 3 weeks and then to 17 moves,
  // which the 16-move Mondays miss.
  EXPECT_NE(DailyListMaker::Check(good.Write(), {}, 2, 15, 3).front().find("fewer than 3 weeks"), std::string::npos);
  EXPECT_NE(DailyListMaker::Check(good.Write(), {}, 2, 17, 2).front().find("fewer than 17"), std::string::npos);
  EXPECT_NE(DailyListMaker::Check("from 2026-01-05\nbad\n", {}, 2).front().find("line 2"), std::string::npos);
}

}  // namespace
}  // namespace exitrow::levels
