#pragma once

#include <chrono>
#include <ctime>

#include "platform/wall_clock.h"

namespace exitrow::desktop {

// The computer's local date and time.
class SystemWallClock : public platform::WallClock {
 public:
  std::chrono::local_seconds LocalNow() const override {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // timegm reads the broken-down local time as if it were UTC: the local civil time as a count.
    return std::chrono::local_seconds(std::chrono::seconds(timegm(&local)));
  }
};

}  // namespace exitrow::desktop
