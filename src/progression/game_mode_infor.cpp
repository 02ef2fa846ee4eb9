#include "progression/game_mode_infor.h"

#include <fmt/format.h>

#include "backend/playfab_manager.h"
#include "base/log.h"
#include "platform/key_value_store.h"
#include "platform/services.h"

namespace exitrow {

void GameModeInfor::LoadLevel() { currentLevel = PlayFabManager::GetCurrency("LV"); }

void GameModeInfor::SaveLevel() const { platform::Store().SetInt(fmt::format("Mode_{0}", idGameMode), currentLevel); }

void GameModeInfor::LoadTotalStar() {
  totalStarInMode = PlayFabManager::GetCurrency("DM");
  eng::Log::Info("Earned Stars {0}", totalStarInMode);
}

void GameModeInfor::SaveTotalStar() const {
  platform::Store().SetInt(fmt::format("TotalStar_{0}", idGameMode), totalStarInMode);
}

}  // namespace exitrow
