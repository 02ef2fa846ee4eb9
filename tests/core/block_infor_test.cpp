/*
 * Checks how a block's main flag, width and height determine its drawn size, axis, image index and
 * template. The cases are plain values and need no scene.
 */
#include "core/rules/block_infor.h"

#include <gtest/gtest.h>

namespace exitrow {
namespace {

// The two zeros are the same in every case, so results differ only through the flag and the size.
BlockInfor Block(bool main, int width, int height) { return BlockInfor{main, 0, 0, width, height}; }

TEST(BlockInfor, MainBlockIsDrawnTwoByOneButKeepsItsStoredLength) {
  const BlockInfor main = Block(true, 3, 1);
  EXPECT_EQ(main.GetWidth(), 2);
  EXPECT_EQ(main.GetHeight(), 1);
  // The stored length of 3 survives here although the drawn width is 2, so the two must not be
  // used interchangeably.
  EXPECT_EQ(main.GetMax(), 3);
  EXPECT_EQ(main.GetImagePosition(), 0);

  const BlockInfor tall = Block(false, 1, 3);
  EXPECT_EQ(tall.GetWidth(), 1);
  EXPECT_EQ(tall.GetHeight(), 3);
}

TEST(BlockInfor, AxisImageAndTemplateFollowMainFlagAxisAndLength) {
  struct Case {
    BlockInfor block;
    bool portrait;
    int image;
    BlockType type;
  };
  // For ordinary blocks the image index is the longer side minus one, so 3 x 1 gives 2. A main
  // block gives 0 whatever its length.
  const Case cases[] = {
      {Block(false, 2, 1), true, 1, kBlockAlongX2},
      {Block(false, 3, 1), true, 2, kBlockAlongX3},
      {Block(false, 1, 2), false, 1, kBlockAlongY2},
      {Block(false, 1, 3), false, 2, kBlockAlongY3},
      {Block(true, 2, 1), true, 0, kBlockMain},
      {Block(true, 1, 2), false, 0, kBlockMain},
      // Sizes outside the rules still pick a template: a square lies along x, odd lengths fall back.
      {Block(false, 1, 1), true, 0, kBlockAlongX2},
      {Block(false, 4, 1), true, 3, kBlockAlongX2},
      {Block(false, 1, 4), false, 3, kBlockAlongY3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "main " << c.block.blockMain << ", " << c.block.width << " x "
                                    << c.block.height);
    EXPECT_EQ(c.block.IsPortrait(), c.portrait);
    EXPECT_EQ(c.block.GetImagePosition(), c.image);
    EXPECT_EQ(BlockTypeOf(c.block), c.type);
  }
}

}  // namespace
}  // namespace exitrow
