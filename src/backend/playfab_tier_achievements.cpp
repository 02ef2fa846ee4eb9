/*
 * Picks the achievement thresholds for the player's tier and tests a level counter against them.
 */
#include "backend/playfab_tier_achievements.h"

#include "backend/main_manager.h"

namespace exitrow {

PlayfabTierAchievements::Array PlayfabTierAchievements::GetAchievementByTier() const {
  return ForTier(MainManager::CurrentPlayerTier());
}

std::array<bool, 3> RanksReached(std::span<const PlayfabAchievementsData> ranks, int levelCounter) {
  std::array<bool, 3> reached{};
  if (ranks.size() < reached.size()) return reached;
  // Each rank is tested alone and the bound is inclusive: 10 meets a levelNeed of 10.
  for (std::size_t rank = 0; rank < reached.size(); ++rank) reached[rank] = levelCounter >= ranks[rank].levelNeed;
  return reached;
}

}  // namespace exitrow
