/*
 * Queues backend calls and answers them when the test says so. Send puts a call in the history and
 * the queue; a release or failure finds it by position or name, removes it with Take and passes
 * its callback to Deliver. The history keeps its entry, so CallCount still includes answered
 * calls.
 */
#include "platform/headless/headless_backend_client.h"

#include <algorithm>

namespace platform::headless {

std::vector<std::string> HeadlessBackendClient::PendingNames() const {
  std::vector<std::string> names;
  names.reserve(pending_.size());
  for (const PendingCall& call : pending_) names.push_back(call.name);
  return names;
}

size_t HeadlessBackendClient::CallCount(std::string_view name) const {
  return static_cast<size_t>(std::count(history_.begin(), history_.end(), name));
}

BackendError HeadlessBackendClient::Error(std::string errorName, int errorCode, int httpCode, std::string message) {
  BackendError error;
  error.errorName = std::move(errorName);
  error.errorCode = errorCode;
  error.httpCode = httpCode;
  error.errorMessage = std::move(message);
  return error;
}

// Several pending calls may share a name; the scan starts at the front, so the oldest one wins.
size_t HeadlessBackendClient::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < pending_.size(); ++i) {
    if (pending_[i].name == name) return i;
  }
  throw std::logic_error("HeadlessBackendClient: no pending " + std::string(name) + " call");
}

HeadlessBackendClient::PendingCall HeadlessBackendClient::Take(size_t index, const std::type_info* resultType) {
  if (index >= pending_.size()) {
    throw std::logic_error(std::string("HeadlessBackendClient: no pending call to ") +
                           (resultType != nullptr ? "answer" : "fail"));
  }
  // Both checks come before the removal, so a mismatched answer throws and leaves the call queued.
  if (resultType != nullptr && *pending_[index].succeed.resultType != *resultType) {
    throw std::logic_error("HeadlessBackendClient: " + pending_[index].name + " is answered with another result type");
  }
  PendingCall call = std::move(pending_[index]);
  pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(index));
  return call;
}

void HeadlessBackendClient::Fail(size_t index, const BackendError& error) {
  PendingCall call = Take(index, nullptr);
  BackendError sent = error;
  // A failed GetTitleData call without an endpoint reports "/Client/GetTitleData"; an endpoint
  // given by the test is kept.
  if (sent.apiEndpoint.empty()) sent.apiEndpoint = "/Client/" + call.name;
  Deliver([fail = std::move(call.fail), sent = std::move(sent)] {
    if (fail) fail(sent);
  });
}

void HeadlessBackendClient::Send(const CallInfo& call, std::any request, AnyResultCallback onSuccess,
                                 ErrorCallback onError) {
  history_.emplace_back(call.name);
  pending_.push_back(PendingCall{std::string(call.name), std::move(request), std::move(onSuccess), std::move(onError)});
}

}  // namespace platform::headless
