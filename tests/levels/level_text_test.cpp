/*
 * Feeds LevelText hand-built JSON and checks both directions: bad levels are refused with a reason
 * and no pieces, good ones are read and written back to the same text. Small helpers assemble the
 * entries, and the closing entry goes last because the parser never places the final one. Hints
 * are read and written in the same way.
 */
#include "level_text.h"

#include <gtest/gtest.h>

#include <string>

namespace exitrow::levels {
namespace {

// Needed after the real blocks of a level: the parser leaves out the last entry, so without this
// one the last block would vanish from the puzzle.
constexpr const char* kEnd = R"({"blockMain":false,"x":0,"y":0,"width":0,"height":0})";

// Adds no separators; callers put the commas between entries themselves.
std::string Text(const std::string& entries) { return R"({"private_ad":[)" + entries + "]}"; }

// A main block that is valid but for its x. It covers x and x + 1 on a board of columns 0 to 5, so
// 4 already stands at the exit and 5 sticks out.
std::string Main(int x) { return R"({"blockMain":true,"x":)" + std::to_string(x) + R"(,"y":3,"width":2,"height":1})"; }

// Does not check its values, so it can also describe blocks the parser must refuse. Block(0, 0, 1,
// 3) covers rows 0 to 2 of column 0.
std::string Block(int x, int y, int width, int height) {
  return R"({"blockMain":false,"x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) + R"(,"width":)" +
         std::to_string(width) + R"(,"height":)" + std::to_string(height) + "}";
}

struct InvalidCase {
  const char* name;
  std::string text;
  const char* reason;  // expected start of the reason
};

TEST(LevelTextTest, RejectsInvalidLevelsWithAReason) {
  // Most texts break one rule only, so the reason shows which check fired. Where two are broken
  // the order of checks shows: a block of size 0 is refused for its width before its length. Cells
  // decide the rest: Block(5, 4, 1, 3) needs rows 4 to 6 but row 5 is the last, and Main(1) meets
  // Block(2, 2, 1, 3) at column 2, row 3.
  const InvalidCase cases[] = {
      {"not JSON", "{\"private_ad\":[", "not JSON"},
      {"no private_ad", R"({"blocks":[]})", "no \"private_ad\" member"},
      {"entry not an object", Text(Main(0) + ",3," + kEnd), "entry 1 is not an object"},
      {"string coordinate", Text(R"({"blockMain":true,"x":"1","y":3,"width":2,"height":1},)" + std::string(kEnd)),
       "entry 0: \"x\" is not an integer"},
      {"empty list", Text(""), "no main block at entry 0"},
      {"only the closing entry", Text(kEnd), "no main block at entry 0"},
      {"entry 0 not main", Text(Block(0, 3, 2, 1) + "," + kEnd), "entry 0 is not marked as the main block"},
      {"main along y", Text(R"({"blockMain":true,"x":1,"y":3,"width":1,"height":2},)" + std::string(kEnd)),
       "the main block must be 2 x 1 along x in row 3"},
      {"main in row 2", Text(R"({"blockMain":true,"x":1,"y":2,"width":2,"height":1},)" + std::string(kEnd)),
       "the main block must be 2 x 1 along x in row 3"},
      {"main 3 long", Text(R"({"blockMain":true,"x":1,"y":3,"width":3,"height":1},)" + std::string(kEnd)),
       "the main block must be 2 x 1 along x in row 3"},
      {"second main", Text(Main(0) + R"(,{"blockMain":true,"x":0,"y":0,"width":2,"height":1},)" + kEnd),
       "entry 1 is a second main block"},
      {"block 2 wide", Text(Main(0) + "," + Block(0, 0, 2, 2) + "," + kEnd), "block 1 is not 1 wide"},
      {"block 1 long", Text(Main(0) + "," + Block(0, 0, 1, 1) + "," + kEnd), "block 1 is not 2 or 3 cells long"},
      {"block 4 long", Text(Main(0) + "," + Block(0, 0, 4, 1) + "," + kEnd), "block 1 is not 2 or 3 cells long"},
      {"block of size 0", Text(Main(0) + "," + Block(0, 0, 0, 0) + "," + kEnd), "block 1 is not 1 wide"},
      {"off the right edge", Text(Main(0) + "," + Block(4, 0, 3, 1) + "," + kEnd), "block 1 is off the board"},
      {"off the top", Text(Main(0) + "," + Block(5, 4, 1, 3) + "," + kEnd), "block 1 is off the board"},
      {"negative x", Text(Main(0) + "," + Block(-1, 0, 2, 1) + "," + kEnd), "block 1 is off the board"},
      {"column past 5", Text(Main(0) + "," + Block(7, 0, 1, 2) + "," + kEnd), "block 1 is off the board"},
      {"main off the board", Text(Main(5) + "," + kEnd), "block 0 is off the board"},
      {"overlap", Text(Main(0) + "," + Block(0, 0, 1, 3) + "," + Block(0, 1, 1, 2) + "," + kEnd),
       "blocks 1 and 2 overlap"},
      {"overlap with main", Text(Main(1) + "," + Block(2, 2, 1, 3) + "," + kEnd), "blocks 0 and 1 overlap"},
      {"already solved", Text(Main(4) + "," + kEnd), "the main block is already at the exit"},
  };
  for (const InvalidCase& c : cases) {
    const ParsedLevel parsed = LevelText::Parse(c.text);
    EXPECT_FALSE(parsed.Ok()) << c.name;
    // rfind with position 0 can match only at the start, so this is a prefix test and the parser
    // may add details after the reason.
    EXPECT_EQ(parsed.error.rfind(c.reason, 0), 0u) << c.name << ": " << parsed.error;
    // A refused level leaves no pieces, not even those read before the bad entry.
    EXPECT_TRUE(parsed.puzzle.pieces.empty()) << c.name;
  }
}

TEST(LevelTextTest, TheLastEntryIsNeverLookedAt) {
  // The closing entry may hold anything, even a block that would overlap; it is not placed.
  const ParsedLevel parsed = LevelText::Parse(Text(Main(1) + "," + Block(0, 0, 1, 2) + "," + Block(1, 3, 9, 9)));
  ASSERT_TRUE(parsed.Ok()) << parsed.error;
  // Three entries give two pieces: the 9 x 9 one at the end would fail the width, edge and overlap
  // rules if it were looked at.
  ASSERT_EQ(parsed.puzzle.pieces.size(), 2u);
  EXPECT_EQ(parsed.puzzle.pieces[1].entry, 1);
  EXPECT_FALSE(parsed.puzzle.pieces[1].alongX);
}

TEST(LevelTextTest, WritesTheShippedFormAndReadsItBack) {
  const std::string text = Text(Main(1) + "," + Block(3, 1, 1, 3) + "," + Block(0, 5, 3, 1) + "," + kEnd);
  const ParsedLevel parsed = LevelText::Parse(text);
  ASSERT_TRUE(parsed.Ok()) << parsed.error;
  // Compares whole strings, so member order, the lack of spaces and the closing entry of zeros are
  // all part of the format.
  EXPECT_EQ(LevelText::Write(parsed.puzzle), text);

  // Unlike a level, a hint list has no closing entry: both entries are read. Moves are signed, and
  // index 0 is a valid block.
  const std::string hints = R"({"private_ad":[{"blockIndex":1,"numberMove":-1},{"blockIndex":0,"numberMove":3}]})";
  const ParsedHints read = LevelText::ParseHints(hints);
  ASSERT_TRUE(read.Ok()) << read.error;
  ASSERT_EQ(read.hints.size(), 2u);
  EXPECT_EQ(read.hints[0], (HintInfor{1, -1}));
  EXPECT_EQ(LevelText::WriteHints(read.hints), hints);
  // A boolean is not taken for the number 1.
  EXPECT_FALSE(LevelText::ParseHints(R"({"private_ad":[{"blockIndex":true}]})").Ok());
}

}  // namespace
}  // namespace exitrow::levels
