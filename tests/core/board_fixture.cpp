#include "board_fixture.h"

#include "backend/playfab_manager.h"

namespace exitrow::testing {

namespace {
constexpr double kStep = 0.01;
}

BoardTest::BoardTest(bool withSound) {
  PlayFabManager::Reset();
  PlayFabManager::SetClient(&platform.backend);
  PlayFabManager::CurrencyData = {{"LV", 1}, {"DM", 0}};
  engine.SetScreenSize(1024, 1024);
  camera->orthographicSize = 4;
  static_cast<CoreScene&>(*this) = BuildCoreScene(engine, 8, withSound);
}

void BoardTest::TearDown() {
  SceneFixture::TearDown();
  PlayFabManager::Reset();
}

Level& BoardTest::Layout(std::string blocks, std::string hints, int stage) {
  Level& level = Prepare(*game, stage, std::move(blocks), std::move(hints));
  playing->PlayGame(0.06f);
  StepSeconds(0.06);
  return level;
}

Level& BoardTest::Play(std::string blocks, std::string hints, int stage) {
  Level& level = Layout(std::move(blocks), std::move(hints), stage);
  OpenInput();
  return level;
}

void BoardTest::OpenInput() { StepSeconds(playing->InputLockSeconds() + kStep); }

void BoardTest::Drag(eng::Vec2 from, eng::Vec2 to, double holdSeconds) {
  const auto hold = std::llround(holdSeconds * 1e6);
  const auto step = std::llround(kStep * 1e6);
  PressWorld(from);
  StepFrame(kStep);
  MoveWorld(to);
  if (hold > step) StepSeconds(static_cast<double>(hold - step) / 1e6, kStep);
  ReleaseWorld(to);
  StepFrame(static_cast<double>(std::min(hold, step)) / 1e6);
}

int BoardTest::ActiveBlocks() const {
  int active = 0;
  for (const BlockObj* block : playing->blockObjsInGame) active += block->gameObject()->activeInHierarchy() ? 1 : 0;
  return active;
}

std::vector<std::string> BoardTest::Sounds() const {
  std::vector<std::string> names;
  for (const auto& played : platform.audio.Played()) names.push_back(played.clip.name);
  return names;
}

}  // namespace exitrow::testing
