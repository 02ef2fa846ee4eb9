#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/internet_checker.h"

namespace eng {
class MainThreadQueue;
}

namespace platform::real {

// The internet checker as an HTTP probe: one GET of a configured address (the backend's by default)
// on a worker thread. Any HTTP answer, whatever its status, means Working; no route to the network
// or no network at all (ENETUNREACH, ENETDOWN, EHOSTUNREACH) means NetworkCardDisabled; anything else
// (refused, not resolved, timed out) WebsiteUnreachable. Each check's completion is posted to the
// main-thread queue. Shutdown (or destruction) stops the worker; no completion runs after it.
class CurlInternetChecker : public InternetChecker {
 public:
  CurlInternetChecker(std::string probeUrl, eng::MainThreadQueue& mainThread, long timeoutMs = 3000);
  ~CurlInternetChecker() override;
  CurlInternetChecker(const CurlInternetChecker&) = delete;
  CurlInternetChecker& operator=(const CurlInternetChecker&) = delete;

  void CheckConnection(std::function<void(ConnectionResult)> completion) override;
  void Shutdown();

  // One probe, on the calling thread.
  static ConnectionResult Probe(const std::string& url, long timeoutMs);

 private:
  void Run(const std::weak_ptr<const void>& owner);

  const std::string url_;
  const long timeoutMs_;
  eng::MainThreadQueue& mainThread_;
  std::shared_ptr<const void> alive_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void(ConnectionResult)>> checks_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace platform::real
