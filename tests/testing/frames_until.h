#pragma once

#include <chrono>
#include <functional>

namespace exitrow::testing {

// Steps frames until `done` holds, checking before each; `step` runs one frame and says whether the
// run goes on (a window's host stops when the game ends). With a frame limit: false when it still
// does not hold after that many frames (for what the virtual clock decides). Without one: false
// after a minute of wall time, for what waits on a worker such as the embedded server's threads: how
// many frames that takes varies with the machine's load, what the frames show once it holds does not.
inline bool FramesUntil(const std::function<bool()>& done, const std::function<bool()>& step, int limit = 0) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  for (int i = 0; limit == 0 || i < limit; ++i) {
    if (done()) return true;
    if (!step()) return false;
    if (limit == 0 && std::chrono::steady_clock::now() > deadline) break;
  }
  return done();
}

}  // namespace exitrow::testing
