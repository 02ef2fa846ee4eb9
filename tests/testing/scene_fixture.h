#pragma once

// The scene fixture: a fresh engine with an empty active scene and a main camera, for every test that
// steps frames. Derive a test from it (TEST_F(SceneFixture, ...) or class MyTest : public
// SceneFixture) and:
//
//   build     Create("Board"), Add<PlayingManager>(board), or Build([&] { ... }) to create a tree whose
//             component hooks run only after it is complete (as scene builders and templates do).
//   point     PressWorld({2, 3}), MoveWorld({4, 3}), ReleaseWorld({4, 3}) (or the *Screen forms with
//             pixels), SetTouches(2), PressBack(). Each reports one event; it becomes the pointer state
//             of the next frame stepped. TapWorld(p) presses, steps a frame, releases, steps a frame.
//   time      StepFrame(), StepFrames(n, dt), StepSeconds(s, dt): the clock moves only by what these
//             step (dt defaults to kFrame, 1/60 s). StepSeconds advances exactly s seconds in frames of
//             at most dt.
//   log       log.Contains("line"), log.Count("line"), log.Texts(); the capture lives longer than the
//             engine, so lines written during teardown are caught too. An error line fails the test
//             unless the test declared it with ExpectErrorLog("part of the line"); a declared error
//             that never comes fails it too.
//
// TearDown destroys the engine (every object goes and OnDestroy runs, so static instances are clear
// for the next test), checks the error lines and runs the checks registered with AddTearDownCheck
// (the game's test binaries check there that no singleton instance outlived the engine), before the
// test's own members and the log capture go; a test that overrides TearDown calls
// SceneFixture::TearDown() last.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/log.h"
#include "engine/camera.h"
#include "engine/engine.h"

class SceneFixture : public ::testing::Test {
 public:
  // A check run by every fixture's TearDown once the engine is gone (it reports with ADD_FAILURE).
  // Registered at static initialisation by a test support object that knows a higher layer.
  static void AddTearDownCheck(std::function<void()> check);

 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  SceneFixture();
  void TearDown() override;

  // Error lines containing `part` are expected: at least one must come, and they do not fail the test.
  void ExpectErrorLog(std::string part) { expectedErrors_.push_back(std::move(part)); }

  // --- Building.
  eng::GameObject* Create(std::string name, eng::GameObject* parent = nullptr) {
    return engine.CreateObject(std::move(name), parent);
  }
  // A new object carrying a new T.
  template <typename T, typename... Args>
  T* Add(std::string name, eng::GameObject* parent = nullptr, Args&&... args) {
    return Create(std::move(name), parent)->AddComponent<T>(std::forward<Args>(args)...);
  }
  template <typename T, typename... Args>
  T* Add(eng::GameObject* object, Args&&... args) {
    return object->AddComponent<T>(std::forward<Args>(args)...);
  }
  // Runs build inside a BuildScope: Awake/OnEnable wait until it returns.
  void Build(const std::function<void()>& build);

  // --- Pointer and keys (reported for the next frame).
  void PressScreen(eng::Vec2 pixels);
  void MoveScreen(eng::Vec2 pixels);
  void ReleaseScreen(eng::Vec2 pixels);
  void PressWorld(eng::Vec2 world) { PressScreen(ToScreen(world)); }
  void MoveWorld(eng::Vec2 world) { MoveScreen(ToScreen(world)); }
  void ReleaseWorld(eng::Vec2 world) { ReleaseScreen(ToScreen(world)); }
  void TapWorld(eng::Vec2 world, double dt = kFrame);
  void SetTouches(int count);
  void PressBack();
  // World point to screen pixels through the main camera.
  eng::Vec2 ToScreen(eng::Vec2 world) const;

  // --- Time.
  void StepFrame(double dt = kFrame) { engine.Step(dt); }
  void StepFrames(int frames, double dt = kFrame);
  void StepSeconds(double seconds, double dt = kFrame);
  float Now() const { return engine.Time(); }

  eng::LogCapture log;

 private:
  void CheckErrorLines() const;

  std::vector<std::string> expectedErrors_;
  std::optional<eng::Engine> world_;

 protected:
  eng::Engine& engine = world_.emplace();
  eng::Scene* scene = nullptr;
  eng::Camera* camera = nullptr;
};
