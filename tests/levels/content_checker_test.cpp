/*
 * Checks that faulty level content is reported and good content passes, at two stages: the checker
 * on packs in memory, and the catalogue loader on files in a folder. The checker tests share two
 * generated packs, built once for the suite; each fault case copies them, spoils one thing and
 * looks for the matching text among the reported faults. The loader tests write small files into a
 * folder of their own and compare either the packs read or the message of the error thrown.
 */
#include "content_checker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "content_catalog.h"
#include "core/level_text/level_text.h"
#include "level_generator.h"

namespace exitrow::levels {
namespace {

// Builds a pack the checker accepts: the generator keeps the moves in the band, and the level and
// hint texts come from LevelText, so they have the form the checker expects.
Pack MakePack(int id, int minMoves, int maxMoves, int count, std::uint64_t seed) {
  GeneratorOptions options;
  options.minMoves = minMoves;
  options.maxMoves = maxMoves;
  options.count = count;
  options.seed = seed;
  options.climbSteps = 60;
  std::vector<GeneratedLevel> levels = LevelGenerator(options).Run();
  // The checker faults a level that is easier than the one before it, so the generated levels must
  // be put in order of moves.
  std::stable_sort(levels.begin(), levels.end(), [](const auto& a, const auto& b) { return a.moves < b.moves; });
  Pack pack{id, "Mode " + std::to_string(id), 0, minMoves, maxMoves, "levels/mode-" + std::to_string(id) + ".txt", {}};
  for (const GeneratedLevel& level : levels) {
    pack.entries.push_back(
        {LevelText::Write(level.start), LevelText::WriteHints(level.hints), static_cast<int>(pack.entries.size()) + 1});
  }
  return pack;
}

// Tests must treat baseline_ as read-only, because every test of the suite sees the same packs.
class ContentCheckerTest : public ::testing::Test {
 protected:
  // Pack ids equal their positions, 0 and 1. Pack 0 has four levels of 3 to 5 moves, pack 1 three
  // of 6 to 8; the fault cases index entries and expect level numbers that rest on these counts.
  static void SetUpTestSuite() { baseline_ = new std::vector<Pack>{MakePack(0, 3, 5, 4, 1), MakePack(1, 6, 8, 3, 2)}; }
  static void TearDownTestSuite() {
    delete baseline_;
    baseline_ = nullptr;
  }
  static std::vector<Pack>* baseline_;
};
std::vector<Pack>* ContentCheckerTest::baseline_ = nullptr;

std::vector<HintInfor> Hints(const PackLevel& level) { return LevelText::ParseHints(level.hint).hints; }

TEST_F(ContentCheckerTest, GoodContentPassesWithASummaryPerPack) {
  const CheckReport report = ContentChecker::Check(*baseline_, 2);
  // The streamed message is evaluated only when the check fails, so front() is not called on the
  // empty list of a good report.
  EXPECT_TRUE(report.Ok()) << report.faults.front();
  ASSERT_EQ(report.packs.size(), 2u);
  EXPECT_EQ(report.packs[0].levels, 4);
  EXPECT_GE(report.packs[0].fewestMoves, 3);
  EXPECT_LE(report.packs[1].mostMoves, 8);
  EXPECT_EQ(report.packs[1].moves.size(), 3u);
}

// One way to spoil good packs. The name appears in failure messages, and spoil edits a copy of the
// baseline in place.
struct FaultCase {
  const char* name;
  std::function<void(std::vector<Pack>&)> spoil;
  const char* fault;  // expected part of the one fault line
};

TEST_F(ContentCheckerTest, FindsEachKindOfFault) {
  const FaultCase cases[] = {
      {"level text not JSON", [](auto& packs) { packs[0].entries[1].level = "{"; },
       "level 2 (line 2): invalid level text"},
      {"level text with spaces",
       [](auto& packs) {
         std::string& text = packs[0].entries[0].level;
         // A space after the first colon leaves the JSON valid, so the fault must come from
         // comparing the text's form, not from parsing it.
         text.insert(text.find(':') + 1, " ");
       },
       "level text is not compact"},
      {"hint text not JSON", [](auto& packs) { packs[1].entries[0].hint = "[]"; },
       "mode 1 level 1 (line 1): invalid hint"},
      {"hint through a block",
       [](auto& packs) {
         auto hints = Hints(packs[0].entries[0]);
         // The direction is kept but the distance becomes 6, the width of the board. A block of 2
         // cells can slide 4 at most, so the step is illegal wherever the block stands.
         hints.front().numberMove = hints.front().numberMove > 0 ? 6 : -6;
         packs[0].entries[0].hint = LevelText::WriteHints(hints);
       },
       "hint step 1"},
      {"hint stops short",
       [](auto& packs) {
         auto hints = Hints(packs[0].entries[2]);
         // The remaining steps are still legal, so the fault can come only from where the main
         // block ends.
         hints.pop_back();
         packs[0].entries[2].hint = LevelText::WriteHints(hints);
       },
       "hint does not bring the main block to the exit"},
      {"hint longer than the optimum",
       [](auto& packs) {
         auto hints = Hints(packs[0].entries[0]);
         const HintInfor first = hints.front();
         // There and back again first: legal, but two moves too many.
         hints.insert(hints.begin(), {first, {first.blockIndex, -first.numberMove}});
         packs[0].entries[0].hint = LevelText::WriteHints(hints);
       },
       "steps, the optimum is"},
      {"two levels of one set",
       [](auto& packs) {
         packs[1].entries.push_back(packs[1].entries.back());
         packs[1].entries.back().line = 4;
       },
       "mode 1 level 4 (line 4): opens the same set of positions as mode 1 level 3"},
      {"out of band",
       [](auto& packs) {
         // The levels need 6 to 8 moves, so a band starting at 9 leaves all of them outside.
         packs[1].minMoves = 9;
         packs[1].maxMoves = 12;
       },
       "outside the pack's band 9..12"},
      {"easier after harder", [](auto& packs) { std::swap(packs[0].entries[0], packs[0].entries[3]); },
       "is easier than the level before it"},
      {"unsolvable",
       [](auto& packs) {
         // The second block lies in the main block's row and can only slide along it, so it never
         // clears the exit. With the main block at x = 0, 1 or 2 the other has 3, 2 or 1 places,
         // which gives the 6 positions expected.
         packs[0].entries[0].level =
             R"({"private_ad":[{"blockMain":true,"x":0,"y":3,"width":2,"height":1},{"blockMain":false,"x":4,"y":3,"width":2,"height":1},{"blockMain":false,"x":0,"y":0,"width":0,"height":0}]})";
       },
       "unsolvable (6 positions)"},
      {"a block that never matters",
       [](auto& packs) {
         // One move out, with a block in the bottom corner that could be taken away.
         packs[0].entries[0].level =
             R"({"private_ad":[{"blockMain":true,"x":0,"y":3,"width":2,"height":1},{"blockMain":false,"x":0,"y":0,"width":1,"height":2},{"blockMain":false,"x":0,"y":0,"width":0,"height":0}]})";
         // The hint is replaced to suit the new level: the main block slides from x = 0 to x = 4
         // and covers the last two cells of its row. The tall block stands in rows 0 and 1, clear
         // of that path.
         packs[0].entries[0].hint = R"({"private_ad":[{"blockIndex":0,"numberMove":4}]})";
       },
       "block 1 is decoration: the optimum is 1 move without it"},
      {"a wall dressed as blocks",
       [](auto& packs) {
         // The bottom row filled end to end by two blocks of 3.
         packs[0].entries[0].level =
             R"({"private_ad":[{"blockMain":true,"x":0,"y":3,"width":2,"height":1},{"blockMain":false,"x":2,"y":2,"width":1,"height":2},{"blockMain":false,"x":0,"y":0,"width":3,"height":1},{"blockMain":false,"x":3,"y":0,"width":3,"height":1},{"blockMain":false,"x":0,"y":0,"width":0,"height":0}]})";
         // Block 1 covers rows 2 and 3; moving it up by 2 puts it in rows 4 and 5 and opens row 3
         // for the main block. The hint is valid, which leaves the two blocks of the bottom row as
         // the thing to report.
         packs[0].entries[0].hint =
             R"({"private_ad":[{"blockIndex":1,"numberMove":2},{"blockIndex":0,"numberMove":4}]})";
       },
       "blocks 2, 3 cannot move in any position of the level: they are a wall"},
      {"empty pack", [](auto& packs) { packs[1].entries.clear(); }, "mode 1: no levels"},
  };
  for (const FaultCase& c : cases) {
    // A fresh copy for each case keeps one fault from leaking into the next.
    std::vector<Pack> packs = *baseline_;
    c.spoil(packs);
    const CheckReport report = ContentChecker::Check(packs, 2);
    ASSERT_FALSE(report.Ok()) << c.name;
    // One matching fault is enough, since spoiling a level may break several rules at once.
    const bool found = std::any_of(report.faults.begin(), report.faults.end(),
                                   [&](const std::string& fault) { return fault.find(c.fault) != std::string::npos; });
    EXPECT_TRUE(found) << c.name << ": got " << report.faults.front();
  }
}

class ContentCatalogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder is named after the running test, so the tests do not see each other's files.
    dir_ = std::filesystem::path(std::getenv("HOME")) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The levels folder is made up front because opening a file for writing does not create its
    // parent folders.
    std::filesystem::create_directories(dir_ / "levels");
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before Load
  // runs. Writing the same name again replaces the old content.
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }
  // Returns an empty string when loading succeeds. Searching that for a message gives npos, so
  // content that is wrongly accepted fails the check.
  std::string LoadError() {
    try {
      ContentCatalog::Load(dir_);
    } catch (const ContentError& error) {
      return error.what();
    }
    return "";
  }
  std::filesystem::path dir_;
};

