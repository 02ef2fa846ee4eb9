/*
 * Wraps the callbacks of each call sent to the inner client, so that a successful login is
 * remembered and a call refused for an expired session is queued. One repeated login then serves
 * the whole queue: its success replays the calls, its failure reports them. The callbacks share
 * ownership of the state, which therefore outlives the client object while answers are
 * outstanding; the inner client must still exist then.
 */
#include "platform/relogin_backend_client.h"

#include <deque>
#include <optional>

#include "base/log.h"
#include "platform/backend_retry.h"

namespace platform {

// A BackendClient's Send is protected; the decorator reaches its inner client's through this.
class SendAccess : public BackendClient {
 public:
  // Naming Send through SendAccess passes the protected check, yet the pointer is to
  // BackendClient's member, so it accepts any client and still dispatches virtually.
  static void To(BackendClient& client, const CallInfo& call, std::any request, AnyResultCallback onSuccess,
                 ErrorCallback onError) {
    (client.*(&SendAccess::Send))(call, std::move(request), std::move(onSuccess), std::move(onError));
  }
};

struct ReloginBackendClient::State {
  struct Waiting {
    // Kept by address until the replay, so the CallInfo must outlive the Send that passed it.
    const CallInfo* call;
    std::any request;
    AnyResultCallback onSuccess;
    ErrorCallback onError;
    BackendError firstError;
  };

  explicit State(BackendClient& client) : inner(client) {}

  void Forward(const CallInfo& call, std::any request, AnyResultCallback onSuccess, ErrorCallback onError,
               std::shared_ptr<State> self) {
    if (call.id == Call::LoginWithAndroidDeviceID) {
      std::any kept = request;
      AnyResultCallback remember{onSuccess.resultType,
                                 [self, kept = std::move(kept), run = std::move(onSuccess.run)](const std::any& r) {
                                   self->lastLogin = kept;
                                   if (run) run(r);
                                 }};
      SendAccess::To(inner, call, std::move(request), std::move(remember), std::move(onError));
      return;
    }
    std::any again = call.needsTicket ? request : std::any();
    ErrorCallback recover = [self, call = &call, again = std::move(again), onSuccess, onError](const BackendError& e) {
      if (!call->needsTicket || ClassifyFailure(e) != FailureKind::Reauthenticate || !self->lastLogin) {
        if (onError) onError(e);
        return;
      }
      // Queued before the login starts, so that an answer arriving inside LogInAgain finds it. If
      // a login is already running, LogInAgain returns and the end of that login handles the call.
      self->waiting.push_back(Waiting{call, again, onSuccess, onError, e});
      self->LogInAgain(self);
    };
    SendAccess::To(inner, call, std::move(request), std::move(onSuccess), std::move(recover));
  }

  void LogInAgain(const std::shared_ptr<State>& self) {
    if (loggingIn) return;
    loggingIn = true;
    eng::Log::Warning("Backend: the session has expired; logging in again.");
    const CallInfo& login = backend_api::Describe(Call::LoginWithAndroidDeviceID);
    AnyResultCallback done{&typeid(LoginResult), [self](const std::any&) {
                             // Cleared first, since a callback run during the replay may send a
                             // call that needs a new login.
                             self->loggingIn = false;
                             self->Replay();
                           }};
    ErrorCallback failed = [self](const BackendError& error) {
      eng::Log::Error("Backend: logging in again failed: {}", error.GenerateErrorReport());
      self->loggingIn = false;
      // Taken out of the member first: an error callback may send again and add to the queue while
      // this loop runs.
      std::deque<Waiting> calls = std::move(self->waiting);
      for (Waiting& w : calls) {
        if (w.onError) w.onError(w.firstError);
      }
    };
    SendAccess::To(inner, login, *lastLogin, std::move(done), std::move(failed));
  }

  void Replay() {
    std::deque<Waiting> calls = std::move(waiting);
    // Goes straight to the inner client with the caller's own error callback, so a second refusal
    // cannot start another login.
    for (Waiting& w : calls) SendAccess::To(inner, *w.call, std::move(w.request), std::move(w.onSuccess), w.onError);
  }

  BackendClient& inner;
  std::optional<std::any> lastLogin;
  bool loggingIn = false;
  std::deque<Waiting> waiting;
};

ReloginBackendClient::ReloginBackendClient(BackendClient& inner)
    : state_(std::make_shared<State>(inner)), inner_(inner) {}

void ReloginBackendClient::Send(const CallInfo& call, std::any request, AnyResultCallback onSuccess,
                                ErrorCallback onError) {
  state_->Forward(call, std::move(request), std::move(onSuccess), std::move(onError), state_);
}

}  // namespace platform
