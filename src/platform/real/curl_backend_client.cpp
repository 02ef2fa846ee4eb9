/*
 * Carries backend calls over HTTP on one worker thread and brings their outcomes back to the main
 * thread. Send encodes a request, Post wraps it in a job, and Run takes jobs off the list, has
 * Transport perform each one and lets the job's finish turn the answer into a completion for the
 * main-thread queue. The mutex guards the job list, the atomic stop flag also reaches into a
 * running transfer, and the session ticket is a local of Run. A login's completion must have run
 * before calls that need a ticket are accepted.
 */
#include "platform/real/curl_backend_client.h"

#include <curl/curl.h>

#include <fmt/format.h>

#include <mutex>
#include <stdexcept>
#include <utility>
#include <variant>

#include "base/json_text.h"
#include "base/log.h"
#include "engine/main_thread_queue.h"

namespace platform::real {
namespace {

using Answer = BackendAnswer;

// A failed start throws out of call_once, which leaves the flag unset, so the next client
// constructed tries again.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw std::runtime_error("libcurl could not start");
  });
}

}  // namespace

// One reused easy handle: the worker's connection to the backend.
class CurlBackendClient::Transport {
 public:
  Transport(const CurlBackendSettings& settings, const std::atomic<bool>& stopping)
      : settings_(settings), stopping_(stopping), handle_(curl_easy_init()) {
    if (handle_ == nullptr) throw std::runtime_error("libcurl could not make a handle");
  }
  ~Transport() { curl_easy_cleanup(handle_); }
  Transport(const Transport&) = delete;
  Transport& operator=(const Transport&) = delete;

  Answer Post(const std::string& url, const std::string& body, const std::string& ticket) {
    Answer answer;
    // A failed transfer leaves partial bytes here and a successful one a moved-from string, so
    // both need clearing.
    received_.clear();
    tooLarge_ = false;
    char problem[CURL_ERROR_SIZE] = {};

    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Content-Type: application/json; charset=utf-8");
    headers = curl_slist_append(headers, "Accept: application/json");
    headers = curl_slist_append(headers, "X-PlayFabSDK: ExitRow-1.0");
    // A name with nothing after the colon makes libcurl omit its own Expect: 100-continue, which
    // could hold a larger body back.
    headers = curl_slist_append(headers, "Expect:");
    if (settings_.reportErrorAsSuccess) headers = curl_slist_append(headers, "X-ReportErrorAsSuccess: true");
    std::string authorization;
    if (!ticket.empty()) {
      authorization = "X-Authorization: " + ticket;
      headers = curl_slist_append(headers, authorization.c_str());
    }

    CURL* h = handle_;
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    // libcurl keeps only the pointer; the body belongs to Run's job, which outlives the transfer.
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, settings_.connectTimeoutMs);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, settings_.totalTimeoutMs);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, problem);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Transport::Write);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, this);
    // Without this libcurl never calls Progress, and Shutdown would have to wait until the
    // transfer ended or timed out.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &Transport::Progress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, this);

    const CURLcode result = curl_easy_perform(h);
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &answer.status);
    // The header list holds the ticket; it must not outlive the transfer in the handle.
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, nullptr);
    // The buffer is local to this call while the handle is reused, so the pointer must not stay
    // behind.
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, nullptr);
    curl_slist_free_all(headers);

    if (result == CURLE_OK) {
      answer.delivered = true;
      answer.body = std::move(received_);
    } else if (tooLarge_) {
      answer.transportError = fmt::format("the answer is larger than {} bytes", settings_.maxAnswerBytes);
    } else {
      answer.transportError = problem[0] != '\0' ? std::string(problem) : std::string(curl_easy_strerror(result));
    }
    return answer;
  }

 private:
  // Returning fewer bytes than were offered makes libcurl abort the transfer. With the default
  // limit of 8388608, holding 8388000 bytes and receiving 1000 more would make 8389000, so the
  // chunk is refused; an answer of exactly the limit still passes. tooLarge_ lets Post report this
  // instead of a general write error.
  static size_t Write(char* data, size_t size, size_t count, void* self) {
    auto* transport = static_cast<Transport*>(self);
    const size_t bytes = size * count;
    if (transport->received_.size() + bytes > transport->settings_.maxAnswerBytes) {
      transport->tooLarge_ = true;
      return 0;
    }
    transport->received_.append(data, bytes);
    return bytes;
  }
  static int Progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transport*>(self)->stopping_.load() ? 1 : 0;
  }

  const CurlBackendSettings& settings_;
  const std::atomic<bool>& stopping_;
  CURL* handle_;
  std::string received_;
  bool tooLarge_ = false;
};

