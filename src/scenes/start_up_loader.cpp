/*
 * Runs the start-up as a chain of callbacks: a login answer starts two data requests, the shares
 * raised for them arrive through the MainManager signal, and the per-frame check opens the game
 * scene. A failed login leads back to LogIn after a delay, and missing data is requested again on
 * a repeating timer. The sum of shares and the started flag tie these paths together. The listener
 * has to be attached before a share is raised, or that share is not counted.
 */
#include "scenes/start_up_loader.h"

#include "backend/main_manager.h"
#include "backend/playfab_manager.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "platform/app_facilities.h"
#include "platform/services.h"

namespace exitrow {

void StartUpLoader::OnEnable() {
  dataListener_ = MainManager::OnDataLoaded.AddListener(*this, [this](int loaded) { DataLoaded(loaded); });
}

// The id goes back to 0, its value before OnEnable, so a stale id is not kept. Shares raised while
// the component is disabled are not added to the sum.
void StartUpLoader::OnDisable() {
  MainManager::OnDataLoaded.RemoveListener(dataListener_);
  dataListener_ = 0;
}

void StartUpLoader::Start() { LogIn(); }

void StartUpLoader::SetStatus(const char* text) {
  if (statusText != nullptr) statusText->text = text;
}

void StartUpLoader::LogIn() {
  platform::BackendClient* client = PlayFabManager::Client();
  if (client == nullptr) {
    // Nothing is scheduled on this path, unlike after a failed login, so the message stays on
    // screen.
    eng::Log::Error("Start-up: there is no backend client; the game cannot log in.");
    SetStatus("No game server is configured.");
    return;
  }
  SetStatus("Connecting…");
  platform::LoginWithAndroidDeviceIDRequest request;
  const platform::AppFacilities& app = platform::App();
  request.AndroidDevice = app.DeviceModel();
  request.OS = app.OperatingSystem();
  request.AndroidDeviceId = app.DeviceId();
  // A device the server has not seen yet gets a new account instead of an error.
  request.CreateAccount = true;
  platform::GetPlayerCombinedInfoRequestParams info;
  info.GetPlayerProfile = true;
  info.ProfileConstraints = platform::PlayerProfileViewConstraints{false, true};
  request.InfoRequestParameters = info;
  client->LoginWithAndroidDeviceID(
      request, [this](const platform::LoginResult& result) { OnLoggedIn(result); },
      [this](const platform::BackendError& error) { OnLoginFailed(error); });
}

void StartUpLoader::OnLoggedIn(const platform::LoginResult& result) {
  if (const std::optional<std::string> country = MainManager::CountryFromLogin(result)) {
    eng::Log::Info("Player's country: " + *country);
    if (MainManager::instance != nullptr) MainManager::instance->playerCountryCode = *country;
  } else {
    eng::Log::Info("Country information is not available.");
  }
  PlayFabManager::IsLoggedIn = true;
  SetStatus("Loading…");
  PlayFabManager::LoadTitleData();
  PlayFabManager::LoadCurrency();
  // The timer starts with the requests and is not cancelled when they are answered; the callback
  // itself finds out whether there is still something to ask for.
  Delay(answerTimeoutSeconds, [this] { AskAgainForMissingData(); });
}

void StartUpLoader::OnLoginFailed(const platform::BackendError& error) {
  eng::Log::Error("LoginWithAndroidDeviceID failed.");
  eng::Log::Error(error.GenerateErrorReport());
  SetStatus("Cannot reach the game server. Trying again…");
  Delay(retrySeconds, [this] { LogIn(); });
}

// Requests just the part that is missing and then sets its own timer again, so the asking goes on
// until the scene load has started.
void StartUpLoader::AskAgainForMissingData() {
  if (sceneLoadStarted_) return;
  eng::Log::Warning("Start-up: the title data or the balances have not come; asking again.");
  if (!PlayFabManager::IsTitleDataLoaded) PlayFabManager::LoadTitleData();
  if (PlayFabManager::CurrencyData.empty()) PlayFabManager::LoadCurrency();
  Delay(answerTimeoutSeconds, [this] { AskAgainForMissingData(); });
}

void StartUpLoader::DataLoaded(int loaded) {
  loadedData_ += loaded;
  // The cast comes before the division, as whole numbers would give 0 for every sum below 100.
  // Shares of 30 and 60 make 90, a fill of 0.9.
  if (loadingBar != nullptr) loadingBar->SetFillAmount(static_cast<float>(loadedData_) / 100.0f);
}

void StartUpLoader::Update() {
  // The shares decide, as they fill the bar; a share asked for again may come twice, so the two
  // answers themselves must both be in as well. Checked here because the facade marks the title data
  // loaded only after it has raised its share.
  if (sceneLoadStarted_ || loadedData_ < 80) return;
  // A share of 60 that comes twice makes 120 and passes the threshold with the other answer still
  // out; this line holds the load back. Empty balances count as not yet received.
  if (!PlayFabManager::IsTitleDataLoaded || PlayFabManager::CurrencyData.empty()) return;
  // Set before the load begins, so later frames do not start a second one while it runs, and the
  // repeating timer ends at its next call.
  sceneLoadStarted_ = true;
  GetEngine().LoadSceneAsync(gameSceneIndex);
}

}  // namespace exitrow
