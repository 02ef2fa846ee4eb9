#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/player_country_tier.h"
#include "backend/playfab_achievements_data.h"
#include "backend/playfab_blocker.h"
#include "backend/playfab_tier_achievements.h"
#include "backend/playfab_tier_blockers.h"
#include "backend/playfab_tiers.h"
#include "backend/start_up.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/signal.h"
#include "engine/text.h"
#include "platform/attribution.h"
#include "platform/backend_client.h"
#include "platform/backend_retry.h"
#include "platform/internet_checker.h"
#include "support/singleton.h"

namespace exitrow {

// The app-wide singleton of the start scene. It survives scene loads, runs the start-up (a working
// connection, then once: the attribution client, the silent device login, the ad layer; then the
// title data and the balances, whose shares fill the loading bar until the game scene loads at 80),
// keeps checking the connection every 3 s, and holds what the login and the title data tell about
// the player: the country, its tier, and that tier's blockers and achievement thresholds. It is the
// game's one gateway to the ad layer and the attribution clients.
class MainManager : public Singleton<MainManager> {
 public:
  // Settings of the start scene that only the start-up reads.
  struct StartUpSettings {
    // The loading screen's line of text: what the player is waiting for, or why the start-up cannot
    // go on. Held weakly: it goes with the start scene, which this controller outlives.
    eng::Ref<eng::Text> statusText;
    int gameSceneIndex = 1;
    float checkIntervalSeconds = 3;
    // Waits between tries of a title-data or balance load that failed but can pass later, and how
    // many failures in a row turn "Loading…" into a message.
    platform::Backoff loadBackoff;
    int failuresBeforeMessage = 3;
  };

  // Stars still missing for the level last found blocked.
  int diamondRequired = 0;
  // Scene settings: shown while there is no connection; the loading bar. They belong to the start
  // scene, which this controller outlives: held weakly, they read as null once it is gone.
  eng::Ref<eng::GameObject> networkMenu;
  eng::Ref<eng::Image> image;
  StartUpSettings settings;

  // Start-up shares: 30 for the title data, 60 for the balances, 30 for player data.
  static inline eng::Signal<int> OnDataLoaded;
  // Raised after each repeated connectivity check.
  static inline eng::Signal<platform::ConnectionResult> OnInternetLoaded;

  StartUpPhase Phase() const { return startUp_.phase; }
  // True once the first-time initialisation has run.
  bool isInitialized() const { return startUp_.phase != StartUpPhase::WaitingForConnection; }
  // The sum of the start-up shares counted.
  int loadedData() const { return LoadedShares(startUp_.phase); }
  bool sceneLoadStarted() const { return startUp_.phase == StartUpPhase::LoadingScene; }
  // The Tenjin client of the last connection.
  std::shared_ptr<platform::TenjinClient> tenjinInstance;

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

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool pauseStatus) override;

  // --- Start-up and connectivity.
  void NetworkInitialized(platform::ConnectionResult result);
  void CheckInternetState();
  void HandleCheckNetwork(platform::ConnectionResult result);
  void TenjinConnect();
  void OnLoginSuccess(const platform::LoginResult& result);
  void DataLoaded(int loaded);
  void LoadSceneAsync();
  // Opens the app's store page (the STORE_URL setting).
  void ShowRateUS();

  // --- Ads.
  void OnAdsInitialized();
  void ShowBanner();
  void HideBanner();
  // The completion (which may be empty) gets the layer's flag: true when the video was watched through.
  void ShowRewardedVideo(std::function<void(bool)> completion);
  // Credits an offerwall payout (a decimal text) as stars.
  void RewardCallback(const std::string& payout);

  // --- Level counter. The local record ("Mode_{0}") may be ahead of "LV" when a win's change was
  // lost (the game was killed, or the backend unreachable). On a balance answer that already holds
  // every "LV" change sent (PlayFabManager.BalanceSettled), raises "LV" by the difference; true when
  // it sent that change. A change computed from such a balance cannot count a win twice.
  bool ReconcileLevelCounter();
  // How far "LV" lags behind the device's saved counter: the raise a catch-up sends. 0 unless the
  // balance is settled, holds "LV" and is behind.
  static int LevelCounterCatchUp(bool settled, std::optional<int> backend, int saved);
  // The highest level counter the device has saved for any mode; 0 when none.
  static int LocalLevelCounter();

  // --- Blockers. True when a blocker of the current tier holds `level` for the star balance ("DM");
  // sets diamondRequired to the stars still missing. Without blockers from the title data (none came
  // yet, or the tier has no array) no level is held.
  bool IsLevelLocked(int level);
  // The stage gate: false exactly at stage 500 with fewer than 500000 stars.
  static bool CanPlay();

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

  // The attribution milestones of a won level; the Tenjin event `ach` without a value.
  void SendTenjinEvents(int level);
  void SendTenjinEvents(const std::string& ach);

  // Clears the static events (the authentication service's too); for tests and host teardown.
  static void ResetEvents();

 private:
  void RunFirstTimeInitialization();
  void OnLoginFailed(const platform::BackendError& error);
  void RetryMissingData();
  void OnLoadFailed(const platform::BackendError& error);
  void SetStatus(const std::string& text);
  void CountShare(StartUpEvent share);
  void StartSceneLoad();
  std::function<void()> CatchUpAnswered();

  StartUp startUp_;
};

}  // namespace exitrow
