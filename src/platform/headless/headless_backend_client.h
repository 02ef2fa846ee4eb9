#pragma once

#include <any>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/backend_client.h"
#include "platform/headless/deliverer.h"

namespace platform::headless {

// A backend client whose calls wait until the test answers them. Each call is queued with its
// request; the test releases it with a result or fails it with an error, on whatever frame it likes.
// A callback may make new calls; they join the back of the queue.
class HeadlessBackendClient : public BackendClient, public Deliverer {
 public:
  // Names are the call names: "GetTitleData", "AddUserVirtualCurrency", ...
  size_t Pending() const { return pending_.size(); }
  std::vector<std::string> PendingNames() const;
  // Every call ever made, in order, answered or not.
  const std::vector<std::string>& History() const { return history_; }
  size_t CallCount(std::string_view name) const;

  // The request of the index-th pending call (0: the oldest). Throws std::logic_error when there is
  // no such call or it carries another request type.
  template <typename Request>
  const Request& PendingRequest(size_t index = 0) const {
    if (index >= pending_.size()) throw std::logic_error("HeadlessBackendClient: no such pending call");
    const Request* request = std::any_cast<Request>(&pending_[index].request);
    if (request == nullptr)
      throw std::logic_error("HeadlessBackendClient: " + pending_[index].name + " has another request type");
    return *request;
  }
  // The request of the oldest pending call named `name`.
  template <typename Request>
  const Request& PendingRequest(std::string_view name) const {
    return PendingRequest<Request>(IndexOf(name));
  }

  // Answers the oldest pending call (or the oldest named `name`) with success. Throws
  // std::logic_error when there is none or when it expects another result type.
  template <typename Result>
  void ReleaseNext(const Result& result) {
    Release(0, result);
  }
  template <typename Result>
  void Release(std::string_view name, const Result& result) {
    Release(IndexOf(name), result);
  }

  // Answers the oldest pending call (or the oldest named `name`) with failure. An error without an
  // endpoint gets "/Client/<name>".
  void Fail(const BackendError& error) { Fail(size_t{0}, error); }
  void Fail(std::string_view name, const BackendError& error) { Fail(IndexOf(name), error); }

  // A plain error value for Fail.
  static BackendError Error(std::string errorName, int errorCode, int httpCode, std::string message = {});

  bool IsClientLoggedIn() const override { return loggedIn_; }

 private:
  struct PendingCall {
    std::string name;
    std::any request;
    AnyResultCallback succeed;
    ErrorCallback fail;
  };

  void Send(const CallInfo& call, std::any request, AnyResultCallback onSuccess, ErrorCallback onError) override;

  template <typename Result>
  void Release(size_t index, const Result& result) {
    PendingCall call = Take(index, &typeid(Result));
    if (call.name == "LoginWithAndroidDeviceID") loggedIn_ = true;
    Deliver([succeed = std::move(call.succeed.run), answer = std::any(result)] { succeed(answer); });
  }

  void Fail(size_t index, const BackendError& error);
  size_t IndexOf(std::string_view name) const;
  // Removes the call before its callback runs, so the callback sees the queue without it. A release
  // names the result type it answers with, which must be the call's; a failure passes null.
  PendingCall Take(size_t index, const std::type_info* resultType);

  std::deque<PendingCall> pending_;
  std::vector<std::string> history_;
  bool loggedIn_ = false;
};

}  // namespace platform::headless
