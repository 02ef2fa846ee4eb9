#include "backend/playfab_tier_blockers.h"

#include "backend/main_manager.h"
#include "backend/title_data_json.h"

namespace exitrow {
namespace {

std::optional<std::vector<PlayfabBlocker>> Blockers(const nlohmann::json& object, std::string_view name) {
  return TitleDataJson::Array<PlayfabBlocker>(object, name, [](const nlohmann::json& entry) {
    return PlayfabBlocker(TitleDataJson::Int(entry, "levelToBlock"), TitleDataJson::Int(entry, "diamonds"));
  });
}

}  // namespace

std::optional<std::vector<PlayfabBlocker>> PlayfabTierBlockers::GetBlockersByTier() const {
  return GetBlockersByTier(MainManager::CurrentPlayerTier());
}

std::optional<std::vector<PlayfabBlocker>> PlayfabTierBlockers::GetBlockersByTier(PlayerCountryTier tier) const {
  return ByTier(tier, tier1Blocker, tier2Blocker, tier3Blocker);
}

PlayfabTierBlockers PlayfabTierBlockers::FromJson(std::string_view text) {
  const nlohmann::json object = TitleDataJson::ParseObject(text);
  PlayfabTierBlockers blockers;
  blockers.tier1Blocker = Blockers(object, "tier1Blocker");
  blockers.tier2Blocker = Blockers(object, "tier2Blocker");
  blockers.tier3Blocker = Blockers(object, "tier3Blocker");
  return blockers;
}

}  // namespace exitrow
