/*
 * Takes the app from its first connection check to the load of the game scene, and keeps watching
 * the connection afterwards. Answers arrive through callbacks and signals; the handlers feed
 * events to startUp_.Apply, which returns the phase held before, and several steps use that to run
 * only once. Awake adds the listeners before Start asks for the first check, because login
 * results, data shares and failures come back through them. A balance answer may first send
 * catch-up changes, whose last answer lets the start-up go on. The remaining methods serve ads,
 * stars, level blockers, the version check and attribution events.
 */
#include "backend/main_manager.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <string_view>

#include <fmt/format.h>

#include "backend/playfab_auth_service.h"
#include "backend/playfab_manager.h"
#include "base/log.h"
#include "engine/engine.h"
#include "platform/ad_layer.h"
#include "platform/app_facilities.h"
#include "platform/key_value_store.h"
#include "platform/services.h"

namespace exitrow {
namespace {

// The second dot-separated part of a version text as a number; nothing when there is no such part
// or it is not made of digits.
std::optional<int> SecondPart(std::string_view version) {
  // "1.12.3" gives 12, and so does "1.12": without a second dot, find returns npos and substr
  // keeps the whole rest.
  const auto firstDot = version.find('.');
  if (firstDot == std::string_view::npos) return std::nullopt;
  std::string_view part = version.substr(firstDot + 1);
  part = part.substr(0, part.find('.'));
  int value = 0;
  const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
  // from_chars stops at the first character that does not fit, so `end` must reach the end of the
  // part: "5b" is refused rather than read as 5. The sign test is needed because from_chars
  // accepts a minus, and a number too large for int comes back as an error.
  if (part.empty() || error != std::errc() || end != part.data() + part.size() || value < 0) return std::nullopt;
  return value;
}

constexpr const char* kCheckInternetState = "CheckInternetState";
constexpr const char* kRetryMissingData = "RetryMissingData";
constexpr const char* kLoadingText = "Loading\u2026";
constexpr const char* kNoConnectionText = "No internet connection. Waiting for it\u2026";
constexpr const char* kUnreachableText = "Cannot reach the game server. Trying again\u2026";
constexpr const char* kNotAnsweringText = "The game server is not answering. Still trying\u2026";
// How many modes' "Mode_{0}" records are looked at for the local level counter.
constexpr int kMaxModes = 64;

// A completion that runs only while the component lives.
template <typename F>
auto WhileAlive(const eng::Component& owner, F call) {
  // The owner's lifetime token is tested at each call, because an answer can arrive after the
  // component is gone and the calls wrapped in this file capture `this`.
  return [alive = owner.Lifetime(), call = std::move(call)](auto... args) {
    if (!alive.expired()) call(args...);
  };
}

}  // namespace

void MainManager::Awake() {
  Singleton<MainManager>::Awake();
  // A second MainManager stops here with no operations registered and no listeners added;
  // otherwise one login or data share would be handled twice.
  if (instance != this) return;
  RegisterOperation(kCheckInternetState, [this] { CheckInternetState(); });
  RegisterOperation(kRetryMissingData, [this] { RetryMissingData(); });
  // RunFirstTimeInitialization uses this component without a null check, so it has to exist before
  // the first connection answer.
  if (gameObject()->GetComponent<PlayFabAuthService>() == nullptr) gameObject()->AddComponent<PlayFabAuthService>();
  // Once, for the life of the app: this controller never unsubscribes.
  PlayFabAuthService::OnLoginSuccess.AddListener(*this, [this](const platform::LoginResult& r) { OnLoginSuccess(r); });
  PlayFabAuthService::OnPlayFabError.AddListener(*this, [this](const platform::BackendError& e) { OnLoginFailed(e); });
  OnDataLoaded.AddListener(*this, [this](int loaded) { DataLoaded(loaded); });
  Account().OnLoadFailed.AddListener(*this, [this](const platform::BackendError& e) { OnLoadFailed(e); });
}

void MainManager::Start() {
  if (instance != this) return;
  platform::Internet().CheckConnection(
      WhileAlive(*this, [this](platform::ConnectionResult result) { NetworkInitialized(result); }));
}

void MainManager::SetStatus(const std::string& text) {
  if (settings.statusText) settings.statusText->text = text;
}

// --- Connectivity -------------------------------------------------------------------------------

void MainManager::NetworkInitialized(platform::ConnectionResult result) {
  eng::Log::Info("Internet : {}", platform::ToString(result));
  // Drops a check that is still waiting, since both paths below schedule their own. One answer
  // thus leads to one next check, even when this method is called from outside the timer.
  CancelInvoke(kCheckInternetState);
  const bool working = result == platform::ConnectionResult::Working;
  // Must be worked out before startUp_.connected is overwritten: it is true only on the change
  // from not working to working, so the steady checks do not fetch the balances each time.
  const bool cameBack = working && !startUp_.connected;
  startUp_.connected = working;
  if (!working) {
    startUp_.Apply(StartUpEvent::ConnectionLost);
    if (networkMenu) networkMenu->SetActive(true);
    if (!IsOver(Phase())) SetStatus(kNoConnectionText);
    Invoke(kCheckInternetState, settings.checkIntervalSeconds);
    return;
  }
  const StartUpPhase before = startUp_.Apply(StartUpEvent::ConnectionWorking);
  // The phase before the event tells the first working connection from the later ones; the login,
  // the ad layer and the first attribution connect all hang on this branch.
  if (before == StartUpPhase::WaitingForConnection) {
    RunFirstTimeInitialization();
  } else if (cameBack && IsLoggedIn(before)) {
    // Balances fetched afresh put the level counter right if a win's change was lost meanwhile.
    Account().LoadCurrency();
  }
  Invoke(kCheckInternetState, settings.checkIntervalSeconds);
  if (networkMenu) networkMenu->SetActive(false);
}

void MainManager::CheckInternetState() {
  eng::Log::Info("Check Internet");
  platform::Internet().CheckConnection(
      WhileAlive(*this, [this](platform::ConnectionResult result) { HandleCheckNetwork(result); }));
}

// Start's own check goes straight to NetworkInitialized, so OnInternetLoaded is not raised for it.
// The state is updated before the signal, so listeners see the phase that follows from the result.
void MainManager::HandleCheckNetwork(platform::ConnectionResult result) {
  NetworkInitialized(result);
  if (OnInternetLoaded.HasListeners()) OnInternetLoaded.Invoke(result);
}

// --- Start-up -----------------------------------------------------------------------------------

void MainManager::RunFirstTimeInitialization() {
  TenjinConnect();
  SetStatus("Connecting\u2026");
  gameObject()->GetComponent<PlayFabAuthService>()->Authenticate(PlayFabAuthService::AuthTypes::Silent);
  // Does not wait for the login's outcome: the banner depends on the ad layer alone.
  platform::Ads().Initialize(WhileAlive(*this, [this] { OnAdsInitialized(); }));
}

void MainManager::TenjinConnect() {
  tenjinInstance = platform::Attributions().GetTenjinInstance(platform::Setting("TENJIN_API_KEY"));
  // With no client, tenjinInstance stays null and both SendTenjinEvents overloads skip their
  // Tenjin event.
  if (tenjinInstance == nullptr) return;
  tenjinInstance->SetAppStoreType(platform::AppStoreType::GooglePlay);
  tenjinInstance->Connect();
}

// Each return from the background fetches the client and connects again, whatever phase the
// start-up is in. Only the running instance does so.
void MainManager::OnApplicationPause(bool pauseStatus) {
  if (instance == this && !pauseStatus) TenjinConnect();
}

void MainManager::OnLoginSuccess(const platform::LoginResult& result) {
  if (const std::optional<std::string> country = CountryFromLogin(result)) {
    eng::Log::Info("Player's country: " + *country);
    playerCountryCode = *country;
  } else {
    eng::Log::Info("Country information is not available.");
  }
  // The country above is stored for every successful login, but only the one that ends the
  // LoggingIn phase starts the loads. The phase moves before the loads are sent because
  // OnLoadFailed ignores failures outside the loading phases.
  if (startUp_.Apply(StartUpEvent::LoggedIn) != StartUpPhase::LoggingIn) return;
  PlayFabManager& account = Account();
  account.IsLoggedIn = true;
  SetStatus(kLoadingText);
  account.LoadTitleData();
  account.LoadCurrency();
}

void MainManager::OnLoginFailed(const platform::BackendError& error) {
  if (Phase() != StartUpPhase::LoggingIn) return;
  // No retry is started here for a transient failure: PlayFabAuthService schedules its next try
  // itself, so this side only records the event and changes the text.
  if (platform::ClassifyFailure(error) == platform::FailureKind::Transient) {
    startUp_.Apply(StartUpEvent::LoginFailed);
    SetStatus(kUnreachableText);
    return;
  }
  startUp_.Apply(StartUpEvent::LoginRefused);
  SetStatus(platform::RefusalMessage(error));
}

void MainManager::OnLoadFailed(const platform::BackendError& error) {
  // Only the loads of this manager's own start-up are its business.
  if (!IsLoading(Phase())) return;
  if (platform::ClassifyFailure(error) == platform::FailureKind::Permanent) {
    eng::Log::Error("Start-up: {} refused ({}); the game cannot start.", error.apiEndpoint, error.errorName);
    startUp_.Apply(StartUpEvent::LoadRefused);
    SetStatus(platform::RefusalMessage(error));
    return;
  }
  startUp_.Apply(StartUpEvent::LoadFailed);
  // Counts failures of both loads together: if the title data and the balances each fail once,
  // this is already 2, and with failuresBeforeMessage at 3 the next failure changes the text.
  const int failures = ++startUp_.loadFailures;
  if (failures >= settings.failuresBeforeMessage) SetStatus(kNotAnsweringText);
  // One pending retry is enough for both loads, since RetryMissingData asks for whatever is still
  // missing when it runs.
  if (IsInvoking(kRetryMissingData)) return;
  // The backoff counts from zero, so the first failure passes 0. The error goes along because the
  // wait may depend on it.
  const double wait = settings.loadBackoff.Delay(failures - 1, error);
  eng::Log::Warning("Start-up: {} failed ({}); asking again in {} s.", error.apiEndpoint, error.errorName, wait);
  Invoke(kRetryMissingData, static_cast<float>(wait));
}

void MainManager::RetryMissingData() {
  // The phase may have moved on during the wait, for example through LoadSceneAsync, and then
  // nothing is asked for again.
  if (!IsLoading(Phase())) return;
  PlayFabManager& account = Account();
  if (!account.IsTitleDataLoaded) account.LoadTitleData();
  // An empty table stands for balances that have not arrived; there is no separate flag as there
  // is for the title data.
  if (account.CurrencyData.empty()) account.LoadCurrency();
}

void MainManager::DataLoaded(int loaded) {
  // Balances that have to catch up first: the game scene reads them when it is built.
  if (loaded == 60) {
    // Both kinds of catch-up are sent even after the scene load has started, as when a returning
    // connection fetches the balances again. The test below then keeps the start-up state out of
    // it, and their answers find catchUpsUnanswered at 0.
    const int sent = (ReconcileLevelCounter() ? 1 : 0) + Account().ReconcileLedger(CatchUpAnswered());
    if (sent > 0 && !sceneLoadStarted()) {
      // The balances share is held back while answers are due; CatchUpAnswered counts it through
      // CatchUpsAnswered once the last one is in.
      startUp_.catchUpsUnanswered += sent;
      startUp_.Apply(StartUpEvent::CatchUpsSent);
      return;
    }
  }
  CountShare(loaded == 60 ? StartUpEvent::BalancesShare : StartUpEvent::TitleDataShare);
}

void MainManager::CountShare(StartUpEvent share) {
  // A load asked for again may be answered twice; each share counts once, as the phases say. (The
  // facade raises the title-data share just before it marks the title data loaded.)
  if (startUp_.Apply(share) == Phase()) return;
  // loadedData is on a scale of 100 and the bar takes a fraction, so 30 fills it to 0.3.
  if (image) image->SetFillAmount(static_cast<float>(loadedData()) / 100.0f);
  if (sceneLoadStarted()) StartSceneLoad();
}

void MainManager::LoadSceneAsync() {
  // Apply returns the earlier phase, so a request made while the scene is already loading does not
  // load it a second time.
  if (startUp_.Apply(StartUpEvent::SceneLoadRequested) != StartUpPhase::LoadingScene) StartSceneLoad();
}

void MainManager::StartSceneLoad() {
  settings.statusText = nullptr;  // it goes with the start scene
  GetEngine().LoadSceneAsync(settings.gameSceneIndex);
}

void MainManager::ShowRateUS() {
  const std::string url = platform::Setting("STORE_URL");
  if (url.empty()) {
    eng::Log::Warning("ShowRateUS: no store page address is set (STORE_URL).");
    return;
  }
  platform::App().OpenURL(url);
}

// --- Level counter ------------------------------------------------------------------------------

int MainManager::LocalLevelCounter() {
  const platform::KeyValueStore& store = platform::Store();
  int highest = 0;
  for (int mode = 0; mode < kMaxModes; ++mode) {
    const std::string key = fmt::format("Mode_{0}", mode);
    // Takes the maximum, not the sum: with 12 under "Mode_0" and 40 under "Mode_3" the result is
    // 40. Modes without a record are skipped.
    if (store.HasKey(key)) highest = std::max(highest, store.GetInt(key, 0));
  }
  return highest;
}

bool MainManager::ReconcileLevelCounter() {
  // Only from a balance that already holds every "LV" change sent: the difference then counts each
  // lost win exactly once, however often this runs.
  PlayFabManager& account = Account();
  const auto known = account.CurrencyData.find("LV");
  const std::optional<int> backend =
      known != account.CurrencyData.end() ? std::optional<int>(known->second) : std::nullopt;
  const int saved = LocalLevelCounter();
  // A result above 0 is possible only when `backend` holds a value, which is why the log line
  // below may dereference it.
  const int behind = LevelCounterCatchUp(account.BalanceSettled("LV"), backend, saved);
  if (behind == 0) return false;
  eng::Log::Warning("Level counter: the device has saved level {} but \"LV\" is {}; raising it by {}.", saved, *backend,
                    behind);
  account.AddCurrency("LV", behind, CatchUpAnswered());
  return true;
}

int MainManager::LevelCounterCatchUp(bool settled, std::optional<int> backend, int saved) {
  if (!settled || !backend) return 0;
  // Saved 15 against a backend 12 gives 3; saved 15 against 20 gives 0, so a catch-up never lowers
  // the balance.
  return std::max(0, saved - *backend);
}

std::function<void()> MainManager::CatchUpAnswered() {
  return WhileAlive(*this, [this] {
    // With two changes out, the first answer brings the count from 2 to 1 and returns, and the
    // second reaches 0 and counts the share. The test for 0 comes first so that answers nobody
    // waits for do not push the count below zero.
    if (startUp_.catchUpsUnanswered == 0 || --startUp_.catchUpsUnanswered > 0) return;
    CountShare(StartUpEvent::CatchUpsAnswered);
  });
}

// --- Ads ----------------------------------------------------------------------------------------

void MainManager::OnAdsInitialized() { ShowBanner(); }

void MainManager::ShowBanner() {
  platform::Ads().ShowBanner(platform::BannerPosition::Bottom, platform::BannerSize::Standard);
}

void MainManager::HideBanner() { platform::Ads().HideBanner(); }

void MainManager::ShowRewardedVideo(std::function<void(bool)> completion) {
  // The wrapper lets callers pass an empty function, which would throw if called. It captures
  // nothing of this object, so it needs no WhileAlive.
  platform::Ads().ShowRewardedVideo([completion = std::move(completion)](bool completed) {
    if (completion) completion(completed);
  });
}

void MainManager::RewardCallback(const std::string& payout) {
  eng::Log::Info("BitLabs reward notice: payout " + payout);
  int amount = 0;
  const auto [end, error] = std::from_chars(payout.data(), payout.data() + payout.size(), amount);
  // The whole text must be a number: "250" credits 250, while "2.5" stops at the dot and is
  // refused, as are an empty text, a negative amount and one too large for int.
  if (payout.empty() || error != std::errc() || end != payout.data() + payout.size() || amount < 0) {
    eng::Log::Warning("RewardCallback: the payout \"{}\" is not a whole number of stars; nothing is credited.", payout);
    return;
  }
  Account().AddCurrency("DM", amount);
}

bool MainManager::IsLevelLocked(int level) {
  if (!currentBlockers) return false;
  // The balance is read only for a level a blocker names: without "DM" reading it warns.
  // The iterator form: the phone's libc++ has no std::ranges::none_of.
  if (std::none_of(currentBlockers->begin(), currentBlockers->end(),
                   [level](const PlayfabBlocker& b) { return b.levelToBlock == level; })) {
    return false;
  }
  const std::optional<int> missing = StarsMissing(*currentBlockers, level, Diamond());
  // Written only when stars are missing; after a false result diamondRequired still holds the
  // value of the last blocked level.
  if (missing) diamondRequired = *missing;
  return missing.has_value();
}

// At stage 500, 499999 stars give false and 500000 give true. Thanks to the short circuit the
// balance is read at that stage only.
bool MainManager::CanPlay() { return !(Account().currentStage == 500 && Diamond() < 500000); }

int MainManager::Diamond() { return Account().GetCurrency("DM"); }
int MainManager::Revive() { return Account().GetCurrency("RV"); }
int MainManager::Sheild() { return Account().GetCurrency("SD"); }

PlayerCountryTier MainManager::CurrentPlayerTier() {
  return instance != nullptr ? instance->playerTier : PlayerCountryTier::None;
}

void MainManager::UpdatePlayerLevel(int level) { Account().UpdateUserData("Level", std::to_string(level)); }

bool MainManager::IsUpdateNeeed() const {
  const std::optional<std::string> announced = Account().GetTitleDataValue("Version");
  if (!announced) {
    eng::Log::Warning("Update check: the title data has no \"Version\"; no update is assumed.");
    return false;
  }
  platform::AppFacilities* app = platform::Services::Current().app;
  // Without app facilities the own version is empty, SecondPart finds no number in it, and the
  // check ends in the warning below with false.
  const std::string own = app != nullptr ? app->Version() : std::string();
  const std::optional<int> latest = SecondPart(*announced);
  const std::optional<int> current = SecondPart(own);
  if (!latest || !current) {
    eng::Log::Warning("Update check: cannot compare version \"{}\" with the app's \"{}\"; no update is assumed.",
                      *announced, own);
    return false;
  }
  // Compared as numbers, "1.12.0" is newer than "1.9.5" because 12 > 9; compared as text, "12"
  // would sort before "9".
  return *latest > *current;
}

std::optional<std::string> MainManager::CountryFromLogin(const platform::LoginResult& result) {
  if (!result.InfoResultPayload || !result.InfoResultPayload->PlayerProfile) return std::nullopt;
  const auto& locations = result.InfoResultPayload->PlayerProfile->Locations;
  // Only the first location counts; a later one is not tried when the first has no code.
  if (locations.empty() || !locations.front().CountryCode) return std::nullopt;
  const std::string& code = *locations.front().CountryCode;
  // The backend also reports "Unknown"; only a real two-letter code names a country.
  const bool usable = code.size() == 2 && std::isupper(static_cast<unsigned char>(code[0])) &&
                      std::isupper(static_cast<unsigned char>(code[1]));
  if (!usable) return std::nullopt;
  return code;
}

namespace {

bool IsMilestone(int level) {
  static constexpr std::array kMilestones = {10, 20, 50, 100, 200, 250, 350, 500, 650, 750, 10000};
  // Every level below 10 is a milestone; from 10 on, only the listed ones are.
  return level < 10 || std::find(kMilestones.begin(), kMilestones.end(), level) != kMilestones.end();
}

}  // namespace

void MainManager::SendTenjinEvents(int level) {
  if (!IsMilestone(level)) return;
  const std::string number = std::to_string(level);
  // The Tenjin event needs a client, but the Singular events below are sent without one.
  if (tenjinInstance != nullptr) tenjinInstance->SendEvent("level_" + number + "_completed", number);
  platform::SingularClient& singular = platform::Attributions().Singular();
  singular.SendEvent("level_" + number + "_completed_plumvesk");
  // Level 20 also sends an event numbered 10, and level 50 one numbered 40. Level 10 and those
  // below send none, as the number would drop to 0 or less.
  if (level >= 11) singular.SendEvent("level_" + std::to_string(level - 10) + "_plumvesk");
}

void MainManager::SendTenjinEvents(const std::string& ach) {
  if (tenjinInstance != nullptr) tenjinInstance->SendEvent(ach);
}

void MainManager::ResetEvents() {
  // This also drops the listener that Awake added, so a MainManager still alive no longer hears of
  // data shares.
  OnDataLoaded.RemoveAllListeners();
  OnInternetLoaded.RemoveAllListeners();
  PlayFabAuthService::ResetEvents();
}

}  // namespace exitrow
