#pragma once

#include "engine/component.h"
#include "engine/signal.h"
#include "platform/backend_client.h"
#include "platform/backend_retry.h"

namespace exitrow {

// The backend client's authentication service: in silent mode it logs the device in with its
// Android ID, creating the account on the first run. It raises OnLoginSuccess once per login that
// succeeded, and OnPlayFabError for every failed try.
//
// A failure that can pass on a retry (no connection, a time-out, 5xx, 429) is tried again after a
// growing wait (the backoff, which honours retryAfterSeconds); a refusal stops the tries. The login
// that creates an account carries no player profile, so the country is unknown; the service then
// logs in once more (the account exists by then) and reports that second result, which has it.
class PlayFabAuthService : public eng::Component {
 public:
  enum class AuthTypes { None, Silent };

  static inline eng::Signal<const platform::LoginResult&> OnLoginSuccess;
  static inline eng::Signal<const platform::BackendError&> OnPlayFabError;

  // Scene setting.
  platform::Backoff backoff;

  void Authenticate(AuthTypes type);
  // True from Authenticate until a login succeeded or was refused.
  bool IsLoggingIn() const { return loggingIn_; }
  // Tries made since Authenticate.
  int Tries() const { return tries_; }

  static void ResetEvents();

 private:
  void SendLogin();
  void OnLogin(const platform::LoginResult& result);
  void OnFailure(const platform::BackendError& error);

  bool loggingIn_ = false;
  bool profileLogin_ = false;
  int tries_ = 0;
  int failures_ = 0;
};

}  // namespace exitrow
