// The tween layer: moves with completions, looping scale sequences, kills.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "testing/scene_fixture.h"

namespace {

// The base fixture is constructed before these members, so engine is ready when tweens binds to
// its layer. Google Test builds a new fixture for each test, so no tween carries over from one
// test to the next.
class Tweens : public SceneFixture {
 protected:
  eng::TweenLayer& tweens = engine.GetTweens();
  eng::GameObject* block = Create("block");
};

TEST_F(Tweens, MoveReachesItsTargetAtItsDurationThenCompletesOnce) {
  int completions = 0;
  block->SetPosition({1, 3, 0});
  tweens.Move(block, {3, 3, 0}, 0.3f).OnComplete([&] { ++completions; });
  EXPECT_TRUE(tweens.IsTweening(block));
  // Halfway, out-quad gives 1 - 0.5 * 0.5 = 0.75, so x is 1 + 2 * 0.75 = 2.5; a linear move would
  // be at 2.
  StepSeconds(0.15, 0.05);
  // Half the time with the default ease (out-quad) covers three quarters of the way.
  EXPECT_NEAR(block->Position().x, 1 + 2 * 0.75f, 1e-4);
  EXPECT_EQ(completions, 0);
  StepSeconds(0.15, 0.05);
  EXPECT_EQ(block->Position(), (eng::Vec3{3, 3, 0}));
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(tweens.IsTweening(block));
  // Stepping on past the end shows that the completion is not repeated and that the finished tween
  // has left the layer.
  StepSeconds(1);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(Tweens, ALongFrameFinishesAMoveAtOnce) {
  bool done = false;
  tweens.Move(block, {5, 0, 0}, 0.3f).SetEase(eng::Ease::Linear).OnComplete([&] { done = true; });
  // One frame of 2 s overruns the 0.3 s move. The end must be clamped: a linear move carried on
  // would land near x = 33.
  StepFrame(2);
  EXPECT_TRUE(done);
  EXPECT_EQ(block->Position(), (eng::Vec3{5, 0, 0}));
}

TEST_F(Tweens, ALoopingScaleSequencePulsesForEver) {
  // As the free-stars button: 1 to 2 over 1 s and back over 1 s, repeated for ever.
  block->SetLocalScale(eng::Vec3::One(1));
  bool completed = false;
  // Each loop lasts 1 + 1 = 2 s. A loop count of -1 has no last loop, so OnComplete must stay
  // silent however long the test runs.
  eng::Tween pulse = tweens.Sequence(block)
                         .AppendScale(eng::Vec3::One(2), 1)
                         .AppendScale(eng::Vec3::One(1), 1)
                         .SetLoops(-1)
                         .SetAutoKill(false)
                         .OnComplete([&] { completed = true; });
  // Odd seconds end the growing step at scale 2, even ones the shrinking step at 1. Six seconds
  // make the three loops counted below.
  for (int second = 1; second <= 6; ++second) {
    StepSeconds(1, 0.1);
    EXPECT_NEAR(block->LocalScale().x, second % 2 == 1 ? 2 : 1, 1e-5) << "at " << second << " s";
  }
  EXPECT_EQ(pulse.CompletedLoops(), 3u);
  EXPECT_FALSE(completed);
  EXPECT_TRUE(pulse.IsPlaying());
}

TEST_F(Tweens, FiniteLoopsCompleteAndAKeptTweenCanBeRestarted) {
  int completions = 0;
  // A loop is 0.5 s of move and 0.5 s of waiting, so two loops take 2 s and the 2.5 s stepped
  // below pass the end.
  eng::Tween t = tweens.Sequence(block)
                     .AppendMove({1, 0, 0}, 0.5f)
                     .AppendInterval(0.5f)
                     .SetLoops(2)
                     .SetAutoKill(false)
                     .OnComplete([&] { ++completions; });
  block->SetPosition({0, 0, 0});
  StepSeconds(2.5, 0.1);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(t.IsActive()) << "kept after it completes";
  EXPECT_FALSE(t.IsPlaying());
  // The first run left the block at x = 1, which is also the final target. Moving it away makes
  // the last check prove that the restarted run moved it.
  block->SetPosition({-1, 0, 0});
  t.Restart();
  StepSeconds(2, 0.1);
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(block->Position(), (eng::Vec3{1, 0, 0}));
}

TEST_F(Tweens, KillingStopsWithoutCompletionUnlessAsked) {
  int completions = 0;
  tweens.Move(block, {4, 0, 0}, 1).OnComplete([&] { ++completions; });
  StepSeconds(0.5, 0.1);
  EXPECT_EQ(tweens.Kill(block), 1);
  // The halted position is recorded, not computed, so the check holds for any ease. The extra
  // second would have been enough to finish the move.
  const eng::Vec3 stopped = block->Position();
  StepSeconds(1);
  EXPECT_EQ(block->Position(), stopped);
  EXPECT_EQ(completions, 0);

  eng::Tween t = tweens.Move(block, {6, 0, 0}, 1).OnComplete([&] { ++completions; });
  // Kill with true puts the block on its target and runs the completion at once, with no frame
  // stepped in between.
  t.Kill(true);
  EXPECT_EQ(block->Position(), (eng::Vec3{6, 0, 0}));
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(t.IsActive());
  t.Kill(true);  // an inert handle does nothing
  EXPECT_EQ(completions, 1);
}

TEST_F(Tweens, DestroyingTheObjectKillsItsTweens) {
  int completions = 0;
  tweens.Move(block, {4, 0, 0}, 1).OnComplete([&] { ++completions; });
  engine.Destroy(block);
  // Two seconds outlast the 1 s move, so a tween that survived its object would have completed by
  // now.
  StepSeconds(2);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(Tweens, GameTimeDrivesTweensUnlessTheyIgnoreTheTimeScale) {
  eng::GameObject* other = Create("other");
  tweens.Move(block, {1, 0, 0}, 1).SetEase(eng::Ease::Linear);
  tweens.Move(other, {1, 0, 0}, 1).SetEase(eng::Ease::Linear).SetIgnoreTimeScale(true);
  // Scale 0 stops game time for both objects; the one ignoring the scale still covers 0.5 s of its
  // 1 s, linearly to x = 0.5.
  engine.SetTimeScale(0);
  StepSeconds(0.5, 0.1);
  EXPECT_EQ(block->Position().x, 0);
  EXPECT_NEAR(other->Position().x, 0.5f, 1e-5);
}

TEST_F(Tweens, ACompletionMayStartTheNextTween) {
  // The completion adds a tween while the layer is finishing another. The new one must not advance
  // in that same frame, hence x is exactly 1 first and 2 a frame later.
  tweens.Move(block, {1, 0, 0}, 0.1f).OnComplete([&] { tweens.Move(block, {2, 0, 0}, 0.1f); });
  StepSeconds(0.1, 0.1);
  EXPECT_EQ(block->Position().x, 1);
  StepSeconds(0.1, 0.1);
  EXPECT_EQ(block->Position().x, 2);
}

// A finished tween's room is reused: the new tween starts clean (no steps, loops, ease or
// completion of the old), and the old handle stays dead.
TEST_F(Tweens, ATweenMadeAfterOthersFinishedStartsClean) {
  int oldCompletions = 0;
  eng::Tween old = tweens.Sequence(block)
                       .AppendScale({2, 2, 2}, 0.1f)
                       .AppendMove({5, 0, 0}, 0.1f)
                       .SetLoops(2)
                       .SetEase(eng::Ease::Linear)
                       .OnComplete([&] { ++oldCompletions; });
  // Completing by force counts as one completion, although two loops were set.
  old.Kill(true);
  StepFrame(0.1);
  EXPECT_EQ(oldCompletions, 1);
  // The forced end moved and scaled the block, so both are put back to give the new move a known
  // start.
  block->SetPosition({0, 0, 0});
  block->SetLocalScale({1, 1, 1});
  const eng::Tween fresh = tweens.Move(block, {1, 0, 0}, 0.2f);
  EXPECT_FALSE(old.IsActive());
  EXPECT_TRUE(fresh.IsActive());
  StepSeconds(0.1, 0.1);
  EXPECT_NEAR(block->Position().x, 0.75f, 1e-4) << "the default ease, not the old one's";
  // The 0.2 s move is long over by now, so a leftover loop, scale step or completion would show in
  // the checks below.
  StepSeconds(0.4, 0.1);
  EXPECT_EQ(block->Position(), (eng::Vec3{1, 0, 0}));
  EXPECT_EQ(block->LocalScale(), (eng::Vec3{1, 1, 1})) << "no step of the old tween";
  EXPECT_EQ(oldCompletions, 1);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// Only the ends are pinned, since a curve may leave the range between them: OutBack overshoots 1
// before settling.
TEST(EaseCurves, StartAtZeroAndEndAtOne) {
  for (eng::Ease e : {eng::Ease::Linear, eng::Ease::InQuad, eng::Ease::OutQuad, eng::Ease::InOutQuad,
                      eng::Ease::OutCubic, eng::Ease::InOutSine, eng::Ease::OutBack}) {
    EXPECT_NEAR(eng::Evaluate(e, 0), 0, 1e-6);
    EXPECT_NEAR(eng::Evaluate(e, 1), 1, 1e-6);
  }
}

}  // namespace
