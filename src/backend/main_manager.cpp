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
  const auto firstDot = version.find('.');
  if (firstDot == std::string_view::npos) return std::nullopt;
  std::string_view part = version.substr(firstDot + 1);
  part = part.substr(0, part.find('.'));
  int value = 0;
  const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
  if (part.empty() || error != std::errc() || end != part.data() + part.size() || value < 0) return std::nullopt;
  return value;
}

constexpr const char* kCheckInternetState = "CheckInternetState";
constexpr const char* kLoadingText = "Loading\u2026";
constexpr const char* kNoConnectionText = "No internet connection. Waiting for it\u2026";
constexpr const char* kUnreachableText = "Cannot reach the game server. Trying again\u2026";
constexpr const char* kNotAnsweringText = "The game server is not answering. Still trying\u2026";
// How many modes' "Mode_{0}" records are looked at for the local level counter.
constexpr int kMaxModes = 64;

// A completion that runs only while the component lives.
template <typename F>
auto WhileAlive(const eng::Component& owner, F call) {
  return [alive = owner.Lifetime(), call = std::move(call)](auto... args) {
    if (!alive.expired()) call(args...);
  };
}

}  // namespace

void MainManager::Awake() {
  Singleton<MainManager>::Awake();
  if (instance != this) return;
  RegisterOperation(kCheckInternetState, [this] { CheckInternetState(); });
  auth_ = gameObject()->GetComponent<PlayFabAuthService>();
  if (auth_ == nullptr) auth_ = gameObject()->AddComponent<PlayFabAuthService>();
}

void MainManager::OnEnable() {
  if (instance != this || subscribed_) return;
  subscribed_ = true;
  PlayFabAuthService::OnLoginSuccess.AddListener(*this, [this](const platform::LoginResult& r) { OnLoginSuccess(r); });
  PlayFabAuthService::OnPlayFabError.AddListener(*this, [this](const platform::BackendError& e) { OnLoginFailed(e); });
  OnDataLoaded.AddListener(*this, [this](int loaded) { DataLoaded(loaded); });
  PlayFabManager::OnLoadFailed.AddListener(*this, [this](const platform::BackendError& e) { OnLoadFailed(e); });
}

void MainManager::Start() {
  if (instance != this) return;
  platform::Internet().CheckConnection(
      WhileAlive(*this, [this](platform::ConnectionResult result) { NetworkInitialized(result); }));
}

void MainManager::SetStatus(const std::string& text) {
  if (statusText) statusText->text = text;
}

// --- Connectivity -------------------------------------------------------------------------------

void MainManager::NetworkInitialized(platform::ConnectionResult result) {
  eng::Log::Info("Internet : {}", platform::ToString(result));
  CancelInvoke(kCheckInternetState);
  const bool working = result == platform::ConnectionResult::Working;
  const bool cameBack = working && !connected_;
  connected_ = working;
  if (!working) {
    if (networkMenu) networkMenu->SetActive(true);
    if (!sceneLoadStarted() && !stopped_) SetStatus(kNoConnectionText);
    Invoke(kCheckInternetState, checkIntervalSeconds);
    return;
  }
  if (!isInitialized) {
    RunFirstTimeInitialization();
  } else if (cameBack && loggedIn_) {
    // Balances fetched afresh put the level counter right if a win's change was lost meanwhile.
    PlayFabManager::LoadCurrency();
  }
  Invoke(kCheckInternetState, checkIntervalSeconds);
  if (networkMenu) networkMenu->SetActive(false);
}

void MainManager::CheckInternetState() {
  eng::Log::Info("Check Internet");
  platform::Internet().CheckConnection(
      WhileAlive(*this, [this](platform::ConnectionResult result) { HandleCheckNetwork(result); }));
}

void MainManager::HandleCheckNetwork(platform::ConnectionResult result) {
  NetworkInitialized(result);
  if (OnInternetLoaded.HasListeners()) OnInternetLoaded.Invoke(result);
}

// --- Start-up -----------------------------------------------------------------------------------

void MainManager::RunFirstTimeInitialization() {
  TenjinConnect();
  SetStatus("Connecting\u2026");
  auth_->Authenticate(PlayFabAuthService::AuthTypes::Silent);
  platform::Ads().Initialize(WhileAlive(*this, [this] { OnAdsInitialized(); }));
  isInitialized = true;
}

