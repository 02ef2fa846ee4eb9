// Work spread over threads: each index once, taken in order from a shared counter, each thread with
// its own worker state (a solver, typically). The first exception a task throws is rethrown once
// every thread has stopped.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace exitrow::levels {

// Calls task(index, state) for every index below count on `jobs` threads (the caller's among them);
// State is default-constructed once per thread.
template <typename State, typename Task>
void ParallelFor(std::size_t count, int jobs, Task&& task) {
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  std::exception_ptr failure;
  std::mutex mutex;
  auto run = [&] {
    State state;
    for (std::size_t index = next++; index < count && !failed; index = next++) {
      try {
        task(index, state);
      } catch (...) {
        std::lock_guard lock(mutex);
        if (!failure) failure = std::current_exception();
        failed = true;
      }
    }
  };
  const auto threads = static_cast<std::size_t>(std::max(1, jobs)) - 1;
  std::vector<std::thread> workers;
  for (std::size_t t = 0; t < std::min(threads, count); ++t) workers.emplace_back(run);
  run();
  for (std::thread& worker : workers) worker.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace exitrow::levels
