#include "engine/coroutine.h"

#include <exception>

#include "base/log.h"

namespace eng {

void Coroutine::promise_type::unhandled_exception() {
  // The sequence ends; the game goes on.
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error("A stepwise sequence stopped on an exception: {0}", e.what());
  } catch (...) {
    Log::Error("A stepwise sequence stopped on an exception.");
  }
}

}  // namespace eng
