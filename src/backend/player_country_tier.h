#pragma once

namespace exitrow {

// The player's country tier, from the title data's "Tiers" and the country reported at login.
enum class PlayerCountryTier : int { None = 0, Tier1 = 1, Tier2 = 2, Tier3 = 3 };

}  // namespace exitrow
