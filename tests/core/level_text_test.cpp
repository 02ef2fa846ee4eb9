/*
 * Checks the step between stored text and a board. Parse gives either a board or a fault with a
 * reason and no blocks, and it goes past the JSON form to board rules such as overlap. Write and
 * WriteHints must give back the very text that was read. The helpers build entries in the member
 * order the writer uses, so whole strings can be compared.
 */
#include "core/level_text/level_text.h"

#include <gtest/gtest.h>

#include <string>

namespace exitrow {
namespace {

constexpr const char* kEnd = R"({"blockMain":false,"x":0,"y":0,"width":0,"height":0})";

// Entries arrive already joined by commas, and the caller adds the closing one.
std::string Text(const std::string& entries) { return R"({"private_ad":[)" + entries + "]}"; }

std::string Main(int x) { return R"({"blockMain":true,"x":)" + std::to_string(x) + R"(,"y":3,"width":2,"height":1})"; }

std::string Block(int x, int y, int width, int height) {
  return R"({"blockMain":false,"x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) + R"(,"width":)" +
         std::to_string(width) + R"(,"height":)" + std::to_string(height) + "}";
}

TEST(LevelTextTest, RefusesTextsThatAreNoBlockListAndReadsTheRestByTheBoardsRules) {
  struct Case {
    const char* name;
    std::string text;
    LevelFault fault;
    const char* reason;  // expected start of the reason
  };
  // In the overlap row block 1 covers (0, 0) to (0, 2) and block 2 covers (0, 1) and (0, 2). The
  // main block counts as number 0 and lies at y 3, so it shares no cell with them.
  const Case cases[] = {
      {"not JSON", "{\"private_ad\":[", LevelFault::kUnreadable, "not JSON"},
      {"no private_ad", R"({"blocks":[]})", LevelFault::kUnreadable, "no \"private_ad\" member"},
      {"entry not an object", Text(Main(0) + ",3," + kEnd), LevelFault::kUnreadable, "entry 1 is not an object"},
      {"string coordinate", Text(R"({"blockMain":true,"x":"1","y":3,"width":2,"height":1},)" + std::string(kEnd)),
       LevelFault::kUnreadable, "entry 0: \"x\" is not an integer"},
      {"only the closing entry", Text(kEnd), LevelFault::kNoBlock, "it has 1 entries"},
      {"overlap", Text(Main(0) + "," + Block(0, 0, 1, 3) + "," + Block(0, 1, 1, 2) + "," + kEnd), LevelFault::kOverlap,
       "blocks 1 and 2 overlap"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ParsedLevel parsed = LevelText::Parse(c.text);
    EXPECT_EQ(parsed.fault, c.fault);
    EXPECT_EQ(parsed.error.rfind(c.reason, 0), 0u) << parsed.error;
    EXPECT_TRUE(parsed.board.blocks.empty());
  }
}

TEST(LevelTextTest, WritesTheShippedFormAndReadsItBack) {
  const std::string text = Text(Main(1) + "," + Block(3, 1, 1, 3) + "," + Block(0, 5, 3, 1) + "," + kEnd);
  const ParsedLevel parsed = LevelText::Parse(text);
  ASSERT_TRUE(parsed.Ok()) << parsed.error;
  // The match is character for character, closing entry included.
  EXPECT_EQ(LevelText::Write(parsed.board), text);

  const std::string hints = R"({"private_ad":[{"blockIndex":1,"numberMove":-1},{"blockIndex":0,"numberMove":3}]})";
  const ParsedHints read = LevelText::ParseHints(hints);
  ASSERT_TRUE(read.Ok()) << read.error;
  ASSERT_EQ(read.hints.size(), 2u);
  EXPECT_EQ(read.hints[0], (HintInfor{1, -1}));
  EXPECT_EQ(LevelText::WriteHints(read.hints), hints);
  // A boolean must not pass as the index 1.
  EXPECT_FALSE(LevelText::ParseHints(R"({"private_ad":[{"blockIndex":true}]})").Ok());
}

}  // namespace
}  // namespace exitrow
