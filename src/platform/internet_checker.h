#pragma once

#include <functional>
#include <string_view>

namespace platform {

enum class ConnectionResult { Working, NetworkCardDisabled, WebsiteUnreachable };

// The result's name as the checker spells it in log lines: "Working", "NetworkCardDisabled",
// "WebsiteUnreachable".
std::string_view ToString(ConnectionResult result);

// Checks whether the internet can be reached. The completion runs once per check, on the main
// thread in a later frame, never inside the call; checks may overlap and each gets its own answer.
class InternetChecker {
 public:
  virtual ~InternetChecker() = default;
  virtual void CheckConnection(std::function<void(ConnectionResult)> completion) = 0;
};

}  // namespace platform
