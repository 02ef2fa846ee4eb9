/*
 * Derives a block's drawn size, direction, picture index and template from its stored entry; the
 * main flag overrides the stored size everywhere but in GetMax and IsPortrait.
 */
#include "core/rules/block_infor.h"

#include <algorithm>

namespace exitrow {

int BlockInfor::GetWidth() const { return blockMain ? 2 : width; }

int BlockInfor::GetHeight() const { return blockMain ? 1 : height; }

int BlockInfor::GetMax() const { return std::max(width, height); }

// Equal sides count as lying along x.
bool BlockInfor::IsPortrait() const { return width >= height; }

int BlockInfor::GetImagePosition() const { return blockMain ? 0 : GetMax() - 1; }

BlockType BlockTypeOf(const BlockInfor& block) {
  return BlockTypeOf(block.IsPortrait(), block.GetMax(), block.blockMain);
}

BlockType BlockTypeOf(bool isPortrait, int length, bool main) {
  if (main) return kBlockMain;
  if (isPortrait) return length == 3 ? kBlockAlongX3 : kBlockAlongX2;
  return length == 2 ? kBlockAlongY2 : kBlockAlongY3;
}

}  // namespace exitrow
