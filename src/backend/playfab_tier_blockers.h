#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "backend/player_country_tier.h"
#include "backend/playfab_blocker.h"

namespace exitrow {

// The parsed "TierBlockers" value: the level blockers of each country tier.
struct PlayfabTierBlockers {
  std::optional<std::vector<PlayfabBlocker>> tier1Blocker;
  std::optional<std::vector<PlayfabBlocker>> tier2Blocker;
  std::optional<std::vector<PlayfabBlocker>> tier3Blocker;

  // The array of MainManager's playerTier (ByTier; without a MainManager the tier counts as None).
  // Unset when the JSON lacked that array.
  std::optional<std::vector<PlayfabBlocker>> GetBlockersByTier() const;
  std::optional<std::vector<PlayfabBlocker>> GetBlockersByTier(PlayerCountryTier tier) const;

  // Throws TitleDataFormatError.
  static PlayfabTierBlockers FromJson(std::string_view text);
};

}  // namespace exitrow
