/*
 * Picks the level blockers for the player's tier and computes missing stars.
 */
#include "backend/playfab_tier_blockers.h"

#include "backend/main_manager.h"

namespace exitrow {

PlayfabTierBlockers::Array PlayfabTierBlockers::GetBlockersByTier() const {
  return ForTier(MainManager::CurrentPlayerTier());
}

std::optional<int> StarsMissing(const std::vector<PlayfabBlocker>& blockers, int level, int stars) {
  for (const PlayfabBlocker& blocker : blockers) {
    // Needing 10 with 7 held gives 3; holding exactly 10 does not block.
    if (blocker.levelToBlock == level && stars < blocker.diamonds) return blocker.diamonds - stars;
  }
  return std::nullopt;
}

}  // namespace exitrow
