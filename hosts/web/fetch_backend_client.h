#pragma once

#include <any>
#include <deque>
#include <memory>
#include <string>

#include "platform/backend_client.h"
#include "platform/backend_wire.h"

namespace eng {
class MainThreadQueue;
}  // namespace eng

namespace exitrow::web {

struct FetchBackendSettings {
  std::string titleId;
  // Scheme, host and port of the backend; a trailing "/" is dropped.
  std::string baseUrl;
  unsigned timeoutMs = 10000;
};

// The backend client over the browser's fetch. Requests go out one at a time in call order, as the
// desktop's client sends them, so one player's writes never overtake each other; the browser keeps
// the connection and checks the certificate. Each answer is read by the same wire code as the
// desktop's and its callback posted to the engine's main-thread queue, so it runs in a later frame.
// The session ticket from the login stays in this object and goes out as X-Authorization; it is
// never logged or handed out. Destruction (or Shutdown) aborts the request in flight and drops the
// queued ones; no callback runs afterwards.
class FetchBackendClient : public platform::BackendClient {
 public:
  FetchBackendClient(FetchBackendSettings settings, eng::MainThreadQueue& mainThread);
  ~FetchBackendClient() override;
  FetchBackendClient(const FetchBackendClient&) = delete;
  FetchBackendClient& operator=(const FetchBackendClient&) = delete;

  void Shutdown();
  const std::string& BaseUrl() const { return baseUrl_; }
  bool IsClientLoggedIn() const override { return loggedIn_; }

  // The request the browser is sending (its callbacks find the client through it).
  struct InFlight;
  // The answer to the request in flight; the next one goes out.
  void Finish(platform::BackendAnswer answer);

 private:
  struct Job;

  void Send(const platform::CallInfo& call, std::any request, platform::AnyResultCallback onSuccess,
            platform::ErrorCallback onError) override;
  void StartNext();

  const FetchBackendSettings settings_;
  const std::string baseUrl_;
  eng::MainThreadQueue& mainThread_;
  std::shared_ptr<const void> alive_;
  bool loggedIn_ = false;
  std::string ticket_;
  std::deque<Job> jobs_;
  std::unique_ptr<InFlight> inFlight_;
};

}  // namespace exitrow::web
