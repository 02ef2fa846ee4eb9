#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/object.h"

namespace eng {

// Completions from worker threads to the main thread. Post is safe from any thread; the frame loop
// drains the queue at the start of each frame, right after input. A completion posted with an owner
// is dropped, not run, when the owner has been destroyed by then. Completions posted while the queue
// is being drained wait for the next frame.
//
// Take the owner's Lifetime() on the main thread, when the work starts, and give it to the worker.
class MainThreadQueue {
 public:
  void Post(std::function<void()> completion);
  void Post(WeakLifetime owner, std::function<void()> completion);
  // Main thread only. Returns how many completions ran.
  size_t Drain();
  size_t PendingCount() const;
  // Blocks until a completion is waiting or `timeout` has passed; returns whether one is waiting.
  // For a thread with nothing to do until then (a test waiting for a worker), not for a frame.
  bool WaitForPending(std::chrono::milliseconds timeout) const;

 private:
  struct Entry {
    std::function<void()> completion;
    WeakLifetime owner;
    bool owned = false;
  };
  mutable std::mutex mutex_;
  mutable std::condition_variable posted_;
  std::vector<Entry> pending_;
  std::vector<Entry> draining_;
};

}  // namespace eng
