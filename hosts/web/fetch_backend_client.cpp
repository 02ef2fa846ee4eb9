/*
 * Sends backend calls through Emscripten's fetch, one at a time, from a queue of encoded jobs.
 * Send queues a job and starts it if nothing is in flight; the browser's report reaches Reported,
 * which copies the answer and passes it to Finish, and Finish posts the caller's callback and
 * starts the next job. inFlight_ doubles as the busy flag. Every posted callback is tied to
 * alive_, which Shutdown releases first.
 */
#include "fetch_backend_client.h"

#include <emscripten/fetch.h>

#include <cstring>
#include <utility>
#include <variant>
#include <vector>

#include "engine/main_thread_queue.h"
#include "platform/backend_wire.h"

namespace exitrow::web {

struct FetchBackendClient::Job {
  platform::CallInfo call;
  std::string body;
  platform::AnyResultCallback onSuccess;
  platform::ErrorCallback onError;
};

// The request the browser is sending, and what its callbacks need: the fetch API keeps pointers
// into the headers and the body until it reports.
struct FetchBackendClient::InFlight {
  Job job;
  std::string url;
  std::string authorization;
  std::vector<const char*> headers;
  emscripten_fetch_t* fetch = nullptr;
  FetchBackendClient* client = nullptr;
};

namespace {

platform::BackendAnswer AnswerOf(const emscripten_fetch_t* fetch) {
  platform::BackendAnswer answer;
  answer.status = fetch->status;
  // Status 0: the browser got no answer (refused, offline, timed out, aborted).
  if (fetch->status == 0) {
    answer.transportError = "no answer from the backend";
    return answer;
  }
  answer.delivered = true;
  if (fetch->data != nullptr && fetch->numBytes > 0) {
    answer.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
  }
  return answer;
}

// Serves both success and failure, which AnswerOf tells apart by status. The order matters: the
// body is copied before the close frees it, and fetch is cleared so it cannot be closed twice.
// Finish destroys the InFlight, so nothing may touch it afterwards.
void Reported(emscripten_fetch_t* fetch) {
  auto* inFlight = static_cast<FetchBackendClient::InFlight*>(fetch->userData);
  // Aborted by Shutdown, whose close frees the fetch and reports nothing.
  if (inFlight->client == nullptr) return;
  platform::BackendAnswer answer = AnswerOf(fetch);
  emscripten_fetch_close(fetch);
  inFlight->fetch = nullptr;
  inFlight->client->Finish(std::move(answer));
}

}  // namespace

FetchBackendClient::FetchBackendClient(FetchBackendSettings settings, eng::MainThreadQueue& mainThread)
    : settings_(std::move(settings)),
      baseUrl_(platform::WithoutTrailingSlashes(settings_.baseUrl)),
      mainThread_(mainThread),
      alive_(std::make_shared<char>(0)) {}

FetchBackendClient::~FetchBackendClient() { Shutdown(); }

// Can be called repeatedly, as the destructor does after an explicit call: the second time there
// is no job or request left. With alive_ gone, Send and StartNext return at once.
void FetchBackendClient::Shutdown() {
  alive_.reset();
  jobs_.clear();
  if (inFlight_ && inFlight_->fetch != nullptr) {
    // Closing a fetch in flight aborts it and calls its error callback at once: told to ignore it.
    inFlight_->client = nullptr;
    emscripten_fetch_close(inFlight_->fetch);
  }
  inFlight_.reset();
}

void FetchBackendClient::Send(const platform::CallInfo& call, std::any request, platform::AnyResultCallback onSuccess,
                              platform::ErrorCallback onError) {
  if (!alive_) return;
  // Refused without reaching the network, yet still through the queue, so onError never runs
  // inside Send. loggedIn_ turns true only when the login's posted callback runs, so a call made
  // before then is refused even if the ticket has arrived.
  if (call.needsTicket && !loggedIn_) {
    mainThread_.Post(alive_, [onError = std::move(onError),
                              error = platform::NotAuthenticatedError("/Client/" + std::string(call.name))] {
      if (onError) onError(error);
    });
    return;
  }
  jobs_.push_back(Job{call, platform::EncodeBackendRequest(call, std::move(request), settings_.titleId),
                      std::move(onSuccess), std::move(onError)});
  if (!inFlight_) StartNext();
}

void FetchBackendClient::StartNext() {
  if (jobs_.empty() || !alive_) return;
  // Allocated on the heap so its address holds until the report: userData, the header pointers and
  // the body pointer all lead into it.
  inFlight_ = std::make_unique<InFlight>();
  InFlight& f = *inFlight_;
  f.job = std::move(jobs_.front());
  jobs_.pop_front();
  f.client = this;
  f.url = baseUrl_ + "/Client/" + std::string(f.job.call.name);
  f.headers = {"Content-Type", "application/json; charset=utf-8", "X-PlayFabSDK",
               "ExitRow-1.0",  "X-ReportErrorAsSuccess",          "true"};
  if (f.job.call.needsTicket) {
    f.authorization = ticket_;
    f.headers.push_back("X-Authorization");
    f.headers.push_back(f.authorization.c_str());
  }
  // The fetch API takes a flat list of name and value pointers and finds its end by this null.
  f.headers.push_back(nullptr);

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "POST");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.requestHeaders = f.headers.data();
  attr.requestData = f.job.body.data();
  attr.requestDataSize = f.job.body.size();
  attr.timeoutMSecs = settings_.timeoutMs;
  attr.userData = &f;
  attr.onsuccess = Reported;
  attr.onerror = Reported;
  f.fetch = emscripten_fetch(&attr, f.url.c_str());
}

void FetchBackendClient::Finish(platform::BackendAnswer answer) {
  // Taken out of inFlight_ first, so StartNext can put the next request there while this job is
  // still being read.
  std::unique_ptr<InFlight> done = std::move(inFlight_);
  Job& job = done->job;
  std::string newTicket;
  auto read = platform::ReadBackendAnswer(job.call, answer, newTicket);
  if (auto* error = std::get_if<platform::BackendError>(&read)) {
    mainThread_.Post(alive_, [onError = std::move(job.onError), error = std::move(*error)] {
      if (onError) onError(error);
    });
  } else {
    const bool login = job.call.id == platform::Call::LoginWithAndroidDeviceID;
    // Set now, before StartNext, so a queued call behind a repeated login already carries the new
    // ticket.
    if (login) ticket_ = std::move(newTicket);
    mainThread_.Post(alive_,
                     [this, login, onSuccess = std::move(job.onSuccess), result = std::move(std::get<std::any>(read))] {
                       // Set before the callback, so that the callback itself can send calls that
                       // need the ticket.
                       if (login) loggedIn_ = true;
                       onSuccess.run(result);
                     });
  }
  StartNext();
}

}  // namespace exitrow::web
