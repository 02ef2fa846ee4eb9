/*
 * Logs the device in and keeps trying until the backend accepts or refuses it. Authenticate resets
 * the counters and sends the first request; the answer goes to OnLogin or OnFailure, and either
 * may call SendLogin again. loggingIn_ stays true across those repeats and the waits between them,
 * so only one chain of tries runs at a time.
 */
#include "backend/playfab_auth_service.h"

#include "backend/playfab_manager.h"
#include "base/log.h"
#include "platform/app_facilities.h"
#include "platform/services.h"

namespace exitrow {

void PlayFabAuthService::ResetEvents() {
  OnLoginSuccess.RemoveAllListeners();
  OnPlayFabError.RemoveAllListeners();
}

void PlayFabAuthService::Authenticate(AuthTypes type) {
  if (type != AuthTypes::Silent || loggingIn_) return;
  loggingIn_ = true;
  profileLogin_ = false;
  tries_ = 0;
  failures_ = 0;
  SendLogin();
}

void PlayFabAuthService::SendLogin() {
  platform::BackendClient* client = Account().Client();
  if (client == nullptr) {
    // Ends the attempt, so that a later Authenticate is not turned away by the guard on
    // loggingIn_.
    loggingIn_ = false;
    eng::Log::Error("PlayFabAuthService: no backend client is set; the device cannot log in.");
    return;
  }
  const platform::AppFacilities& app = platform::App();
  platform::LoginWithAndroidDeviceIDRequest request;
  request.TitleId = platform::Setting("BACKEND_TITLE_ID");
  request.AndroidDevice = app.DeviceModel();
  request.OS = app.OperatingSystem();
  request.AndroidDeviceId = app.DeviceId();
  request.CreateAccount = true;
  platform::GetPlayerCombinedInfoRequestParams info;
  info.GetPlayerProfile = true;
  info.ProfileConstraints = platform::PlayerProfileViewConstraints{false, true};
  request.InfoRequestParameters = info;
  ++tries_;
  eng::Log::Info("Logging in device {}", eng::Redact(request.AndroidDeviceId));
  client->LoginWithAndroidDeviceID(
      request, [this](const platform::LoginResult& result) { OnLogin(result); },
      [this](const platform::BackendError& error) { OnFailure(error); });
}

void PlayFabAuthService::OnLogin(const platform::LoginResult& result) {
  const bool hasProfile = result.InfoResultPayload && result.InfoResultPayload->PlayerProfile;
  // profileLogin_ limits this to one extra login per Authenticate: if the second result has no
  // profile either, it is reported as it is.
  if (result.NewlyCreated && !hasProfile && !profileLogin_) {
    eng::Log::Info("New player: logging in once more for the player's profile.");
    profileLogin_ = true;
    SendLogin();
    return;
  }
  loggingIn_ = false;
  failures_ = 0;
  if (OnLoginSuccess.HasListeners()) OnLoginSuccess.Invoke(result);
}

void PlayFabAuthService::OnFailure(const platform::BackendError& error) {
  eng::Log::Error("LoginWithAndroidDeviceID failed.");
  eng::Log::Error(error.GenerateErrorReport());
  const bool retry = platform::ClassifyFailure(error) == platform::FailureKind::Transient;
  if (retry) {
    // The post-increment passes 0 for the first failure, then 1, 2 and so on; a successful login
    // or a new Authenticate starts again from 0.
    const double wait = backoff.Delay(failures_++, error);
    eng::Log::Warning("Login: {} can pass later; trying again in {} s.", error.errorName, wait);
    Delay(static_cast<float>(wait), [this] { SendLogin(); });
  } else {
    loggingIn_ = false;
    eng::Log::Error("Login refused ({}): not trying again.", error.errorName);
  }
  // Raised after the state is settled: following a refusal loggingIn_ is already false, so a
  // listener may call Authenticate at once.
  if (OnPlayFabError.HasListeners()) OnPlayFabError.Invoke(error);
}

}  // namespace exitrow
