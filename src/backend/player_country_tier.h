#pragma once

namespace exitrow {

// The player's country tier, from the title data's "Tiers" and the country reported at login.
enum class PlayerCountryTier : int { None = 0, Tier1 = 1, Tier2 = 2, Tier3 = 3 };

// Which of the title data's three per-tier values a tier uses: Tier1 and Tier2 their own, anything
// else (Tier3, or None before the country is known) the third.
template <typename T>
const T& ByTier(PlayerCountryTier tier, const T& tier1, const T& tier2, const T& tier3) {
  switch (tier) {
    case PlayerCountryTier::Tier1:
      return tier1;
    case PlayerCountryTier::Tier2:
      return tier2;
    default:
      return tier3;
  }
}

}  // namespace exitrow