void MainManager::TenjinConnect() {
  tenjinInstance = platform::Attributions().GetTenjinInstance(platform::Setting("TENJIN_API_KEY"));
  if (tenjinInstance == nullptr) return;
  tenjinInstance->SetAppStoreType(platform::AppStoreType::GooglePlay);
  tenjinInstance->Connect();
}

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
  loggedIn_ = true;
  PlayFabManager::IsLoggedIn = true;
  SetStatus(kLoadingText);
  PlayFabManager::LoadTitleData();
  PlayFabManager::LoadCurrency();
}

void MainManager::OnLoginFailed(const platform::BackendError& error) {
  if (platform::ClassifyFailure(error) == platform::FailureKind::Transient) {
    SetStatus(kUnreachableText);
    return;
  }
  stopped_ = true;
  SetStatus(platform::RefusalMessage(error));
}

void MainManager::OnLoadFailed(const platform::BackendError& error) {
  // Only the loads of this manager's own start-up are its business.
  if (!loggedIn_ || sceneLoadStarted() || stopped_) return;
  if (platform::ClassifyFailure(error) == platform::FailureKind::Permanent) {
    eng::Log::Error("Start-up: {} refused ({}); the game cannot start.", error.apiEndpoint, error.errorName);
    stopped_ = true;
    SetStatus(platform::RefusalMessage(error));
    return;
  }
  ++loadFailures_;
  if (loadFailures_ >= failuresBeforeMessage) SetStatus(kNotAnsweringText);
  if (retryPending_) return;
  retryPending_ = true;
  const double wait = loadBackoff.Delay(loadFailures_ - 1, error);
  eng::Log::Warning("Start-up: {} failed ({}); asking again in {} s.", error.apiEndpoint, error.errorName, wait);
  Delay(static_cast<float>(wait), [this] { RetryMissingData(); });
}

void MainManager::RetryMissingData() {
  retryPending_ = false;
  if (sceneLoadStarted() || stopped_) return;
  if (!PlayFabManager::IsTitleDataLoaded) PlayFabManager::LoadTitleData();
  if (PlayFabManager::CurrencyData.empty()) PlayFabManager::LoadCurrency();
}

void MainManager::DataLoaded(int loaded) {
  // Balances that have to catch up first: the game scene reads them when it is built.
  if (loaded == 60) {
    const int sent = (ReconcileLevelCounter() ? 1 : 0) + PlayFabManager::ReconcileLedger(CatchUpAnswered());
    if (sent > 0 && !sceneLoadStarted()) {
      catchUpsUnanswered_ += sent;
      return;
    }
  }
  CountShare(loaded);
}

void MainManager::CountShare(int loaded) {
  if (!loggedIn_ || sceneLoadStarted()) return;
  // A load asked for again may be answered twice; each share counts once. (The facade raises the
  // title-data share just before it marks the title data loaded.)
  bool& counted = loaded == 60 ? balancesCounted_ : titleDataCounted_;
  if (counted) return;
  counted = true;
  loadedData_ += loaded;
  if (image) image->SetFillAmount(static_cast<float>(loadedData_) / 100.0f);
  if (loadedData_ >= 80) LoadSceneAsync();
}

void MainManager::LoadSceneAsync() {
  if (sceneLoadStarted()) return;
  statusText = nullptr;  // it goes with the start scene
  sceneLoad_ = GetEngine().LoadSceneAsync(gameSceneIndex);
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
    if (store.HasKey(key)) highest = std::max(highest, store.GetInt(key, 0));
  }
  return highest;
}

bool MainManager::ReconcileLevelCounter() {
  // Only from a balance that already holds every "LV" change sent: the difference then counts each
  // lost win exactly once, however often this runs.
  if (!PlayFabManager::BalanceSettled("LV")) return false;
  const auto known = PlayFabManager::CurrencyData.find("LV");
  if (known == PlayFabManager::CurrencyData.end()) return false;
  const int saved = LocalLevelCounter();
  const int behind = saved - known->second;
  if (behind <= 0) return false;
  eng::Log::Warning("Level counter: the device has saved level {} but \"LV\" is {}; raising it by {}.", saved,
                    known->second, behind);
  PlayFabManager::AddCurrency("LV", behind, CatchUpAnswered());
  return true;
}

