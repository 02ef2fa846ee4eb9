/*
 * Builds the loading scene in code and registers both scenes with the engine. Build makes the
 * camera, then a canvas with the title, the loading bar, a status line and a hidden network
 * notice, and last hands the bar, the line and the notice to MainManager, which drives them from
 * then on.
 */
#include "scenes/start_scene.h"

#include "backend/main_manager.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "scenes/game_scene.h"
#include "scenes/scene_style.h"
#include "scenes/sprites.h"
#include "scenes/ui_builder.h"

namespace exitrow {

namespace {

constexpr eng::Color kBarBackColor{0.17f, 0.2f, 0.26f, 1};
constexpr eng::Color kBarColor{0.9f, 0.2f, 0.22f, 1};

}  // namespace

void StartScene::Build(eng::Engine& engine, eng::Scene& /*scene*/) {
  UiBuilder ui(engine);
  eng::GameObject* cameraObject = engine.CreateObject("Main Camera");
  cameraObject->tag = "MainCamera";
  cameraObject->SetPosition(GameScene::kCameraPosition);
  cameraObject->AddComponent<eng::Camera>();

  eng::GameObject* canvas = ui.Canvas("Canvas", GameScene::kReferenceSize);
  style::TitleMark(ui, canvas, {0.5f, 0.5f}, {0, 280});
  eng::GameObject* back = ui.Element("LoadingBarBack", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -10}, {360, 22});
  ui.Picture(back, sprites::kRounded, kBarBackColor);
  // Anchor and pivot both sit at the middle of the left edge and the size equals the back's 360 by
  // 22, so a full bar covers its back exactly.
  eng::GameObject* bar = ui.Element("LoadingBar", back, {0, 0.5f}, {0, 0.5f}, {0, 0}, {360, 22});
  eng::Image* fill = ui.Picture(bar, sprites::kRounded, kBarColor);
  // The bar starts empty; without this it would have the image's own initial fill until the first
  // progress came in.
  fill->SetFillAmount(0);
  eng::Text* status = ui.Label(ui.Element("Status", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -60}, {500, 40}), "", 22,
                               UiBuilder::kCaptionColor);

  eng::GameObject* networkMenu = ui.Element("NetworkMenu", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -120}, {500, 40});
  ui.Label(networkMenu, "No internet connection", 24, kBarColor);
  // Hidden but already built, so MainManager can hold a pointer to it and only has to switch it
  // on.
  networkMenu->SetActive(false);

  // Made last, so its settings are in place before its hooks run.
  auto* main = engine.CreateObject("MainManager")->AddComponent<MainManager>();
  main->image = fill;
  main->settings.statusText = status;
  main->networkMenu = networkMenu;
  main->settings.gameSceneIndex = GameScene::kBuildIndex;
}

// The indices given here are the ones Build passes on as gameSceneIndex, so a scene has to be
// registered under its own kBuildIndex.
void RegisterScenes(eng::Engine& engine) {
  engine.RegisterScene(StartScene::kBuildIndex, "Start", &StartScene::Build);
  engine.RegisterScene(GameScene::kBuildIndex, "Game", &GameScene::Build);
}

}  // namespace exitrow
