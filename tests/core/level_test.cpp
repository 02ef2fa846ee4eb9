/*
 * Checks how a Level turns its block and hint texts into records, and when it does so again.
 * MakeLevel fills in the raw texts, then LoadBlock parses the blocks alone while Load handles
 * both. Successfully parsed records are kept even if the text changes afterwards. A rejected text
 * leaves its record empty and logs one error, and a changed text gets another try.
 */
#include "core/level.h"

#include <gtest/gtest.h>

#include "base/log.h"

namespace exitrow {
namespace {

// The last entry has zero width and height, yet it stays in the parsed list, so the tests expect
// three records, not two.
constexpr const char* kBlocks =
    R"({"private_ad":[{"blockMain":true,"x":0,"y":3,"width":2,"height":1},)"
    R"({"blockMain":false,"x":7,"y":1,"width":1,"height":3},{"blockMain":false,"x":0,"y":0,"width":0,"height":0}]})";
constexpr const char* kHints = R"({"private_ad":[{"blockIndex":1,"numberMove":2},{"blockIndex":0,"numberMove":4}]})";

// The mode 2 and level 7 set here reappear in the error messages that the malformed-text test
// expects.
Level MakeLevel(std::string data, std::string hintData) {
  Level level;
  level.gameMode = 2;
  level.levelStage = 7;
  level.data = std::move(data);
  level.hintData = std::move(hintData);
  return level;
}

TEST(Level, LoadParsesBothTextsInOrder) {
  Level level = MakeLevel(kBlocks, kHints);
  level.Load();
  ASSERT_EQ(level.levelData.blockInfors.size(), 3U);
  EXPECT_EQ(level.levelData.blockInfors[1], (BlockInfor{false, 7, 1, 1, 3}));
  EXPECT_EQ(level.hintContainer.hints, (std::vector<HintInfor>{{1, 2}, {0, 4}}));
}

TEST(Level, ParsesOnceAndKeepsChangesMadeToTheRecords) {
  Level level = MakeLevel(kBlocks, kHints);
  level.LoadBlock();
  level.LoadBlock();
  ASSERT_EQ(level.levelData.blockInfors.size(), 3U);

  // Board set-up writes its corrections into the parsed records; a later load must not undo them.
  level.levelData.blockInfors[1].x = 5;
  // This is not JSON, so a second parse would log an error and the empty log below would fail.
  level.data = "not parsed again";
  eng::LogCapture log;
  level.Load();
  EXPECT_EQ(level.levelData.blockInfors[1].x, 5);
  EXPECT_EQ(level.levelData.blockInfors.size(), 3U);
  EXPECT_EQ(level.hintContainer.hints.size(), 2U);
  EXPECT_TRUE(log.Lines().empty());
}

TEST(Level, TextWrittenByGetDataReadsBackTheSame) {
  Level source = MakeLevel(kBlocks, kHints);
  source.LoadBlock();
  // The empty hint text would be reported as malformed by Load, so the copy calls LoadBlock alone.
  Level copy = MakeLevel(source.levelData.GetData(), "");
  copy.LoadBlock();
  EXPECT_EQ(copy.levelData.blockInfors, source.levelData.blockInfors);
}

TEST(Level, MalformedTextLogsOneErrorNamingTheLevelAndLeavesTheRecordEmpty) {
  struct Case {
    const char* blocks;
    const char* hints;
    const char* blockReason;
    const char* hintReason;
  };
  const Case cases[] = {
      {"{oops", "", "not JSON: ", "not JSON: "},
      {R"({"blocks":[]})", "{}", "no \"private_ad\" member", "no \"private_ad\" member"},
      {R"({"private_ad":[{"x":1},{"x":"3"}]})", R"({"private_ad":[{"numberMove":[1]}]})",
       "entry 1: \"x\" is not an integer", "entry 0: \"numberMove\" is not an integer"},
      {R"({"private_ad":[{"blockMain":1}]})", R"({"private_ad":[7]})", "entry 0: \"blockMain\" is not true or false",
       "entry 0 is not an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blocks);
    eng::LogCapture log;
    Level level = MakeLevel(c.blocks, c.hints);
    level.Load();
    level.Load();  // shown in the list, then played: still one report per text
    // One bad entry discards the whole list: in the third case {"x":1} is fine, but "x":"3" after
    // it still leaves no blocks.
    EXPECT_TRUE(level.levelData.blockInfors.empty());
    EXPECT_TRUE(level.hintContainer.hints.empty());
    ASSERT_EQ(log.Lines().size(), 2U);
    const auto errors = log.Texts(eng::LogLevel::Error);
    ASSERT_EQ(errors.size(), 2U);
    // The hint error comes first. Searching backwards from position 0 makes this a prefix test, so
    // parser detail may follow the reason.
    EXPECT_EQ(errors[0].rfind(std::string("Hint text of game mode 2 level 7 is malformed (") + c.hintReason, 0), 0U)
        << errors[0];
    EXPECT_EQ(errors[1].rfind(std::string("Level text of game mode 2 level 7 is malformed (") + c.blockReason, 0), 0U)
        << errors[1];
    EXPECT_NE(errors[1].find("; the level has no blocks."), std::string::npos) << errors[1];
  }
}

TEST(Level, CorrectedTextIsParsedAfterARejectedOne) {
  eng::LogCapture log;
  Level level = MakeLevel("[]", kHints);
  level.LoadBlock();
  EXPECT_TRUE(level.levelData.blockInfors.empty());
  level.data = kBlocks;
  level.LoadBlock();
  EXPECT_EQ(level.levelData.blockInfors.size(), 3U);
  // The single error belongs to "[]"; the corrected text adds none, and the hints are never
  // loaded.
  EXPECT_EQ(log.Texts(eng::LogLevel::Error).size(), 1U);
}

}  // namespace
}  // namespace exitrow
