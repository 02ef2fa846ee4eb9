// The puzzle core's hot paths on the headless engine: a frame of dragging a block, a drop that
// counts a move, and building a board from a parsed level (reported per level). Each is printed at
// the end as a ratio to an idle frame of the same scene, measured in the same run, with the heap
// allocations per operation counted by a replaced operator new.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "../tests/core/core_scene.h"
#include "backend/playfab_manager.h"
#include "base/log.h"
#include "bench_support.h"
#include "core/rules/board_rules.h"
#include "engine/camera.h"
#include "platform/headless/headless_platform.h"

namespace {

using exitrow::testing::AlongX;
using exitrow::testing::AlongY;
using exitrow::testing::Main;

constexpr double kFrame = 1.0 / 60.0;

// An effects channel that plays into nothing: the headless output's recorder would grow with every
// sound and be counted as the game's.
class QuietChannel : public platform::AudioChannel {
 public:
  void SetVolume(float volume) override { volume_ = volume; }
  float Volume() const override { return volume_; }
  void PlayOneShot(const platform::AudioClip&) override {}
  void PlayLooping(const platform::AudioClip&) override {}
  void Stop() override {}

 private:
  float volume_ = 1;
};

// The game scene's core on the headless platform, with the board framed by the camera.
class World {
 public:
  World() {
    account_.CurrencyData = {{"LV", 1}, {"DM", 0}};
    engine_.CreateScene("Game");
    eng::GameObject* cameraObject = engine_.CreateObject("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->SetPosition({2.5f, 2.5f, -10});
    camera_ = cameraObject->AddComponent<eng::Camera>();
    // Log lines go nowhere: a capture would store them on the heap.
    eng::Log::SetSink([](eng::LogLevel, std::string_view) {});
    scene_ = exitrow::testing::BuildCoreScene(engine_, 1, true);
    scene_.sound->audioSound = &effects_;
  }
  ~World() { eng::Log::SetSink({}); }

  eng::Engine& engine() { return engine_; }
  exitrow::testing::CoreScene& scene() { return scene_; }
  // Lays the level out and steps until the input opens.
  void Play(exitrow::Level& level) {
    scene_.playing->HideAllBlock();
    scene_.game->CurrentLevel = &level;
    scene_.game->PlayGame();
    scene_.playing->PlayGame(0);
    Step(0);
    Seconds(scene_.playing->InputLockSeconds() + 0.05);
  }
  void Step(double dt = kFrame) { engine_.Step(dt); }
  void Seconds(double s) {
    for (double t = 0; t < s; t += kFrame) Step();
  }
  eng::Vec2 Screen(eng::Vec2 world) const {
    const eng::Vec3 p = camera_->WorldToScreenPoint({world.x, world.y, 0});
    return {p.x, p.y};
  }
  void Press(eng::Vec2 world) { engine_.GetInput().HostPointerDown(Screen(world)); }
  void Move(eng::Vec2 world) { engine_.GetInput().HostPointerMove(Screen(world)); }
  void Release(eng::Vec2 world) { engine_.GetInput().HostPointerUp(Screen(world)); }

 private:
  platform::headless::HeadlessPlatform platform_;
  exitrow::PlayFabManager account_;
  exitrow::ScopedAccount accountInstalled_{account_};
  QuietChannel effects_;
  eng::Engine engine_;
  eng::Camera* camera_ = nullptr;
  exitrow::testing::CoreScene scene_;
};

exitrow::Level MakeLevel(std::string blocks) {
  exitrow::Level level;
  level.data = std::move(blocks);
  level.hintData = exitrow::testing::FourStepHints();
  level.Load();
  return level;
}

// Boards of eight to twelve blocks, made at random and kept when the board check accepts them.
std::vector<exitrow::Level> RandomLevels(size_t count) {
  std::mt19937 random(7);
  std::vector<exitrow::Level> levels;
  while (levels.size() < count) {
    std::vector<exitrow::BlockInfor> blocks{Main(static_cast<int>(random() % 3))};
    const size_t wanted = 8 + random() % 5;
    for (int tries = 0; tries < 400 && blocks.size() < wanted; ++tries) {
      const int length = 2 + static_cast<int>(random() % 2);
      const int x = static_cast<int>(random() % 6);
      const int y = static_cast<int>(random() % 6);
      blocks.push_back(random() % 2 ? AlongX(x, y, length) : AlongY(x, y, length));
      exitrow::LevelData check;
      check.blockInfors = blocks;
      check.blockInfors.push_back({});
      if (!exitrow::ReadBoard(check.blockInfors).Ok()) blocks.pop_back();
    }
    if (blocks.size() == wanted) levels.push_back(MakeLevel(exitrow::testing::LevelText(blocks)));
  }
  return levels;
}

void BM_IdleFrame(benchmark::State& state) {
  World world;
  exitrow::Level level = MakeLevel(exitrow::testing::FourStepLevel());
  world.Play(level);
  const AllocationCounter allocations;
  for (auto _ : state) world.Step();
  bench_support::ReportAllocations(state, allocations.Count());
}
BENCHMARK(BM_IdleFrame);

// One frame of a drag in progress: the finger moves, the block follows within its reach.
void BM_DragFrame(benchmark::State& state) {
  World world;
  exitrow::Level level = MakeLevel(exitrow::testing::FourStepLevel());
  world.Play(level);
  world.Press({3, 0});
  world.Step();
  float x = 3;
  const AllocationCounter allocations;
  for (auto _ : state) {
    x = x <= 0.5f ? 3.0f : x - 0.1f;
    world.Move({x, 0});
    world.Step();
  }
  bench_support::ReportAllocations(state, allocations.Count());
  benchmark::DoNotOptimize(world.scene().playing->Drag().selectedPositionBlock);
}
BENCHMARK(BM_DragFrame);

// A press and, in the next frame, a slow release one cell away: a drop that counts a move. Two
// frames per iteration; the undo stack is emptied outside the timing now and then, as a replay does.
void BM_DropMove(benchmark::State& state) {
  World world;
  exitrow::Level level = MakeLevel(exitrow::testing::FourStepLevel());
  world.Play(level);
  bool left = true;
  long allocated = 0;
  for (auto _ : state) {
    const AllocationCounter allocations;
    world.Press(left ? eng::Vec2{3, 0} : eng::Vec2{2, 0});
    world.Step(0.5);
    world.Release(left ? eng::Vec2{2, 0} : eng::Vec2{3, 0});
    world.Step(0.5);
    allocated += allocations.Count();
    left = !left;
    if (world.scene().playing->Session().History().size() >= 60) {
      state.PauseTiming();
      world.scene().playing->Reset(true);
      state.ResumeTiming();
    }
  }
  bench_support::ReportAllocations(state, allocated);
  if (world.scene().game->move < state.iterations()) state.SkipWithError("the drops counted no moves");
}
BENCHMARK(BM_DropMove);

// Building a board from a parsed level, after the previous board was hidden: pooled blocks taken,
// placed and written into the grid. One engine frame per build runs the delayed build.
void BM_BuildBoard(benchmark::State& state) {
  World world;
  std::vector<exitrow::Level> levels = RandomLevels(64);
  size_t next = 0;
  const auto build = [&] {
    exitrow::Level& level = levels[next];
    next = (next + 1) % levels.size();
    world.scene().playing->HideAllBlock();
    world.scene().game->CurrentLevel = &level;
    world.scene().playing->PlayGame(0);
    // A frame of game time, so the input-lock timers of earlier builds fall due as they would.
    world.Step();
  };
  // Warm up: the pools reach the largest board, the timer lists the number of pending locks.
  for (int i = 0; i < 1000; ++i) build();
  const AllocationCounter allocations;
  for (auto _ : state) build();
  bench_support::ReportAllocations(state, allocations.Count());
  state.counters["per_level"] =
      benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  benchmark::DoNotOptimize(world.scene().playing->blockObjsInGame.size());
}
BENCHMARK(BM_BuildBoard);

void PrintRatios(const bench_support::RatioReporter& reporter) {
  const double idle = reporter.Nanoseconds("BM_IdleFrame");
  if (idle <= 0) return;
  std::printf("\nAs a ratio to an idle frame of the same scene (%.0f ns):\n", idle);
  const std::pair<const char*, const char*> rows[] = {{"BM_DragFrame", "a frame of dragging"},
                                                      {"BM_DropMove", "press + drop (2 frames)"},
                                                      {"BM_BuildBoard", "building one board (1 frame)"}};
  for (const auto& [name, what] : rows) {
    const double time = reporter.Nanoseconds(name);
    if (time > 0) std::printf("  %-30s %8.0f ns  %6.2f x\n", what, time, time / idle);
  }
}

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarks(argc, argv, PrintRatios); }
