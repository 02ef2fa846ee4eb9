#pragma once

#include <optional>
#include <string>
#include <vector>

#include "backend/player_country_tier.h"
#include "backend/playfab_achievements_data.h"
#include "backend/playfab_blocker.h"
#include "backend/playfab_tier_achievements.h"
#include "backend/playfab_tier_blockers.h"
#include "backend/playfab_tiers.h"
#include "engine/signal.h"
#include "platform/backend_client.h"
#include "platform/internet_checker.h"
#include "support/singleton.h"

namespace exitrow {

// The app-wide singleton of the start scene. It survives scene loads and holds what the login and
// the title data tell about the player: the country, its tier, and that tier's blockers and
// achievement thresholds.
class MainManager : public Singleton<MainManager> {
 public:
  // Stars still missing for the level last found blocked.
  int diamondRequired = 0;

  // Start-up shares: 30 for the title data, 60 for the balances, 30 for player data.
  static inline eng::Signal<int> OnDataLoaded;
  // Raised after each repeated connectivity check.
  static inline eng::Signal<platform::ConnectionResult> OnInternetLoaded;

  // Two upper-case letters from the login; the initial value is a scene setting.
  std::string playerCountryCode;
  // The initial value is a scene setting.
  PlayerCountryTier playerTier = PlayerCountryTier::None;
  // The running MainManager's playerTier; None without one.
  static PlayerCountryTier CurrentPlayerTier();
  // Unset until title data brought the current tier's array.
  std::optional<std::vector<PlayfabBlocker>> currentBlockers;
  PlayfabTierBlockers playfabBlocker;
  std::optional<std::vector<PlayfabAchievementsData>> currentAchievements;
  PlayfabTierAchievements playfabAchievements;
  PlayfabTiers playfabTiers;

  // The balances by name; 0 (with a warning) while the table lacks the code.
  static int Diamond();
  static int Revive();
  static int Sheild();
  void UpdatePlayerLevel(int level);

  // True when the title data's "Version" announces a newer app: the second dot-separated numbers
  // are compared as numbers. A missing or malformed version on either side gives false.
  bool IsUpdateNeeed() const;

  // The player's country from a login result: the first location's code when it is two upper-case
  // letters; nothing when the result has no profile (the login that creates the account has none),
  // no locations, or no usable code.
  static std::optional<std::string> CountryFromLogin(const platform::LoginResult& result);

  // The attribution milestones of a won level. Logs only until the attribution clients are wired.
  void SendTenjinEvents(int level);

  // Clears the static events; for tests and host teardown.
  static void ResetEvents();
};

}  // namespace exitrow
