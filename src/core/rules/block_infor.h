#pragma once

#include <tuple>
#include <utility>
#include <vector>

namespace exitrow {

// One block of a level text. The main block is always drawn 2 × 1, whatever its stored size says.
struct BlockInfor {
  bool blockMain = false;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  int GetWidth() const;
  int GetHeight() const;
  // The block's length: the larger of the stored width and height.
  int GetMax() const;
  // True for a block lying along x.
  bool IsPortrait() const;
  // Index into a list of block pictures: 0 for the main block, otherwise length − 1.
  int GetImagePosition() const;

  bool operator==(const BlockInfor&) const = default;

  // The members of the level text, in the order the writer emits them.
  static constexpr auto JsonMembers() {
    return std::make_tuple(std::pair{"blockMain", &BlockInfor::blockMain}, std::pair{"x", &BlockInfor::x},
                           std::pair{"y", &BlockInfor::y}, std::pair{"width", &BlockInfor::width},
                           std::pair{"height", &BlockInfor::height});
  }
};

// The five block templates, by block type.
enum BlockType : int {
  kBlockAlongX2 = 0,
  kBlockAlongX3 = 1,
  kBlockAlongY2 = 2,
  kBlockAlongY3 = 3,
  kBlockMain = 4,
};
inline constexpr int kBlockTypeCount = 5;

// The template a block-list entry is drawn from. An odd length falls to the length-2 template along
// x and to the length-3 template along y, so every entry maps to some template.
BlockType BlockTypeOf(const BlockInfor& block);
// The same from a block's direction ("portrait" is along x, as IsPortrait says), its length and
// whether it is the main block.
BlockType BlockTypeOf(bool isPortrait, int length, bool main);

// The pool of a plain block type among a board's four pools (the main block has none): the board and
// the level list's miniatures keep their pieces this way.
template <class Piece>
std::vector<Piece*>* PoolOfType(int type, std::vector<Piece*>& alongX2, std::vector<Piece*>& alongX3,
                                std::vector<Piece*>& alongY2, std::vector<Piece*>& alongY3) {
  switch (type) {
    case kBlockAlongX2:
      return &alongX2;
    case kBlockAlongX3:
      return &alongX3;
    case kBlockAlongY2:
      return &alongY2;
    case kBlockAlongY3:
      return &alongY3;
    default:
      return nullptr;
  }
}

}  // namespace exitrow
