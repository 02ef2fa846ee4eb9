/*
 * Sets up an engine with one scene and an orthographic camera for a test, feeds it input and time,
 * and judges the error log at the end. World points are turned into screen pixels, which go to the
 * engine's input as host events and wait there for a stepped frame. Teardown destroys the engine
 * first, then compares the log with the declared errors, then runs the registered checks.
 */
#include "testing/scene_fixture.h"

#include <algorithm>
#include <cmath>

namespace {

// A function-local static is built on first use, so checks can be registered during static
// initialisation of other source files, whatever the order.
std::vector<std::function<void()>>& TearDownChecks() {
  static std::vector<std::function<void()>> checks;
  return checks;
}

}  // namespace

SceneFixture::SceneFixture() {
  scene = &engine.CreateScene("Test");
  eng::GameObject* cameraObject = engine.CreateObject("Main Camera");
  cameraObject->tag = "MainCamera";
  // Centred on the 6 x 6 board, as the game scene frames it.
  cameraObject->SetPosition({2.5f, 2.5f, -10});
  camera = cameraObject->AddComponent<eng::Camera>();
  camera->orthographicSize = 5;
}

void SceneFixture::AddTearDownCheck(std::function<void()> check) { TearDownChecks().push_back(std::move(check)); }

void SceneFixture::TearDown() {
  // Errors logged while objects are destroyed must be in the log before it is checked. From here
  // on engine, scene and camera dangle.
  world_.reset();
  CheckErrorLines();
  for (const auto& check : TearDownChecks()) check();
}

void SceneFixture::CheckErrorLines() const {
  const std::vector<std::string> errors = log.Texts(eng::LogLevel::Error);
  const auto any = [](const std::vector<std::string>& texts, auto&& match) {
    return std::any_of(texts.begin(), texts.end(), match);
  };
  for (const std::string& text : errors) {
    // Matching is by substring, so one declared part excuses any number of lines.
    if (!any(expectedErrors_, [&](const std::string& part) { return text.find(part) != std::string::npos; }))
      ADD_FAILURE() << "unexpected error log line: " << text;
  }
  for (const std::string& part : expectedErrors_) {
    if (!any(errors, [&](const std::string& text) { return text.find(part) != std::string::npos; }))
      ADD_FAILURE() << "expected an error log line containing: " << part;
  }
}

void SceneFixture::Build(const std::function<void()>& build) {
  eng::BuildScope scope(engine);
  build();
}

eng::Vec2 SceneFixture::ToScreen(eng::Vec2 world) const {
  const eng::Camera* main = engine.MainCamera();
  if (main == nullptr) main = camera;
  const eng::Vec3 p = main->WorldToScreenPoint({world.x, world.y, 0});
  return {p.x, p.y};
}

void SceneFixture::PressScreen(eng::Vec2 pixels) { engine.GetInput().HostPointerDown(pixels); }
void SceneFixture::MoveScreen(eng::Vec2 pixels) { engine.GetInput().HostPointerMove(pixels); }
void SceneFixture::ReleaseScreen(eng::Vec2 pixels) { engine.GetInput().HostPointerUp(pixels); }
void SceneFixture::SetTouches(int count) { engine.GetInput().HostSetTouchCount(count); }
void SceneFixture::PressBack() { engine.GetInput().HostBackKey(); }

void SceneFixture::TapWorld(eng::Vec2 world, double dt) {
  PressWorld(world);
  StepFrame(dt);
  ReleaseWorld(world);
  StepFrame(dt);
}

void SceneFixture::StepFrames(int frames, double dt) {
  for (int i = 0; i < frames; ++i) engine.Step(dt);
}

void SceneFixture::StepSeconds(double seconds, double dt) {
  // In whole microseconds, as the engine counts, so the total is exact.
  auto left = std::llround(seconds * 1e6);
  // At least 1 microsecond, or a dt that rounds to 0 would loop forever.
  const auto frame = std::max<long long>(1, std::llround(dt * 1e6));
  while (left > 0) {
    // The last frame takes the remainder: 0.04 s at 1/60 steps 16667, 16667 and 6666 microseconds.
    const auto step = std::min<long long>(left, frame);
    engine.Step(static_cast<double>(step) / 1e6);
    left -= step;
  }
}
