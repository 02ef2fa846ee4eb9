// The cost of one engine frame with 1,000 idle components (with an empty per-frame step, and with no
// per-frame hooks at all) and with 1,000 pending delayed calls, each printed at the end as a ratio to
// an empty frame measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench_support.h"
#include "engine/engine.h"

namespace {

constexpr int kCount = 1000;
constexpr double kFrame = 1.0 / 60.0;

class Idle : public eng::Component {
 public:
  void Update() override {}
};

class Hookless : public eng::Component {};

class Waiting : public eng::Component {
 public:
  Waiting() {
    RegisterOperation("Later", [] {});
  }
};

void RunFrames(benchmark::State& state, eng::Engine& engine) {
  for (int i = 0; i < 10; ++i) engine.Step(kFrame);  // past the first-run step
  for (auto _ : state) engine.Step(kFrame);
}

void BM_EmptyFrame(benchmark::State& state) {
  eng::Engine engine;
  RunFrames(state, engine);
}
BENCHMARK(BM_EmptyFrame);

void BM_IdleComponents(benchmark::State& state) {
  eng::Engine engine;
  for (int i = 0; i < kCount; ++i) engine.CreateObject("idle")->AddComponent<Idle>();
  RunFrames(state, engine);
}
BENCHMARK(BM_IdleComponents);

void BM_HooklessComponents(benchmark::State& state) {
  eng::Engine engine;
  for (int i = 0; i < kCount; ++i) engine.CreateObject("plain")->AddComponent<Hookless>();
  RunFrames(state, engine);
}
BENCHMARK(BM_HooklessComponents);

void BM_PendingDelayedCalls(benchmark::State& state) {
  eng::Engine engine;
  Waiting* owner = engine.CreateObject("owner")->AddComponent<Waiting>();
  // Due long after the run ends: every frame looks at them and fires none.
  for (int i = 0; i < kCount; ++i) owner->Invoke("Later", 1e6f + static_cast<float>(i));
  RunFrames(state, engine);
}
BENCHMARK(BM_PendingDelayedCalls);

void PrintRatios(const bench_support::RatioReporter& reporter) {
  const double empty = reporter.Nanoseconds("BM_EmptyFrame");
  if (empty <= 0) return;
  std::printf("\nFrame cost as a ratio to an empty frame (%.1f ns):\n", empty);
  for (const auto& [name, measured] : reporter.Runs()) {
    if (name != "BM_EmptyFrame") std::printf("  %-28s %8.2f x\n", name.c_str(), measured.nanoseconds / empty);
  }
}

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarks(argc, argv, PrintRatios); }
