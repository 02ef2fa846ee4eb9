#pragma once

#include <vector>

#include "core/rules/block_infor.h"
#include "engine/color.h"
#include "engine/scene.h"

namespace exitrow {

// The five block templates, in block-type order (BlockType): factories that build the object tree of
// one block,
//   Block (BlockObj) ─ image      the picture over the covered cells
//                    ─ fadeObj    a dimming overlay (inactive)
//                    ─ hintObj    the hint shadow's marker (inactive)
//                    ─ boxsObj ─ box_0 … box_{n−1}   one per cell: a 1 × 1 hit shape on layer 0,
//                                                    tagged "Block", at the cell's offset
// with the block's origin cell at its own position, so cell (x, y) is world (x, y, 0).
class BlockTemplates {
 public:
  BlockTemplates() = delete;

  static std::vector<eng::Template> All();
  static eng::Template ForType(BlockType type);

  static int LengthOf(BlockType type);
  static bool IsHorizontal(BlockType type);
  // Each kind has its own colour; the main block is red.
  static eng::Color ColorOf(BlockType type);
  // The block's artwork (sprites.h), drawn in greys and tinted with its colour.
  static const char* ArtworkOf(BlockType type);

  // Picture inset from the cell edges, in world units, so neighbouring blocks stay apart.
  static constexpr float kInset = 0.07f;
};

}  // namespace exitrow
