#include "progression/game_mode_infor.h"

#include <fmt/format.h>

#include "backend/playfab_manager.h"
#include "base/log.h"
#include "platform/key_value_store.h"
#include "platform/services.h"

namespace exitrow {

void GameModeInfor::LoadLevel() { currentLevel = Account().GetCurrency("LV"); }

void GameModeInfor::SaveLevel() const {
  // The record is what the next start raises "LV" to when a win's change was lost: it never goes
  // down, also when this run's counter came from a backend that has not caught up yet.
  platform::KeyValueStore& store = platform::Store();
  const std::string key = fmt::format("Mode_{0}", idGameMode);
  if (store.GetInt(key, 0) < currentLevel) store.SetInt(key, currentLevel);
}

void GameModeInfor::LoadTotalStar() {
  totalStarInMode = Account().GetCurrency("DM");
  eng::Log::Info("Earned Stars {0}", totalStarInMode);
}

void GameModeInfor::SaveTotalStar() const {
  platform::Store().SetInt(fmt::format("TotalStar_{0}", idGameMode), totalStarInMode);
}

}  // namespace exitrow
