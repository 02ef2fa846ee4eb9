/*
 * Maps a country code to a player tier by probing up to three optional tables in order; the
 * one-argument form takes them from the running MainManager.
 */
#include "backend/country_codes.h"

#include "backend/main_manager.h"
#include "backend/playfab_tiers.h"

namespace exitrow {
namespace {

// An unset tier counts as listing nothing. The match is exact and case-sensitive, so "us" does not
// find a "US" key.
bool Lists(const std::optional<std::map<std::string, std::string>>& tier, std::string_view code) {
  return tier && tier->find(std::string(code)) != tier->end();
}

}  // namespace

PlayerCountryTier CountryCodes::GetPlayerTier(std::string_view countryCode) {
  if (MainManager::instance == nullptr) return PlayerCountryTier::None;
  return GetPlayerTier(MainManager::instance->playfabTiers, countryCode);
}

PlayerCountryTier CountryCodes::GetPlayerTier(const PlayfabTiers& tiers, std::string_view countryCode) {
  if (Lists(tiers.Tier1, countryCode)) return PlayerCountryTier::Tier1;
  if (Lists(tiers.Tier2, countryCode)) return PlayerCountryTier::Tier2;
  if (Lists(tiers.Tier3, countryCode)) return PlayerCountryTier::Tier3;
  return PlayerCountryTier::None;
}

}  // namespace exitrow
