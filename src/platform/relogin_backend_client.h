#pragma once

#include <any>
#include <memory>

#include "platform/backend_client.h"

namespace platform {

// A backend client over another that survives an expired session: a call refused for its session
// (401, NotAuthenticated) makes it log in once more with the last login that succeeded and send the
// call again, so a player who keeps the game open past the ticket's lifetime goes on saving. Calls
// refused while that login is under way wait for it and go out after it in their own order. A
// call refused again after the new login, or any call when the login fails, gets its error.
class ReloginBackendClient : public BackendClient {
 public:
  explicit ReloginBackendClient(BackendClient& inner);

  bool IsClientLoggedIn() const override { return inner_.IsClientLoggedIn(); }

 protected:
  void Send(const CallInfo& call, std::any request, AnyResultCallback onSuccess, ErrorCallback onError) override;

 private:
  struct State;
  std::shared_ptr<State> state_;
  BackendClient& inner_;
};

}  // namespace platform