TEST_F(ContentCatalogTest, ReadsModesAndTheirLevelLines) {
  Write(
      "modes.json",
      R"({"modes":[{"idGameMode":0,"nameGameMode":"Easy","starRequest":0,"minMoves":3,"maxMoves":9,"levels":"levels/a.txt"}]})");
  // The second line ends in CR LF, and its hint must come back as H2 without the carriage return.
  Write("levels/a.txt", "L1\tH1\nL2\tH2\r\n");
  const std::vector<Pack> packs = ContentCatalog::Load(dir_);
  ASSERT_EQ(packs.size(), 1u);
  EXPECT_EQ(packs[0].nameGameMode, "Easy");
  ASSERT_EQ(packs[0].entries.size(), 2u);
  EXPECT_EQ(packs[0].entries[1].level, "L2");
  EXPECT_EQ(packs[0].entries[1].hint, "H2");
  EXPECT_EQ(packs[0].entries[1].line, 2);
}

TEST_F(ContentCatalogTest, RefusesBrokenContentWithTheFileAtFault) {
  const std::string mode =
      R"({"idGameMode":0,"nameGameMode":"Easy","starRequest":0,"minMoves":3,"maxMoves":9,"levels":"LEVELS"})";
  // Puts a level path into a copy of the mode text, so each case differs from a good file in the
  // path alone.
  auto modes = [&](const std::string& levels) {
    std::string text = mode;
    text.replace(text.find("LEVELS"), 6, levels);
    return R"({"modes":[)" + text + "]}";
  };
  // This has to come before the first Write, while the folder still holds no modes.json.
  EXPECT_NE(LoadError().find("modes.json: cannot be read"), std::string::npos);
  Write("modes.json", "{");
  EXPECT_NE(LoadError().find("not JSON"), std::string::npos);
  Write("modes.json", modes("../outside.txt"));
  EXPECT_NE(LoadError().find("inside the content folder"), std::string::npos);
  // An absolute path is a case of its own, because joining one to a folder with std::filesystem
  // discards the folder.
  Write("modes.json", modes("/etc/passwd"));
  EXPECT_NE(LoadError().find("inside the content folder"), std::string::npos);
  Write("modes.json", modes("levels/missing.txt"));
  EXPECT_NE(LoadError().find("missing.txt: cannot be read"), std::string::npos);
  Write("modes.json", modes("levels/a.txt"));
  Write("levels/a.txt", "L1\tH1\nno tab here\n");
  EXPECT_NE(LoadError().find("a.txt: line 2: no tab"), std::string::npos);
  // The level file still has its bad line from the case above, so the id must be refused before
  // that line is reported.
  Write(
      "modes.json",
      R"({"modes":[{"idGameMode":1,"nameGameMode":"Easy","starRequest":0,"minMoves":3,"maxMoves":9,"levels":"levels/a.txt"}]})");
  EXPECT_NE(LoadError().find("idGameMode is 1, not its position"), std::string::npos);
}

}  // namespace
}  // namespace exitrow::levels