struct CurlBackendClient::Job {
  std::string call;
  std::string body;
  bool authenticated = false;
  // On the worker, with the answer and the session ticket: returns the completion for the main thread.
  std::function<std::function<void()>(const Answer&, std::string& ticket)> finish;
};

CurlBackendClient::CurlBackendClient(CurlBackendSettings settings, eng::MainThreadQueue& mainThread)
    : settings_(std::move(settings)),
      baseUrl_(WithoutTrailingSlashes(settings_.baseUrl.empty() ? "https://" + settings_.titleId + ".playfabapi.com"
                                                                : settings_.baseUrl)),
      mainThread_(mainThread),
      alive_(std::make_shared<char>(0)) {
  InitCurlOnce();
  // Started last, when every member the worker uses exists. It gets its own weak owner and so
  // never touches alive_, which Shutdown resets on the main thread.
  worker_ = std::thread([this, owner = eng::WeakLifetime(alive_)] { Run(owner); });
}

CurlBackendClient::~CurlBackendClient() { Shutdown(); }

void CurlBackendClient::Shutdown() {
  alive_.reset();
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex although it is atomic: otherwise the worker could test the wait
    // condition, miss the notification and sleep on, and join would never return.
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void CurlBackendClient::PostToMain(std::function<void()> completion) {
  mainThread_.Post(alive_, std::move(completion));
}

void CurlBackendClient::Enqueue(Job job) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void CurlBackendClient::Run(const eng::WeakLifetime& owner) {
  std::unique_ptr<Transport> transport;
  std::string ticket;  // the worker's alone
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    Answer answer;
    // A handle that cannot be made fails only this job, and the next one tries again. The failure
    // still goes through finish, like any other answer.
    try {
      if (!transport) transport = std::make_unique<Transport>(settings_, stopping_);
      answer = transport->Post(baseUrl_ + "/Client/" + job.call, job.body, job.authenticated ? ticket : std::string());
    } catch (const std::exception& error) {
      answer.transportError = error.what();
    }
    if (stopping_) return;
    std::function<void()> completion = job.finish(answer, ticket);
    mainThread_.Post(owner, std::move(completion));
  }
}

void CurlBackendClient::Post(const CallInfo& call, std::string body, AnyResultCallback onSuccess,
                             ErrorCallback onError) {
  if (!alive_) return;  // shut down: nothing runs any more
  std::string endpoint = "/Client/" + std::string(call.name);
  const bool authenticated = call.needsTicket;
  // loggedIn_ turns true only when the login's completion runs, so a call made while the login is
  // still in flight is refused, not queued behind it. The refusal goes through the queue too, so
  // onError does not run inside the caller's own call.
  if (authenticated && !loggedIn_) {
    PostToMain([onError = std::move(onError), error = NotAuthenticatedError(endpoint)] {
      if (onError) onError(error);
    });
    return;
  }
  Job job;
  job.call = std::string(call.name);
  job.body = std::move(body);
  job.authenticated = authenticated;
  // Only the login's completion uses `this`.
  job.finish = [this, call, onSuccess = std::move(onSuccess), onError = std::move(onError)](
                   const Answer& answer, std::string& ticket) -> std::function<void()> {
    std::string newTicket;
    auto read = ReadBackendAnswer(call, answer, newTicket);
    if (auto* error = std::get_if<BackendError>(&read)) {
      return [onError, error = std::move(*error)] {
        if (onError) onError(error);
      };
    }
    std::any result = std::move(std::get<std::any>(read));
    if (call.id == Call::LoginWithAndroidDeviceID) {
      // Stored before the completion that sets loggedIn_ is posted, so every authenticated job
      // accepted after that finds a ticket on the worker.
      ticket = std::move(newTicket);
      return [this, onSuccess, result = std::move(result)] {
        // Set before the callback, which can therefore send authenticated calls itself.
        loggedIn_ = true;
        onSuccess.run(result);
      };
    }
    return [onSuccess, result = std::move(result)] { onSuccess.run(result); };
  };
  Enqueue(std::move(job));
}

// Encoding happens on the calling thread, so the worker handles finished text and never the game's
// request object.
void CurlBackendClient::Send(const CallInfo& call, std::any request, AnyResultCallback onSuccess,
                             ErrorCallback onError) {
  Post(call, EncodeBackendRequest(call, std::move(request), settings_.titleId), std::move(onSuccess),
       std::move(onError));
}

}  // namespace platform::real
