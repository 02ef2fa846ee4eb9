#pragma once

namespace exitrow {

// Level `levelToBlock` needs a star balance of at least `diamonds`.
struct PlayfabBlocker {
  PlayfabBlocker(int level, int stars) : levelToBlock(level), diamonds(stars) {}

  int levelToBlock;
  int diamonds;

  friend bool operator==(const PlayfabBlocker&, const PlayfabBlocker&) = default;
};

}  // namespace exitrow
