// Work spread over threads: each index once, taken in order from a shared counter, each thread with
// its own worker state (a solver, typically). The first exception a task throws is rethrown once
// every thread has stopped.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <optional>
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

// ParallelFor whose results are taken in index order: result = task(index, state) on `jobs` worker
// threads, consume(index, std::move(result)) on the calling thread as soon as that result and every
// one before it are done, so what the caller builds from them does not depend on the threads.
// `tick` is called on the calling thread after each batch of consumed results and about once a
// second while it waits (a progress bar). A task that throws stops the rest; nothing after it is consumed.
template <typename State, typename Result, typename Task, typename Consume, typename Tick>
void OrderedParallelFor(std::size_t count, int jobs, Task&& task, Consume&& consume, Tick&& tick) {
  std::vector<std::optional<Result>> done(count);
  std::mutex mutex;
  std::condition_variable ready;
  std::atomic<std::size_t> next{0};
  bool failed = false;
  std::exception_ptr failure;
  auto run = [&] {
    State state;
    for (std::size_t index = next++; index < count; index = next++) {
      std::optional<Result> result;
      try {
        result.emplace(task(index, state));
      } catch (...) {
        std::lock_guard lock(mutex);
        if (!failure) failure = std::current_exception();
        failed = true;
        next = count;
      }
      {
        std::lock_guard lock(mutex);
        if (result) done[index] = std::move(result);
      }
      ready.notify_one();
    }
  };
  std::vector<std::thread> workers;
  const auto threads = std::min(static_cast<std::size_t>(std::max(1, jobs)), std::max<std::size_t>(count, 1));
  for (std::size_t t = 0; t < threads; ++t) workers.emplace_back(run);
  std::exception_ptr drainFailure;
  try {
    std::unique_lock lock(mutex);
    for (std::size_t taken = 0; taken < count && !failed;) {
      ready.wait_for(lock, std::chrono::seconds(1), [&] { return failed || done[taken].has_value(); });
      while (taken < count && !failed && done[taken].has_value()) {
        Result result = std::move(*done[taken]);
        done[taken].reset();
        lock.unlock();
        consume(taken, std::move(result));
        ++taken;
        lock.lock();
      }
      lock.unlock();
      tick();
      lock.lock();
    }
  } catch (...) {
    // The workers stop at their next task and are joined before the caller sees it.
    drainFailure = std::current_exception();
    next = count;
  }
  for (std::thread& worker : workers) worker.join();
  if (drainFailure) std::rethrow_exception(drainFailure);
  if (failure) std::rethrow_exception(failure);
}

}  // namespace exitrow::levels
