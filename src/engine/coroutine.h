#pragma once

#include <coroutine>
#include <cstdint>
#include <utility>

namespace eng {

// A stepwise sequence owned by a component: a C++ coroutine that returns Coroutine and waits with
//   co_await WaitForSeconds{0.35f};          // game-clock seconds (time scale applies)
//   co_await WaitForSecondsRealtime{1.0f};   // unscaled seconds
//   co_await NextFrame{};                    // resumes in the next frame
//   co_await EndOfFrame{};                   // resumes at the end of this frame, after the tweens
// Start it with Component::StartCoroutine(Member()). The first segment runs at once, inside
// StartCoroutine; later segments run in the timer step of a frame (end-of-frame waits at its end).
// A sequence stops (its frame and locals are destroyed, nothing more runs) when its object is
// deactivated or destroyed, or on StopCoroutine / StopAllCoroutines.
//
// Write sequences as member functions or free functions that take their arguments by value: a lambda
// coroutine's captures die with the lambda object, long before the sequence ends.
class Coroutine {
 public:
  enum class Wait : uint8_t { None, Seconds, SecondsRealtime, NextFrame, EndOfFrame };

  // The names below are the language's coroutine protocol.
  // NOLINTBEGIN(readability-identifier-naming)
  struct promise_type {
    Wait wait = Wait::None;
    float seconds = 0;

    Coroutine get_return_object() { return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  // NOLINTEND(readability-identifier-naming)

  Coroutine() = default;
  Coroutine(Coroutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Coroutine& operator=(Coroutine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Coroutine() { Reset(); }

  // Hands the coroutine over to the scheduler.
  std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }

 private:
  explicit Coroutine(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  std::coroutine_handle<promise_type> handle_;
};

namespace detail {
template <Coroutine::Wait kind>
struct WaitAwaiter {
  float seconds = 0;
  // The language's awaiter protocol.
  // NOLINTBEGIN(readability-identifier-naming)
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Coroutine::promise_type> h) const noexcept {
    h.promise().wait = kind;
    h.promise().seconds = seconds;
  }
  void await_resume() const noexcept {}
  // NOLINTEND(readability-identifier-naming)
};
}  // namespace detail

struct WaitForSeconds : detail::WaitAwaiter<Coroutine::Wait::Seconds> {
  explicit WaitForSeconds(float s) { seconds = s; }
};
struct WaitForSecondsRealtime : detail::WaitAwaiter<Coroutine::Wait::SecondsRealtime> {
  explicit WaitForSecondsRealtime(float s) { seconds = s; }
};
struct NextFrame : detail::WaitAwaiter<Coroutine::Wait::NextFrame> {};
struct EndOfFrame : detail::WaitAwaiter<Coroutine::Wait::EndOfFrame> {};

// Identifies a started sequence or a delay timer for stopping it; 0 means "not started".
using CoroutineId = uint64_t;
using TimerId = uint64_t;

}  // namespace eng
