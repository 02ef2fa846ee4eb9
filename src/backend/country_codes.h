#pragma once

#include <string_view>

#include "backend/player_country_tier.h"

namespace exitrow {

struct PlayfabTiers;

class CountryCodes {
 public:
  CountryCodes() = delete;

  // The first tier of MainManager's playfabTiers (1, then 2, then 3) whose keys hold the code; None
  // when no tier does or there is no MainManager.
  static PlayerCountryTier GetPlayerTier(std::string_view countryCode);
  static PlayerCountryTier GetPlayerTier(const PlayfabTiers& tiers, std::string_view countryCode);
};

}  // namespace exitrow
