#pragma once

#include <array>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "backend/player_country_tier.h"
#include "backend/playfab_achievements_data.h"
#include "backend/tier_table.h"

namespace exitrow {

// The parsed "TierAchievements" value: per country tier, the thresholds of Noob, Master and Pro in
// that order.
struct PlayfabTierAchievements : TierTable<PlayfabTierAchievements, PlayfabAchievementsData> {
  Array tier1Achievements;
  Array tier2Achievements;
  Array tier3Achievements;

  // The array of MainManager's playerTier, picked as the blockers are.
  Array GetAchievementByTier() const;
  Array GetAchievementByTier(PlayerCountryTier tier) const { return ForTier(tier); }

  static constexpr auto Members() {
    return std::array{std::pair{"tier1Achievements", &PlayfabTierAchievements::tier1Achievements},
                      std::pair{"tier2Achievements", &PlayfabTierAchievements::tier2Achievements},
                      std::pair{"tier3Achievements", &PlayfabTierAchievements::tier3Achievements}};
  }
  static PlayfabAchievementsData ReadEntry(const nlohmann::json& element) {
    return PlayfabAchievementsData(TitleDataJson::Int(element, "Achievement"),
                                   TitleDataJson::Int(element, "levelNeed"));
  }
};

// Which of Noob, Master and Pro a level counter has reached, by a tier's thresholds in that order;
// none while there are fewer than three.
std::array<bool, 3> RanksReached(std::span<const PlayfabAchievementsData> ranks, int levelCounter);

}  // namespace exitrow
