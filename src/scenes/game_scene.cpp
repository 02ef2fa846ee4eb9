/*
 * Assembles the game scene in code: camera, world-space board, sound, progression and play
 * controllers, and a canvas of screens, fade, popups and offer walls. Build creates the objects in
 * dependency order and then joins them. The screen and popup tables are run over one shared
 * UiParts, through which the game screen's builder hands back its labels, buttons and board area.
 * Those go to the camera, GameManager, BoosterManager and PlayingManager at the end, so that
 * wiring must stay after the screen loop.
 */
#include "scenes/game_scene.h"

#include <string>

#include "core/playing_manager.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/hint_hand.h"
#include "engine/pointer_router.h"
#include "engine/popup_manager.h"
#include "engine/screen_manager.h"
#include "platform/services.h"
#include "platform/text_resources.h"
#include "progression/booster_manager.h"
#include "progression/game_manager.h"
#include "progression/game_mode_content.h"
#include "scenes/block_templates.h"
#include "scenes/offer_walls.h"
#include "scenes/scene_style.h"
#include "scenes/screens/screen_fade.h"
#include "scenes/sprites.h"
#include "scenes/ui_builder.h"
#include "scenes/ui_table.h"
#include "support/camera_size.h"
#include "support/multiple_window.h"
#include "support/sound_manager.h"
#include "ui/ui_ids.h"

