#pragma once

namespace exitrow {

// Level `levelToBlock` needs a star balance of at least `diamonds`.
struct PlayfabBlocker {
  PlayfabBlocker(int levelToBlock_, int diamonds_) : levelToBlock(levelToBlock_), diamonds(diamonds_) {}

  int levelToBlock;
  int diamonds;

  friend bool operator==(const PlayfabBlocker&, const PlayfabBlocker&) = default;
};

}  // namespace exitrow
