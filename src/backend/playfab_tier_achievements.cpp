/*
 * Returns a copy of the achievement thresholds for MainManager's tier at the call.
 */
#include "backend/playfab_tier_achievements.h"

#include "backend/main_manager.h"

namespace exitrow {

PlayfabTierAchievements::Array PlayfabTierAchievements::GetAchievementByTier() const {
  return ForTier(MainManager::CurrentPlayerTier());
}

}  // namespace exitrow
