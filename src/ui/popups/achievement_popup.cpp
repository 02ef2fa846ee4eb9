/*
 * Shows the rank thresholds held by MainManager against the player's level. The texts are written
 * once in Start, while the marks are worked out again at every enabling. Both get the thresholds
 * through Ranks and cope with a null result.
 */
#include "ui/popups/achievement_popup.h"

#include <array>
#include <span>

#include <fmt/format.h>

#include "backend/main_manager.h"
#include "backend/playfab_manager.h"
#include "backend/playfab_tier_achievements.h"
#include "base/log.h"

namespace exitrow {

const PlayfabAchievementsData* AchievementPopup::Ranks() {
  const MainManager* main = MainManager::instance;
  // The size check is what lets callers read a[0] to a[2] and build a span of three from the bare
  // pointer. The pointer is borrowed from MainManager's list, so it is fetched anew for each use
  // and not stored.
  if (main != nullptr && main->currentAchievements && main->currentAchievements->size() >= 3) {
    return main->currentAchievements->data();
  }
  if (!warned_) {
    warned_ = true;
    eng::Log::Warning("AchievementPopup: the title data has no three achievement ranks for the player's tier.");
  }
  return nullptr;
}

void AchievementPopup::Start() {
  const PlayfabAchievementsData* a = Ranks();
  if (a == nullptr) return;
  const auto line = [](eng::Text* label, int levels, const char* rank) {
    if (label != nullptr) label->text = fmt::format("Clear {0} Levels to become {1}!", levels, rank);
  };
  line(noobText, a[0].levelNeed, "Noob");
  line(masterText, a[1].levelNeed, "Master");
  line(proText, a[2].levelNeed, "Pro");
}

void AchievementPopup::OnEnable() {
  const PlayfabAchievementsData* a = Ranks();
  const auto& balances = Account().CurrencyData;
  // An account without an "LV" balance counts as level 0.
  const int level = balances.contains("LV") ? balances.at("LV") : 0;
  const std::array<bool, 3> reached =
      RanksReached(a != nullptr ? std::span(a, 3) : std::span<const PlayfabAchievementsData>(), level);
  for (std::size_t rank = 0; rank < reached.size(); ++rank) {
    // The toggles are listed in the same order as the thresholds, so one index serves both.
    eng::Toggle* toggle = std::array{noob, master, pro}[rank];
    if (toggle != nullptr) toggle->SetIsOn(reached[rank]);
  }
}

}  // namespace exitrow
