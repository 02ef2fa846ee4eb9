/*
 * Hands callbacks from any thread to the one that calls Drain. Posting appends under the mutex and
 * wakes waiters; Drain swaps the batch out under the same mutex and runs it unlocked in posting
 * order, so a callback may post again without deadlock.
 */
#include "engine/main_thread_queue.h"

namespace eng {

void MainThreadQueue::Post(std::function<void()> completion) {
  if (!completion) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The false flag makes Drain skip the owner check.
    pending_.push_back(Entry{std::move(completion), WeakLifetime{}, false});
  }
  posted_.notify_all();
}

void MainThreadQueue::Post(WeakLifetime owner, std::function<void()> completion) {
  if (!completion) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.push_back(Entry{std::move(completion), std::move(owner), true});
  }
  posted_.notify_all();
}

size_t MainThreadQueue::Drain() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Swapping keeps both buffers' capacity, so a steady stream allocates nothing here.
    draining_.swap(pending_);
  }
  size_t ran = 0;
  for (auto& entry : draining_) {
    // Checked just before each run, so an owner destroyed by an earlier completion in this batch
    // also counts.
    if (entry.owned && entry.owner.expired()) continue;
    entry.completion();
    ++ran;
  }
  draining_.clear();
  return ran;
}

size_t MainThreadQueue::PendingCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return pending_.size();
}

bool MainThreadQueue::WaitForPending(std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return posted_.wait_for(lock, timeout, [this] { return !pending_.empty(); });
}

}  // namespace eng