namespace exitrow {

namespace {

// The same red as the main piece in the level list's miniatures. That file has its own constant,
// so change both to keep them alike.
constexpr eng::Color kArrowColor{0.9f, 0.2f, 0.22f, 1};

// The backdrop, the board's frame, its 36 cells and the opening of the exit in row 3.
void BuildBoard(UiBuilder& ui, eng::GameObject* board) {
  // Cells are centred on whole coordinates 0 to 5, so the board's middle is 2.5 on both axes.
  // Depth falls from the backdrop (10) through frame (3) and exit (2.5) to cells (2), towards the
  // camera at z -10.
  ui.WorldPicture("Background", board, {2.5f, 2.5f, 10}, {60, 60, 1}, sprites::kSquare, style::kBackground);
  ui.WorldPicture("BoardBG", board, {2.5f, 2.5f, 3}, {GameScene::kFrameSide, GameScene::kFrameSide, 1}, sprites::kBoard,
                  eng::Color::White());
  for (int y = 0; y < GameManager::gridHeight; ++y) {
    for (int x = 0; x < GameManager::gridWidth; ++x) {
      // Cells sit one unit apart and measure 0.94, which leaves a 0.06 line of the frame's picture
      // between neighbours.
      ui.WorldPicture("Cell_" + std::to_string(x) + "_" + std::to_string(y), board,
                      {static_cast<float>(x), static_cast<float>(y), 2}, {0.94f, 0.94f, 1}, sprites::kCell,
                      eng::Color::White());
    }
  }
  // A gap in the frame where the main block leaves.
  ui.WorldPicture("Exit", board, {5.75f, 3, 2.5f}, {0.5f, 0.94f, 1}, sprites::kExit, eng::Color::White());
}

SoundManager* BuildSound(eng::Engine& engine) {
  auto* sound = engine.CreateObject("SoundManager")->AddComponent<SoundManager>();
  sound->button = {"sounds/button.wav"};
  sound->clipWinGame = {"sounds/win.wav"};
  sound->clipBlockTouch = {"sounds/touch.wav"};
  sound->clipBlockPlace = {"sounds/place.wav"};
  sound->starComplete = {"sounds/star.wav"};
  sound->clipMusic = {"sounds/music.wav"};
  // Sound and music share one pair of switch sprites.
  sound->soundOn = sound->musicOn = sprites::kSwitchOn;
  sound->soundOff = sound->musicOff = sprites::kSwitchOff;
  return sound;
}

}  // namespace

void GameScene::Build(eng::Engine& engine, eng::Scene& /*scene*/) {
  UiBuilder ui(engine);

  eng::GameObject* cameraObject = engine.CreateObject("Main Camera");
  cameraObject->tag = "MainCamera";
  cameraObject->SetPosition(kCameraPosition);
  cameraObject->AddComponent<eng::Camera>();
  // Kept in a local because the board's element it fits to exists only once the screens are built.
  auto* cameraSize = cameraObject->AddComponent<CameraSize>();
  cameraSize->sizeCamera = kSizeCamera;
  cameraSize->sizeCameraInBoard10x12 = kSizeCameraMargin;
  // The window-change notifier, before anything that registers with it.
  engine.CreateObject("MultipleWindow")->AddComponent<MultipleWindow>();

  // The board's world objects: on only while the game screen shows a level.
  eng::GameObject* playing = engine.CreateObject("PlayingObj");
  BuildBoard(ui, playing);
  eng::GameObject* blocks = engine.CreateObject("Blocks", playing);
  eng::GameObject* arrow = ui.WorldPicture("ExitArrow", playing, kArrowPosition, {kArrowSize.x, kArrowSize.y, 1},
                                           sprites::kArrow, kArrowColor);
  // Has no parent, unlike the arrow, so switching the playing object on or off leaves the hand
  // alone; it is switched off by itself below.
  eng::GameObject* handObject =
      ui.WorldPicture("HintHand", nullptr, {0, 0, -1}, {0.55f, 0.7f, 1}, sprites::kHand, {1, 1, 1, 0.95f});
  auto* hand = handObject->AddComponent<eng::HintHand>();
  handObject->SetActive(false);
  playing->SetActive(false);

  SoundManager* sound = BuildSound(engine);

  // GameManager comes before the screens: the level screen reads its modes when it initialises.
  auto* game = engine.CreateObject("GameManager")->AddComponent<GameManager>();
  // Must also precede the UiParts below, which takes the number of modes from this list.
  game->gameModeInfors = GameModeContent::Load(platform::Texts());

  eng::GameObject* canvas = ui.Canvas("Canvas", kReferenceSize);
  canvas->AddComponent<eng::PointerRouter>();
  eng::GameObject* screensObject = ui.Fill("Screens", canvas);
  auto* screens = screensObject->AddComponent<eng::ScreenManager>();
  screens->homeScreenId = std::string(screen_ids::kMain);
  // Builders receive this same object in turn: `parent` says where to build, and `gameScreen`
  // starts empty and is filled on the way.
  UiParts parts{.ui = ui,
                .parent = screensObject,
                .modes = game->gameModeInfors.size(),
                .playing = playing,
                .sound = sound,
                .gameScreen = {}};
  for (const ScreenRow& row : ScreenTable()) screens->screens.push_back(row.build(parts));
  // A reference, not a copy, so it stays tied to `parts` while the popups are built.
  const GameScreenParts& gameScreen = parts.gameScreen;

  // Over the screens, under the popups.
  eng::GameObject* fade = ui.Fill("ScreenFade", canvas);
  fade->AddComponent<ScreenFade>()->veil = ui.Picture(fade, sprites::kSquare, style::kOverlay);

  eng::GameObject* popupsObject = ui.Fill("Popups", canvas);
  auto* popupManager = popupsObject->AddComponent<eng::PopupManager>();
  // From here the same parts build under the popup manager's object instead of the screens'.
  parts.parent = popupsObject;
  for (const PopupRow& row : PopupTable()) popupManager->popups.push_back(row.build(parts));
  BuildOfferWalls(ui, canvas);

  cameraSize->boardArea = gameScreen.boardArea;
  // With the header's numbers, x runs from 2.5 - 3.18 = -0.68 to the arrow's right edge at 6.2, a
  // width of 6.88 against a height of 6.36.
  cameraSize->boardBounds = kBoardBounds;

  game->levelText = gameScreen.level;
  game->packText = gameScreen.pack;
  game->moveText = gameScreen.moves;
  game->bestMoveText = gameScreen.best;

  // The replay, hint and undo buttons already exist, but they look up BoosterManager::instance
  // only when pressed, so this later creation is fine.
  auto* booster = engine.CreateObject("BoosterManager")->AddComponent<BoosterManager>();
  booster->hintText = gameScreen.hintCount;

  auto* player = engine.CreateObject("PlayingManager")->AddComponent<PlayingManager>();
  // Filled by position, so the values must follow the order of the settings' fields. The buttons
  // arrive as replay, hint, undo, then the two skips.
  player->settings = {BlockTemplates::All(), blocks, arrow, gameScreen.boardButtons, hand};
}

}  // namespace exitrow
