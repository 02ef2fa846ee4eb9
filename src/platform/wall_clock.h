#pragma once

#include <chrono>

namespace platform {

// The device's local date and time, for rewards that come a day later. Game timing never uses it:
// that is the engine's virtual clock.
class WallClock {
 public:
  virtual ~WallClock() = default;
  // The local civil time now (the time zone already applied), to the second.
  virtual std::chrono::local_seconds LocalNow() const = 0;
};

}  // namespace platform
