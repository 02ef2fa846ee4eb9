#pragma once

// A world with the game's own scenes registered, every facility headless, an account of its own,
// and the pointer driven in board cells or on interface elements. The clock moves only by the
// frames stepped.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "backend/main_manager.h"
#include "backend/playfab_manager.h"
#include "base/log.h"
#include "core/playing_manager.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "platform/headless/headless_platform.h"
#include "scenes/canvas_layout.h"
#include "scenes/start_scene.h"
#include "testing/frames_until.h"

namespace exitrow::testing {

// Level 1 takes two moves: block 1 (along y at column 4, rows 2 and 3) down two cells, then the main
// block out. Level 2 takes two as well.
inline constexpr const char* kLevel1 =
    R"({"private_ad":[{"blockMain":true,"x":0,"y":3,"width":2,"height":1},)"
    R"({"blockMain":false,"x":4,"y":2,"width":1,"height":2},{"blockMain":false,"x":0,"y":0,"width":3,"height":1},)"
    R"({"blockMain":false,"x":2,"y":4,"width":1,"height":2},{"blockMain":false,"x":3,"y":0,"width":1,"height":3},)"
    R"({"blockMain":false,"x":4,"y":5,"width":2,"height":1},{"blockMain":false,"x":0,"y":0,"width":0,"height":0}]})";
inline constexpr const char* kHints1 =
    R"({"private_ad":[{"blockIndex":1,"numberMove":-2},{"blockIndex":0,"numberMove":4}]})";
inline constexpr const char* kLevel2 =
    R"({"private_ad":[{"blockMain":true,"x":1,"y":3,"width":2,"height":1},)"
    R"({"blockMain":false,"x":5,"y":3,"width":1,"height":2},{"blockMain":false,"x":0,"y":5,"width":3,"height":1},)"
    R"({"blockMain":false,"x":0,"y":0,"width":0,"height":0}]})";
inline constexpr const char* kHints2 =
    R"({"private_ad":[{"blockIndex":1,"numberMove":-2},{"blockIndex":0,"numberMove":3}]})";
// Two blocks on one cell.
inline constexpr const char* kOverlapping =
    R"({"private_ad":[{"blockMain":true,"x":0,"y":3,"width":2,"height":1},)"
    R"({"blockMain":false,"x":1,"y":2,"width":1,"height":2},{"blockMain":false,"x":0,"y":0,"width":0,"height":0}]})";

class ScenesTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  ScenesTest() {
    MainManager::ResetEvents();
    engine.SetScreenSize(540, 960);
    RegisterScenes(engine);
  }
  ~ScenesTest() override { MainManager::ResetEvents(); }

  // One mode, "Easy", whose levels are the given lines of "level<TAB>hints".
  void ShipLevels(const std::string& lines) {
    platform.texts.Add("modes.json", R"({"modes": [{"idGameMode": 0, "nameGameMode": "Easy", "starRequest": 0,)"
                                     R"( "levels": "levels/easy.tsv"}]})");
    platform.texts.Add("levels/easy.tsv", lines);
  }
  static std::string Line(const char* level, const char* hints) { return std::string(level) + "\t" + hints + "\n"; }

  void SetBalances(int level) {
    account.CurrencyData = {{"DM", 0}, {"LV", level}, {"HT", 3}, {"HU", 0}, {"SL", 2}, {"RV", 0}, {"SD", 0}};
  }

  void StepFrame() { engine.Step(kFrame); }
  void StepFrames(int n) {
    for (int i = 0; i < n; ++i) StepFrame();
  }
  void StepSeconds(double seconds) { StepFrames(static_cast<int>(seconds / kFrame + 0.5)); }
  bool FramesUntil(const std::function<bool()>& done, int limit = 1200) {
    const auto step = [this] {
      StepFrame();
      return true;
    };
    return testing::FramesUntil(done, step, limit);
  }
  // A board is laid out and open for input (after a win the input flag stays up until the next
  // board's reset, so the win flag must be down too).
  static bool InputOpen() {
    return PlayingManager::instance != nullptr && PlayingManager::instance->IsMoveBeginGame() &&
           !PlayingManager::instance->IsWinGame() && !PlayingManager::instance->blockObjsInGame.empty();
  }

  eng::Vec2 Screen(eng::Vec2 world) const {
    const eng::Vec3 p = engine.MainCamera()->WorldToScreenPoint({world.x, world.y, 0});
    return {p.x, p.y};
  }
  // A slow drag in board cells: press, move over `frames` frames, let go.
  void DragCells(eng::Vec2 from, eng::Vec2 to, int frames = 20) {
    engine.GetInput().HostPointerDown(Screen(from));
    StepFrame();
    for (int i = 1; i <= frames; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(frames);
      engine.GetInput().HostPointerMove(Screen({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}));
      StepFrame();
    }
    engine.GetInput().HostPointerUp(Screen(to));
    StepFrame();
  }
  eng::Vec2 CenterOf(const std::string& name) {
    eng::GameObject* object = engine.Find(name);
    EXPECT_NE(object, nullptr) << name;
    if (object == nullptr) return {};
    const auto box = CanvasLayout::BoxOf(*object);
    EXPECT_TRUE(box.has_value()) << name;
    return box ? box->Center() : eng::Vec2{};
  }
  void TapScreen(eng::Vec2 at) {
    engine.GetInput().HostPointerDown(at);
    StepFrame();
    engine.GetInput().HostPointerUp(at);
    StepFrame();
  }
  void Tap(const std::string& name) { TapScreen(CenterOf(name)); }

  eng::LogCapture log;
  platform::headless::HeadlessPlatform platform;
  // Before the engine: the scenes' components leave its events when the engine goes.
  PlayFabManager account;
  ScopedAccount accountInstalled{account};
  eng::Engine engine;
};

}  // namespace exitrow::testing
