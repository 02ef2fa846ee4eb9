/*
 * Queues GET requests and answers them in the order they came. A request leaves the queue before
 * its completion is delivered, so a completion may call Get again and the new request simply waits
 * its turn.
 */
#include "platform/headless/headless_http_client.h"

namespace platform::headless {

void HeadlessHttpClient::Get(std::string_view url, std::function<void(const HttpResponse&)> completion) {
  requested_.emplace_back(url);
  pending_.push_back({std::string(url), std::move(completion)});
}

bool HeadlessHttpClient::RespondNext(const HttpResponse& response) {
  if (pending_.empty()) return false;
  auto completion = std::move(pending_.front().completion);
  pending_.pop_front();
  Deliver([completion = std::move(completion), response] {
    if (completion) completion(response);
  });
  return true;
}

}  // namespace platform::headless
