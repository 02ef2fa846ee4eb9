// Paging through the level list of a mode of 400 shipped levels, in the whole game scene on the
// headless engine: one page change (the swipe's glide to the next page, the page object that fell
// behind refilled with fifteen levels, their miniatures built) against an idle frame of the same
// screen, with the heap allocations per change counted once every item's pools are warm.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "backend/main_manager.h"
#include "backend/playfab_manager.h"
#include "base/log.h"
#include "bench_support.h"
#include "engine/engine.h"
#include "engine/pager.h"
#include "engine/screen_manager.h"
#include "platform/headless/headless_platform.h"
#include "progression/game_manager.h"
#include "scenes/game_scene.h"
#include "scenes/screens/level_screen.h"
#include "scenes/start_scene.h"
#include "ui/ui_ids.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

std::string ReadContent(const std::string& name) {
  std::ifstream in(std::string(EXITROW_SOURCE_DIR) + "/content/" + name);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The game scene on the level list of the shipped first mode, opened on its first page.
class LevelList {
 public:
  LevelList() {
    account_.CurrencyData = {{"DM", 0}, {"LV", 1}, {"HT", 3}, {"HU", 0}, {"SL", 2}};
    // Log lines go nowhere: a capture would store them on the heap.
    eng::Log::SetSink([](eng::LogLevel, std::string_view) {});
    platform_.texts.Add("modes.json", R"({"modes": [{"idGameMode": 0, "nameGameMode": "Easy", "starRequest": 0,)"
                                      R"( "levels": "levels/mode-0.txt"}]})");
    platform_.texts.Add("levels/mode-0.txt", ReadContent("levels/mode-0.txt"));
    platform_.ads.SetConsent(true);
    engine_.SetScreenSize(540, 960);
    exitrow::RegisterScenes(engine_);
    engine_.CreateObject("MainManager")->AddComponent<exitrow::MainManager>();
    engine_.LoadScene(exitrow::GameScene::kBuildIndex);
    Frames(2);
    // The title screen's Play.
    exitrow::GameManager::instance->SelectedGameMode(0);
    eng::ScreenManager::Instance()->Show(exitrow::screen_ids::kLevels);
    Frames(30);
    auto& screen =
        dynamic_cast<exitrow::LevelScreen&>(*eng::ScreenManager::Instance()->Get(exitrow::screen_ids::kLevels));
    pager_ = screen.pagers.at(0);
  }
  ~LevelList() { eng::Log::SetSink({}); }

  void Frame() { engine_.Step(kFrame); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // One page on, or back once the last page is reached (and on again at the first): the glide and
  // two frames more, for the refilled page's miniatures. Returns the frames it took.
  int ChangePage() {
    if (pager_->CurrentPage() + direction_ < 0 || pager_->CurrentPage() + direction_ >= pager_->PageCount()) {
      direction_ = -direction_;
    }
    pager_->SnapToPage(pager_->CurrentPage() + direction_);
    int frames = 0;
    while (pager_->IsSnapping()) {
      Frame();
      ++frames;
    }
    Frames(2);
    return frames + 2;
  }
  int PageCount() const { return pager_->PageCount(); }
  int CurrentPage() const { return pager_->CurrentPage(); }

 private:
  platform::headless::HeadlessPlatform platform_;
  exitrow::PlayFabManager account_;
  exitrow::ScopedAccount accountInstalled_{account_};
  eng::Engine engine_;
  eng::Pager* pager_ = nullptr;
  int direction_ = 1;
};

double framesPerChange = 0;
int pageCount = 0;

void BM_IdleFrame(benchmark::State& state) {
  LevelList list;
  list.Frames(120);
  const AllocationCounter allocations;
  for (auto _ : state) list.Frame();
  bench_support::ReportAllocations(state, allocations.Count());
}
BENCHMARK(BM_IdleFrame);

void BM_PageChange(benchmark::State& state) {
  LevelList list;
  // Warm up: every page shown once both ways, so each item's pools hold its largest board.
  for (int i = 0; i < 2 * list.PageCount(); ++i) list.ChangePage();
  long frames = 0;
  const AllocationCounter allocations;
  for (auto _ : state) frames += list.ChangePage();
  bench_support::ReportAllocations(state, allocations.Count());
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
  framesPerChange = static_cast<double>(frames) / static_cast<double>(state.iterations());
  pageCount = list.PageCount();
  benchmark::DoNotOptimize(list.CurrentPage());
}
BENCHMARK(BM_PageChange);

void PrintRatios(const bench_support::RatioReporter& reporter) {
  const double idle = reporter.Nanoseconds("BM_IdleFrame");
  const double change = reporter.Nanoseconds("BM_PageChange");
  if (idle <= 0 || change <= 0) return;
  std::printf("\nThe mode has %d pages.\n", pageCount);
  std::printf("\nAs a ratio to an idle frame of the level list (%.0f ns):\n", idle);
  std::printf("  %-44s %9.0f ns  %7.2f x  (%.0f allocations)\n", "one page change, with its frames", change,
              change / idle, reporter.Counter("BM_PageChange", "allocs"));
  if (framesPerChange > 0) {
    const double extra = change - framesPerChange * idle;
    std::printf("  %-44s %9.0f ns  %7.2f x  (over %.0f idle frames)\n", "the page change's own work", extra,
                extra / idle, framesPerChange);
  }
}

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarks(argc, argv, PrintRatios); }
