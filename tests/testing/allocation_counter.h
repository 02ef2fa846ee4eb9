#pragma once

// Counts heap allocations: every call of the replaceable operator new (single and array forms) on
// any thread. The replacement lives in allocation_counter.cpp, which the build links only into the
// binaries that link exitrow_allocation_counter (a replaced operator new must be defined exactly
// once per program); in any other binary this header's Total() does not link.
class AllocationCounter {
 public:
  AllocationCounter() : start_(Total()) {}

  // Allocations since this counter was made.
  long Count() const { return Total() - start_; }
  // Allocations since the program started.
  static long Total();

 private:
  long start_;
};
