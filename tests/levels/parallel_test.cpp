/*
 * Checks that OrderedParallelFor hands results to its consumer in index order whatever the number
 * of jobs, and that an exception from a task or the consumer reaches the caller. Tasks of very
 * uneven length make an order that merely follows completion show up as a failure.
 */
#include "parallel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace exitrow::levels {
namespace {

// Early tasks do the most work, so later ones tend to finish first; results still arrive in order.
std::uint64_t Work(std::size_t index, std::size_t count) {
  std::uint64_t sum = index;
  // Of 300 tasks, index 0 takes 150,000 rounds and index 299 takes 500. Unsigned overflow wraps,
  // so the result is the same on any thread.
  for (std::size_t i = 0; i < (count - index) * 500; ++i) sum = sum * 6364136223846793005ull + 1;
  return sum;
}

// State handed to tasks by reference. The tests never read the count.
struct Counter {
  int tasks = 0;
};

TEST(OrderedParallelForTest, ConsumesEveryResultInIndexOrderOnAnyThreads) {
  constexpr std::size_t kCount = 300;
  std::vector<std::uint64_t> expected;
  // The reference is computed in a plain loop, without the function under test.
  for (std::size_t i = 0; i < kCount; ++i) expected.push_back(Work(i, kCount));
  for (const int jobs : {1, 4, 16}) {
    std::vector<std::uint64_t> results;
    int ticks = 0;
    OrderedParallelFor<Counter, std::uint64_t>(
        kCount, jobs,
        [&](std::size_t index, Counter& counter) {
          ++counter.tasks;
          return Work(index, kCount);
        },
        [&](std::size_t index, std::uint64_t&& result) {
          // One result is stored per call, so the size of the list is the index due next.
          EXPECT_EQ(index, results.size());
          results.push_back(result);
        },
        [&] { ++ticks; });
    EXPECT_EQ(results, expected) << jobs << " jobs";
    EXPECT_GT(ticks, 0);
  }
  // With no tasks the call must return and the consumer must not run.
  int consumed = 0;
  OrderedParallelFor<Counter, int>(
      0, 4, [](std::size_t, Counter&) { return 0; }, [&](std::size_t, int&&) { ++consumed; }, [] {});
  EXPECT_EQ(consumed, 0);
}

TEST(OrderedParallelForTest, AFailingTaskOrConsumerStopsTheRestAndIsRethrown) {
  for (const bool inConsumer : {false, true}) {
    std::size_t consumed = 0;
    auto run = [&] {
      OrderedParallelFor<Counter, std::size_t>(
          1000, 4,
          [&](std::size_t index, Counter&) {
            if (!inConsumer && index == 40) throw std::runtime_error("task 40");
            return index;
          },
          [&](std::size_t index, std::size_t&& result) {
            EXPECT_EQ(index, result);
            if (inConsumer && index == 40) throw std::runtime_error("consumer 40");
            // Counted after the throw, so index 40 is left out and at most indices 0 to 39 count.
            // Fewer is allowed, as a failure may stop the run before all earlier results are
            // consumed.
            ++consumed;
          },
          [] {});
    };
    EXPECT_THROW(run(), std::runtime_error);
    EXPECT_LE(consumed, 40u) << "nothing after the failure is consumed";
  }
}

}  // namespace
}  // namespace exitrow::levels
