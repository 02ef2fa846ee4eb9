/*
 * Stores connection checks and hands each its result in arrival order.
 */
#include "platform/headless/headless_internet_checker.h"

namespace platform::headless {

void HeadlessInternetChecker::CheckConnection(std::function<void(ConnectionResult)> completion) {
  ++checks_;
  pending_.push_back(std::move(completion));
}

bool HeadlessInternetChecker::AnswerNext(ConnectionResult result) {
  if (pending_.empty()) return false;
  auto completion = std::move(pending_.front());
  pending_.pop_front();
  Deliver([completion = std::move(completion), result] {
    if (completion) completion(result);
  });
  return true;
}

int HeadlessInternetChecker::AnswerAll(ConnectionResult result) {
  // The count is fixed up front: with two checks pending and a callback that starts a third, this
  // returns 2 and the third stays queued.
  const size_t count = pending_.size();
  for (size_t i = 0; i < count; ++i) AnswerNext(result);
  return static_cast<int>(count);
}

}  // namespace platform::headless
