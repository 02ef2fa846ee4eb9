#pragma once

#include <string>
#include <vector>

#include "backend/main_manager.h"
#include "backend/playfab_manager.h"
#include "platform/headless/headless_platform.h"
#include "testing/scene_fixture.h"

// A scene with the app-wide MainManager, the headless platform and the app's account over its
// backend, whose answers are routed through the engine's main-thread queue: a released answer is
// handled in the next frame, as the real client's are.
class BackendFixture : public SceneFixture {
 protected:
  BackendFixture() {
    exitrow::MainManager::ResetEvents();
    platform.SetDispatch([this](std::function<void()> callback) { engine.MainThread().Post(std::move(callback)); });
    main = Add<exitrow::MainManager>("MainManager");
  }
  ~BackendFixture() override { exitrow::MainManager::ResetEvents(); }

  // Lines of one level, in order.
  std::vector<std::string> Infos() const { return log.Texts(eng::LogLevel::Info); }
  std::vector<std::string> Errors() const { return log.Texts(eng::LogLevel::Error); }
  std::vector<std::string> Warnings() const { return log.Texts(eng::LogLevel::Warning); }

  platform::headless::HeadlessPlatform platform;
  exitrow::PlayFabManager account;
  exitrow::ScopedAccount accountInstalled{account};
  exitrow::MainManager* main = nullptr;
};