std::function<void()> MainManager::CatchUpAnswered() {
  return WhileAlive(*this, [this] {
    if (catchUpsUnanswered_ == 0 || --catchUpsUnanswered_ > 0) return;
    CountShare(60);
  });
}

// --- Ads ----------------------------------------------------------------------------------------

void MainManager::OnAdsInitialized() { ShowBanner(); }

void MainManager::ShowBanner() {
  platform::Ads().ShowBanner(platform::BannerPosition::Bottom, platform::BannerSize::Standard);
}

void MainManager::HideBanner() { platform::Ads().HideBanner(); }

void MainManager::ShowRewardedVideo(std::function<void(bool)> completion) {
  platform::Ads().ShowRewardedVideo([completion = std::move(completion)](bool completed) {
    if (completion) completion(completed);
  });
}

void MainManager::RewardCallback(const std::string& payout) {
  eng::Log::Info("BitLabs reward notice: payout " + payout);
  int amount = 0;
  const auto [end, error] = std::from_chars(payout.data(), payout.data() + payout.size(), amount);
  if (payout.empty() || error != std::errc() || end != payout.data() + payout.size() || amount < 0) {
    eng::Log::Warning("RewardCallback: the payout \"{}\" is not a whole number of stars; nothing is credited.", payout);
    return;
  }
  PlayFabManager::AddCurrency("DM", amount);
}

bool MainManager::IsLevelLocked(int level) {
  if (!currentBlockers) return false;
  for (const PlayfabBlocker& blocker : *currentBlockers) {
    if (blocker.levelToBlock != level) continue;
    const int stars = Diamond();
    if (stars < blocker.diamonds) {
      diamondRequired = blocker.diamonds - stars;
      return true;
    }
  }
  return false;
}

bool MainManager::CanPlay() { return !(PlayFabManager::currentStage == 500 && Diamond() < 500000); }

int MainManager::Diamond() { return PlayFabManager::GetCurrency("DM"); }
int MainManager::Revive() { return PlayFabManager::GetCurrency("RV"); }
int MainManager::Sheild() { return PlayFabManager::GetCurrency("SD"); }

PlayerCountryTier MainManager::CurrentPlayerTier() {
  return instance != nullptr ? instance->playerTier : PlayerCountryTier::None;
}

void MainManager::UpdatePlayerLevel(int level) { PlayFabManager::UpdateUserData("Level", std::to_string(level)); }

bool MainManager::IsUpdateNeeed() const {
  const std::optional<std::string> announced = PlayFabManager::GetTitleDataValue("Version");
  if (!announced) {
    eng::Log::Warning("Update check: the title data has no \"Version\"; no update is assumed.");
    return false;
  }
  platform::AppFacilities* app = platform::Services::Current().app;
  const std::string own = app != nullptr ? app->Version() : std::string();
  const std::optional<int> latest = SecondPart(*announced);
  const std::optional<int> current = SecondPart(own);
  if (!latest || !current) {
    eng::Log::Warning("Update check: cannot compare version \"{}\" with the app's \"{}\"; no update is assumed.",
                      *announced, own);
    return false;
  }
  return *latest > *current;
}

std::optional<std::string> MainManager::CountryFromLogin(const platform::LoginResult& result) {
  if (!result.InfoResultPayload || !result.InfoResultPayload->PlayerProfile) return std::nullopt;
  const auto& locations = result.InfoResultPayload->PlayerProfile->Locations;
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
  return level < 10 || std::find(kMilestones.begin(), kMilestones.end(), level) != kMilestones.end();
}

}  // namespace

void MainManager::SendTenjinEvents(int level) {
  if (!IsMilestone(level)) return;
  const std::string number = std::to_string(level);
  if (tenjinInstance != nullptr) tenjinInstance->SendEvent("level_" + number + "_completed", number);
  platform::SingularClient& singular = platform::Attributions().Singular();
  singular.SendEvent("level_" + number + "_completed_plumvesk");
  if (level >= 11) singular.SendEvent("level_" + std::to_string(level - 10) + "_plumvesk");
}

void MainManager::SendTenjinEvents(const std::string& ach) {
  if (tenjinInstance != nullptr) tenjinInstance->SendEvent(ach);
}

void MainManager::ResetEvents() {
  OnDataLoaded.RemoveAllListeners();
  OnInternetLoaded.RemoveAllListeners();
  PlayFabAuthService::ResetEvents();
}

}  // namespace exitrow
