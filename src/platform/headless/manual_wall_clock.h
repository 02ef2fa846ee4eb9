#pragma once

#include <chrono>

#include "platform/wall_clock.h"

namespace platform::headless {

// A local clock that moves only when the test moves it. It starts at 2026-01-05 12:00:00.
class ManualWallClock : public WallClock {
 public:
  std::chrono::local_seconds LocalNow() const override { return now_; }

  void Set(std::chrono::local_seconds now) { now_ = now; }
  void Advance(std::chrono::seconds by) { now_ += by; }

 private:
  std::chrono::local_seconds now_ =
      std::chrono::local_days{std::chrono::year{2026} / std::chrono::January / 5} + std::chrono::hours{12};
};

}  // namespace platform::headless
