#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/headless/deliverer.h"
#include "platform/http_client.h"

namespace platform::headless {

// GETs wait until the test answers them, oldest first.
class HeadlessHttpClient : public HttpClient, public Deliverer {
 public:
  void Get(std::string_view url, std::function<void(const HttpResponse&)> completion) override;

  size_t Pending() const { return pending_.size(); }
  // The address of the index-th pending request (0: the oldest).
  const std::string& PendingUrl(size_t index = 0) const { return pending_.at(index).url; }
  // Every address requested, in order.
  const std::vector<std::string>& Requested() const { return requested_; }
  // Answers the oldest pending request; false when none is pending.
  bool RespondNext(const HttpResponse& response);

  static HttpResponse Ok(std::string body) { return {200, {}, std::move(body)}; }
  static HttpResponse Failure(int status, std::string error) { return {status, std::move(error), {}}; }

 private:
  struct Request {
    std::string url;
    std::function<void(const HttpResponse&)> completion;
  };
  std::deque<Request> pending_;
  std::vector<std::string> requested_;
};

}  // namespace platform::headless
