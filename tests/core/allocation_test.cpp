// Once the pools are warm, the drag step and the drop allocate nothing on the heap. This binary
// counts every operator new (support/allocation_counter.h).
#include <gtest/gtest.h>

#include "board_fixture.h"
#include "testing/allocation_counter.h"

namespace exitrow::testing {
namespace {

// An effects channel that only counts, so the count measures the game and not a recorder.
class CountingChannel : public platform::AudioChannel {
 public:
  int plays = 0;
  void SetVolume(float volume) override { volume_ = volume; }
  float Volume() const override { return volume_; }
  void PlayOneShot(const platform::AudioClip&) override { ++plays; }
  void PlayLooping(const platform::AudioClip&) override {}
  void Stop() override {}

 private:
  float volume_ = 1;
};

class CoreAllocations : public BoardTest {};

TEST_F(CoreAllocations, DragStepAndDropAllocateNothingOnceWarm) {
  CountingChannel effects;
  sound->audioSound = &effects;
  Play(FourStepLevel());
  // Warm up: a few moves of every kind of block, so every list has reached its working size.
  Drag({3, 0}, {1, 0});
  Drag({1, 0}, {3, 0});
  Drag({2, 3}, {2, 4});
  Drag({2, 4}, {2, 3});
  const int movesBefore = Moves();
  effects.plays = 0;

  const AllocationCounter allocations;
  for (int i = 0; i < 10; ++i) {
    // Block 3 two cells left and back, and block 1 up and down: press, drag frames, slow release.
    const bool there = i % 2 == 0;
    Drag(there ? eng::Vec2{3, 0} : eng::Vec2{1, 0}, there ? eng::Vec2{1, 0} : eng::Vec2{3, 0});
    Drag(there ? eng::Vec2{2, 3} : eng::Vec2{2, 4}, there ? eng::Vec2{2, 4} : eng::Vec2{2, 3});
  }
  EXPECT_EQ(allocations.Count(), 0);
  EXPECT_EQ(Moves(), movesBefore + 20);  // the loop really dragged and dropped
  EXPECT_EQ(effects.plays, 40);          // a touch and a place per move
}

}  // namespace
}  // namespace exitrow::testing
