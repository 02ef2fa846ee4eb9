/*
 * Runs connection checks one at a time on a worker thread. CheckConnection queues a completion and
 * wakes Run, which probes the address and posts the result to the main-thread queue. The mutex
 * guards the queue and the stop flag; alive_ is the owner posted with each result, so dropping it
 * cancels completions that are still waiting there.
 */
#include "platform/real/curl_internet_checker.h"

#include <curl/curl.h>

#include <cerrno>

#include "engine/main_thread_queue.h"

namespace platform::real {
namespace {

// Must report the full size as consumed: a smaller number makes libcurl fail the transfer, and a
// reachable site would count as unreachable.
size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

}  // namespace

CurlInternetChecker::CurlInternetChecker(std::string probeUrl, eng::MainThreadQueue& mainThread, long timeoutMs)
    : url_(std::move(probeUrl)), timeoutMs_(timeoutMs), mainThread_(mainThread), alive_(std::make_shared<char>(0)) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  // Started in the body, once every member Run touches has been built.
  worker_ = std::thread([this, owner = eng::WeakLifetime(alive_)] { Run(owner); });
}

CurlInternetChecker::~CurlInternetChecker() { Shutdown(); }

void CurlInternetChecker::Shutdown() {
  alive_.reset();
  {
    // Set under the lock, so the worker cannot miss the wake-up between testing the flag and going
    // to sleep.
    std::lock_guard lock(mutex_);
    stopping_ = true;
    checks_.clear();
  }
  wake_.notify_all();
  // Waits for a probe in progress to end by itself; the joinable test makes a second call
  // harmless.
  if (worker_.joinable()) worker_.join();
}

void CurlInternetChecker::CheckConnection(std::function<void(ConnectionResult)> completion) {
  {
    std::lock_guard lock(mutex_);
    // After Shutdown a check is dropped and its completion is never called.
    if (stopping_) return;
    checks_.push_back(std::move(completion));
  }
  wake_.notify_one();
}

ConnectionResult CurlInternetChecker::Probe(const std::string& url, long timeoutMs) {
  CURL* handle = curl_easy_init();
  if (handle == nullptr) return ConnectionResult::WebsiteUnreachable;
  curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Discard);
  const CURLcode result = curl_easy_perform(handle);
  long osErrno = 0;
  // The errno belongs to the handle, so it must be read before the cleanup.
  curl_easy_getinfo(handle, CURLINFO_OS_ERRNO, &osErrno);
  curl_easy_cleanup(handle);
  if (result == CURLE_OK) return ConnectionResult::Working;
  if (osErrno == ENETUNREACH || osErrno == ENETDOWN || osErrno == EHOSTUNREACH) {
    return ConnectionResult::NetworkCardDisabled;
  }
  return ConnectionResult::WebsiteUnreachable;
}

void CurlInternetChecker::Run(const eng::WeakLifetime& owner) {
  for (;;) {
    std::function<void(ConnectionResult)> completion;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !checks_.empty(); });
      if (stopping_) return;
      completion = std::move(checks_.front());
      checks_.pop_front();
    }
    // Probed with the lock released, so CheckConnection never waits on the network.
    const ConnectionResult result = Probe(url_, timeoutMs_);
    mainThread_.Post(owner, [completion = std::move(completion), result] {
      if (completion) completion(result);
    });
  }
}

}  // namespace platform::real
