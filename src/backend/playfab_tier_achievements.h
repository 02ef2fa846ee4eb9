#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "backend/player_country_tier.h"
#include "backend/playfab_achievements_data.h"

namespace exitrow {

// The parsed "TierAchievements" value: per country tier, the thresholds of Noob, Master and Pro in
// that order.
struct PlayfabTierAchievements {
  std::optional<std::vector<PlayfabAchievementsData>> tier1Achievements;
  std::optional<std::vector<PlayfabAchievementsData>> tier2Achievements;
  std::optional<std::vector<PlayfabAchievementsData>> tier3Achievements;

  // The array of MainManager's playerTier, picked as the blockers are.
  std::optional<std::vector<PlayfabAchievementsData>> GetAchievementByTier() const;
  std::optional<std::vector<PlayfabAchievementsData>> GetAchievementByTier(PlayerCountryTier tier) const;

  // Throws TitleDataFormatError.
  static PlayfabTierAchievements FromJson(std::string_view text);
};

}  // namespace exitrow
