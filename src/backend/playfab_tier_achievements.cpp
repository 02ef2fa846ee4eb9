#include "backend/playfab_tier_achievements.h"

#include "backend/main_manager.h"
#include "backend/title_data_json.h"

namespace exitrow {
namespace {

std::optional<std::vector<PlayfabAchievementsData>> Achievements(const nlohmann::json& object, std::string_view name) {
  return TitleDataJson::Array<PlayfabAchievementsData>(object, name, [](const nlohmann::json& entry) {
    return PlayfabAchievementsData(TitleDataJson::Int(entry, "Achievement"), TitleDataJson::Int(entry, "levelNeed"));
  });
}

}  // namespace

std::optional<std::vector<PlayfabAchievementsData>> PlayfabTierAchievements::GetAchievementByTier() const {
  return GetAchievementByTier(MainManager::CurrentPlayerTier());
}

std::optional<std::vector<PlayfabAchievementsData>> PlayfabTierAchievements::GetAchievementByTier(
    PlayerCountryTier tier) const {
  return ByTier(tier, tier1Achievements, tier2Achievements, tier3Achievements);
}

PlayfabTierAchievements PlayfabTierAchievements::FromJson(std::string_view text) {
  const nlohmann::json object = TitleDataJson::ParseObject(text);
  PlayfabTierAchievements achievements;
  achievements.tier1Achievements = Achievements(object, "tier1Achievements");
  achievements.tier2Achievements = Achievements(object, "tier2Achievements");
  achievements.tier3Achievements = Achievements(object, "tier3Achievements");
  return achievements;
}

}  // namespace exitrow
