#pragma once

#include <deque>
#include <functional>

#include "platform/headless/deliverer.h"
#include "platform/internet_checker.h"

namespace platform::headless {

// Checks wait until the test answers them, oldest first.
class HeadlessInternetChecker : public InternetChecker, public Deliverer {
 public:
  void CheckConnection(std::function<void(ConnectionResult)> completion) override;

  size_t Pending() const { return pending_.size(); }
  // Every check ever started.
  int Checks() const { return checks_; }
  // Answers the oldest pending check; false when none was pending.
  bool AnswerNext(ConnectionResult result);
  // Answers every check pending now (not those started by the answers); returns how many.
  int AnswerAll(ConnectionResult result);

 private:
  std::deque<std::function<void(ConnectionResult)>> pending_;
  int checks_ = 0;
};

}  // namespace platform::headless
