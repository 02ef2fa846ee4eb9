#pragma once

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "backend/player_country_tier.h"
#include "backend/playfab_blocker.h"
#include "backend/tier_table.h"

namespace exitrow {

// The parsed "TierBlockers" value: the level blockers of each country tier.
struct PlayfabTierBlockers : TierTable<PlayfabTierBlockers, PlayfabBlocker> {
  Array tier1Blocker;
  Array tier2Blocker;
  Array tier3Blocker;

  // The array of MainManager's playerTier (ByTier; without a MainManager the tier counts as None).
  // Unset when the JSON lacked that array.
  Array GetBlockersByTier() const;
  Array GetBlockersByTier(PlayerCountryTier tier) const { return ForTier(tier); }

  static constexpr auto Members() {
    return std::array{std::pair{"tier1Blocker", &PlayfabTierBlockers::tier1Blocker},
                      std::pair{"tier2Blocker", &PlayfabTierBlockers::tier2Blocker},
                      std::pair{"tier3Blocker", &PlayfabTierBlockers::tier3Blocker}};
  }
  static PlayfabBlocker ReadEntry(const nlohmann::json& element) {
    return PlayfabBlocker(TitleDataJson::Int(element, "levelToBlock"), TitleDataJson::Int(element, "diamonds"));
  }
};

// The stars still missing to play `level` with a balance of `stars`: the first of `blockers` for that
// level that the balance does not meet; nothing when none holds the level.
std::optional<int> StarsMissing(const std::vector<PlayfabBlocker>& blockers, int level, int stars);

}  // namespace exitrow
