// Building the catalogue of 10,000 levels: reading the shipped content (modes.json and the levels
// files, split into level and hint texts) and the GameManager's build of the numbered Level records,
// each reported per level. Parsing stays lazy, so the build must cost a small fraction of parsing
// and checking one level; that ratio, measured in the same run, is printed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "backend/playfab_manager.h"
#include "base/log.h"
#include "bench_support.h"
#include "core/level.h"
#include "core/rules/board_rules.h"
#include "engine/engine.h"
#include "platform/headless/headless_platform.h"
#include "progression/game_manager.h"
#include "progression/game_mode_content.h"

namespace {

constexpr int kModes = 4;
constexpr int kLevelsPerMode = 2500;
constexpr int kLevels = kModes * kLevelsPerMode;

// A typical board: eight blocks and the closing entry, with a ten-step solution.
const std::string kLevel =
    R"({"private_ad":[{"blockMain":true,"x":1,"y":3,"width":2,"height":1},)"
    R"({"blockMain":false,"x":0,"y":0,"width":1,"height":3},{"blockMain":false,"x":1,"y":0,"width":3,"height":1},)"
    R"({"blockMain":false,"x":3,"y":1,"width":1,"height":2},{"blockMain":false,"x":4,"y":2,"width":1,"height":3},)"
    R"({"blockMain":false,"x":0,"y":5,"width":3,"height":1},{"blockMain":false,"x":5,"y":0,"width":1,"height":2},)"
    R"({"blockMain":false,"x":3,"y":4,"width":1,"height":2},{"blockMain":false,"x":0,"y":0,"width":0,"height":0}]})";
const std::string kHint =
    R"({"private_ad":[{"blockIndex":3,"numberMove":-1},{"blockIndex":4,"numberMove":-2},)"
    R"({"blockIndex":6,"numberMove":2},{"blockIndex":2,"numberMove":1},{"blockIndex":1,"numberMove":2},)"
    R"({"blockIndex":5,"numberMove":2},{"blockIndex":7,"numberMove":-3},{"blockIndex":3,"numberMove":2},)"
    R"({"blockIndex":4,"numberMove":1},{"blockIndex":0,"numberMove":5}]})";

void AddContent(platform::headless::MemoryTextResources& texts) {
  std::string modes = R"({"modes":[)";
  for (int k = 0; k < kModes; ++k) {
    const std::string file = "levels/mode" + std::to_string(k) + ".tsv";
    modes += (k ? "," : "") + std::string(R"({"idGameMode":)") + std::to_string(k) + R"(,"nameGameMode":"Mode )" +
             std::to_string(k) + R"(","starRequest":0,"levels":")" + file + "\"}";
    std::string lines;
    lines.reserve(kLevelsPerMode * (kLevel.size() + kHint.size() + 2));
    for (int i = 0; i < kLevelsPerMode; ++i) lines += kLevel + "\t" + kHint + "\n";
    texts.Add(file, std::move(lines));
  }
  texts.Add("modes.json", modes + "]}");
}

void SetPerLevel(benchmark::State& state) {
  state.counters["per_level"] =
      benchmark::Counter(kLevels, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ReadContent(benchmark::State& state) {
  platform::headless::HeadlessPlatform platform;
  AddContent(platform.texts);
  for (auto _ : state) {
    std::vector<exitrow::GameModeInfor> modes = exitrow::GameModeContent::Load(platform.texts);
    benchmark::DoNotOptimize(modes.data());
  }
  SetPerLevel(state);
}
BENCHMARK(BM_ReadContent)->Unit(benchmark::kMillisecond);

void BM_BuildCatalogue(benchmark::State& state) {
  eng::LogCapture quiet;  // the build's "Earned Stars" lines
  platform::headless::HeadlessPlatform platform;
  AddContent(platform.texts);
  exitrow::PlayFabManager account;
  exitrow::ScopedAccount accountInstalled(account);
  account.CurrencyData = {{"LV", 1}, {"DM", 0}};
  const std::vector<exitrow::GameModeInfor> modes = exitrow::GameModeContent::Load(platform.texts);
  eng::Engine engine;
  engine.CreateScene("Game");
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<exitrow::GameModeInfor> settings = modes;
    eng::GameObject* object = engine.CreateObject("GameManager");
    state.ResumeTiming();
    {
      eng::BuildScope scope(engine);
      object->AddComponent<exitrow::GameManager>()->gameModeInfors = std::move(settings);
    }
    benchmark::DoNotOptimize(exitrow::GameManager::instance->AllLevels.size());
    state.PauseTiming();
    engine.DestroyImmediate(object);
    state.ResumeTiming();
  }
  SetPerLevel(state);
}
BENCHMARK(BM_BuildCatalogue)->Unit(benchmark::kMillisecond);

// What the build leaves for later: parsing one level's two texts and checking its board.
void BM_ParseAndCheckOneLevel(benchmark::State& state) {
  for (auto _ : state) {
    exitrow::Level level;
    level.data = kLevel;
    level.hintData = kHint;
    level.Load();
    benchmark::DoNotOptimize(exitrow::ReadBoard(level.levelData.blockInfors));
  }
}
BENCHMARK(BM_ParseAndCheckOneLevel)->Unit(benchmark::kMicrosecond);

void PrintRatios(const bench_support::RatioReporter& reporter) {
  const double parse = reporter.Nanoseconds("BM_ParseAndCheckOneLevel");
  if (parse <= 0) return;
  std::printf("\nPer level, as a ratio to parsing and checking one level (%.0f ns):\n", parse);
  for (const char* name : {"BM_ReadContent", "BM_BuildCatalogue"}) {
    const double time = reporter.Nanoseconds(name);
    if (time <= 0) continue;
    const double perLevel = time / kLevels;
    std::printf("  %-20s %8.0f ns per level  %6.3f x\n", name, perLevel, perLevel / parse);
  }
}

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarks(argc, argv, PrintRatios); }
