#pragma once

#include <any>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <variant>

#include "platform/backend_client.h"
#include "platform/backend_wire.h"

namespace eng {
class MainThreadQueue;
}

namespace platform::real {

struct CurlBackendSettings {
  // The backend title; also the login's TitleId when the request leaves it empty.
  std::string titleId;
  // Scheme, host and port; a trailing "/" is dropped. Empty: https://{titleId}.playfabapi.com.
  std::string baseUrl;
  long connectTimeoutMs = 5000;
  long totalTimeoutMs = 10000;
  // Ask for errors as HTTP 200, as the backend's own SDKs do; the body decides either way.
  bool reportErrorAsSuccess = true;
  // Answers larger than this are refused as a transport failure.
  size_t maxAnswerBytes = 8 * 1024 * 1024;
};

// The backend client over HTTP with libcurl. One worker thread sends the requests one at a time,
// in call order, on one reused connection; so one player's writes can never overtake each other and
// an earlier currency answer can never land after a later one. Each answer is posted to the engine's
// main-thread queue, where its callback runs in a later frame.
//
// Success or failure is decided by the body's "code" and "errorCode"; the HTTP status is used only
// when the body is not the backend's JSON envelope. The session ticket from the login stays on the
// worker and goes out as X-Authorization; it is never logged or handed out.
//
// Shutdown (or destruction) stops the worker: a transfer in progress is aborted, queued requests are
// dropped, and no callback runs afterwards, not even one already posted. Shut the client down before
// the queue it posts to goes away.
class CurlBackendClient : public BackendClient {
 public:
  CurlBackendClient(CurlBackendSettings settings, eng::MainThreadQueue& mainThread);
  ~CurlBackendClient() override;
  CurlBackendClient(const CurlBackendClient&) = delete;
  CurlBackendClient& operator=(const CurlBackendClient&) = delete;

  // Main thread only. Idempotent.
  void Shutdown();

  const std::string& BaseUrl() const { return baseUrl_; }

  bool IsClientLoggedIn() const override { return loggedIn_; }

 private:
  struct Job;
  class Transport;

  void Send(const CallInfo& call, std::any request, AnyResultCallback onSuccess, ErrorCallback onError) override;
  void Post(const CallInfo& call, std::string body, AnyResultCallback onSuccess, ErrorCallback onError);
  void Enqueue(Job job);
  void PostToMain(std::function<void()> completion);
  void Run(const std::weak_ptr<const void>& owner);

  const CurlBackendSettings settings_;
  const std::string baseUrl_;
  eng::MainThreadQueue& mainThread_;
  // Completions are posted with this as owner; Shutdown drops it, so no completion runs after.
  std::shared_ptr<const void> alive_;
  bool loggedIn_ = false;  // main thread

  std::mutex mutex_;
  std::condition_variable wake_;
  // A list, not a deque: the standard lets a list be declared with an element type that is only
  // declared here (libc++ refuses a deque of one).
  std::list<Job> jobs_;
  std::atomic<bool> stopping_{false};
  std::thread worker_;
};

}  // namespace platform::real
