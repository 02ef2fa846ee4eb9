#include "scenes/game_scene.h"

#include <string>

#include "core/playing_manager.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/hint_hand.h"
#include "engine/log.h"
#include "engine/pointer_router.h"
#include "engine/popup_manager.h"
#include "platform/services.h"
#include "platform/text_resources.h"
#include "progression/game_manager.h"
#include "progression/game_mode_content.h"
#include "scenes/block_templates.h"
#include "scenes/first_level_flow.h"
#include "scenes/sprites.h"
#include "scenes/ui_builder.h"
#include "scenes/win_popup_labels.h"
#include "support/camera_size.h"
#include "support/sound_manager.h"
#include "ui/popups/internet_connection_popup.h"
#include "ui/popups/popup_message.h"
#include "ui/popups/popup_win.h"

namespace exitrow {

namespace {

constexpr eng::Color kBackgroundColor{0.15f, 0.17f, 0.22f, 1};
constexpr eng::Color kBoardColor{0.13f, 0.15f, 0.2f, 1};
constexpr eng::Color kCellColor{0.19f, 0.22f, 0.28f, 1};
constexpr eng::Color kArrowColor{0.9f, 0.2f, 0.22f, 1};
constexpr eng::Color kOverlayColor{0.02f, 0.03f, 0.05f, 0.62f};
constexpr eng::Color kPopupColor{0.96f, 0.96f, 0.98f, 1};
constexpr eng::Color kPopupTextColor{0.13f, 0.15f, 0.2f, 1};
constexpr eng::Color kStarColor{0.98f, 0.73f, 0.13f, 1};
constexpr eng::Color kNextColor{0.25f, 0.66f, 0.42f, 1};

// The backdrop, the board's frame, its 36 cells and the opening of the exit in row 3.
void BuildBoard(eng::Engine& engine, UiBuilder& ui) {
  eng::GameObject* board = engine.CreateObject("Board");
  ui.WorldPicture("Background", board, {2.5f, 2.5f, 10}, {60, 60, 1}, sprites::kSquare, kBackgroundColor);
  ui.WorldPicture("BoardBG", board, {2.5f, 2.5f, 3}, {6.36f, 6.36f, 1}, sprites::kRounded, kBoardColor);
  for (int y = 0; y < GameManager::gridHeight; ++y) {
    for (int x = 0; x < GameManager::gridWidth; ++x) {
      ui.WorldPicture("Cell_" + std::to_string(x) + "_" + std::to_string(y), board,
                      {static_cast<float>(x), static_cast<float>(y), 2}, {0.94f, 0.94f, 1}, sprites::kRounded,
                      kCellColor);
    }
  }
  // A gap in the frame where the main block leaves.
  ui.WorldPicture("Exit", board, {5.75f, 3, 2.5f}, {0.5f, 0.94f, 1}, sprites::kSquare, kBackgroundColor);
}

struct Labels {
  eng::Text* level = nullptr;
  eng::Text* pack = nullptr;
  eng::Text* moves = nullptr;
  eng::Text* best = nullptr;
};

// A caption over a value, in a rounded box hanging from the top of the screen.
eng::Text* StatBox(UiBuilder& ui, eng::GameObject* parent, const std::string& name, float x,
                   const std::string& caption) {
  eng::GameObject* box = ui.Element(name, parent, {0.5f, 1}, {0.5f, 1}, {x, -84}, {156, 112});
  ui.Picture(box, sprites::kRounded, UiBuilder::kPanelColor);
  ui.Label(ui.Element("Caption", box, {0.5f, 1}, {0.5f, 1}, {0, -10}, {140, 30}), caption, 19,
           UiBuilder::kCaptionColor);
  return ui.Label(ui.Element("Value", box, {0.5f, 0}, {0.5f, 0}, {0, 12}, {140, 56}), "", 40, UiBuilder::kLabelColor);
}

Labels BuildTopBar(UiBuilder& ui, eng::GameObject* canvas) {
  Labels labels;
  labels.pack = ui.Label(ui.Element("PackText", canvas, {0.5f, 1}, {0.5f, 1}, {0, -22}, {500, 46}), "", 30,
                         UiBuilder::kLabelColor);
  labels.level = StatBox(ui, canvas, "Level", -172, "LEVEL");
  labels.moves = StatBox(ui, canvas, "Moves", 0, "MOVES");
  labels.best = StatBox(ui, canvas, "Best", 172, "BEST");
  return labels;
}

// The in-game buttons, in the play controller's order: 0 replay, 1 hint (disabled while a hint
// runs), 2 undo.
std::vector<eng::Button*> BuildButtons(UiBuilder& ui, eng::GameObject* canvas) {
  std::vector<eng::Button*> buttons;
  buttons.push_back(ui.Button("ReplayButton", canvas, {0.5f, 0}, {-172, 96}, {156, 84}, "Replay", [] {
    if (PlayingManager::instance != nullptr) PlayingManager::instance->ReplayGame(true);
  }));
  buttons.push_back(ui.Button("HintButton", canvas, {0.5f, 0}, {0, 96}, {156, 84}, "Hint", [] {
    if (PlayingManager::instance != nullptr) PlayingManager::instance->HintGame();
  }));
  buttons.push_back(ui.Button("UndoButton", canvas, {0.5f, 0}, {172, 96}, {156, 84}, "Undo", [] {
    if (PlayingManager::instance != nullptr) PlayingManager::instance->UndoGame();
  }));
  return buttons;
}

// A popup: a dimmed screen with a rounded panel in the middle.
eng::GameObject* PopupPanel(UiBuilder& ui, eng::GameObject* parent, const std::string& name, eng::Vec2 size,
                            eng::GameObject*& panel) {
  eng::GameObject* popup = ui.Fill(name, parent);
  ui.Picture(popup, sprites::kSquare, kOverlayColor);
  panel = ui.Element("Panel", popup, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
  ui.Picture(panel, sprites::kRounded, kPopupColor);
  return popup;
}

std::vector<eng::PopupBase*> BuildPopups(UiBuilder& ui, eng::GameObject* canvas, FirstLevelFlow* flow) {
  std::vector<eng::PopupBase*> popups;
  eng::GameObject* panel = nullptr;

  eng::GameObject* win = PopupPanel(ui, canvas, "PopupWin", {430, 360}, panel);
  auto* popupWin = win->AddComponent<PopupWin>();
  popupWin->id = "win";
  ui.Label(ui.Element("Title", panel, {0.5f, 1}, {0.5f, 1}, {0, -26}, {400, 50}), "Level complete!", 36,
           kPopupTextColor);
  auto* labels = win->AddComponent<WinPopupLabels>();
  labels->starsText =
      ui.Label(ui.Element("WinStars", panel, {0.5f, 1}, {0.5f, 1}, {0, -88}, {400, 80}), "", 64, kStarColor);
  labels->movesText =
      ui.Label(ui.Element("WinMoves", panel, {0.5f, 1}, {0.5f, 1}, {0, -180}, {400, 40}), "", 26, kPopupTextColor);
  eng::Button* next =
      ui.Button("NextButton", panel, {0.5f, 0}, {0, 62}, {240, 76}, "Next level", [flow] { flow->OnNextLevel(); });
  next->gameObject()->GetComponent<eng::Image>()->color = kNextColor;
  popups.push_back(popupWin);

  eng::GameObject* alert = PopupPanel(ui, canvas, "PopupMessage", {460, 300}, panel);
  auto* message = alert->AddComponent<PopupMessage>();
  message->id = "alert";
  message->textLabel =
      ui.Label(ui.Element("Text", panel, {0.5f, 1}, {0.5f, 1}, {0, -40}, {420, 160}), "", 26, kPopupTextColor);
  message->textLabel->wrap = true;
  eng::Button* close =
      ui.Button("CloseButton", panel, {0.5f, 0}, {0, 60}, {200, 70}, "OK", [message] { message->Hide(); });
  message->_closeButton = close->gameObject();
  popups.push_back(message);

  eng::GameObject* offline = PopupPanel(ui, canvas, "PopupNoInternet", {460, 220}, panel);
  auto* noInternet = offline->AddComponent<InternetConnectionPopup>();
  noInternet->id = "nointernet";
  ui.Label(ui.Element("Text", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {420, 120}), "No internet connection", 28,
           kPopupTextColor);
  popups.push_back(noInternet);
  return popups;
}

}  // namespace

void GameScene::Build(eng::Engine& engine, eng::Scene& /*scene*/) {
  UiBuilder ui(engine);

  eng::GameObject* cameraObject = engine.CreateObject("Main Camera");
  cameraObject->tag = "MainCamera";
  cameraObject->SetPosition(kCameraPosition);
  cameraObject->AddComponent<eng::Camera>();
  cameraObject->AddComponent<CameraSize>()->sizeCamera = kSizeCamera;

  BuildBoard(engine, ui);
  eng::GameObject* blocks = engine.CreateObject("Blocks");
  eng::GameObject* arrow =
      ui.WorldPicture("ExitArrow", nullptr, kArrowPosition, {0.4f, 0.5f, 1}, sprites::kArrow, kArrowColor);
  eng::GameObject* handObject =
      ui.WorldPicture("HintHand", nullptr, {0, 0, -1}, {0.42f, 0.42f, 1}, sprites::kCircle, {1, 1, 1, 0.85f});
  auto* hand = handObject->AddComponent<eng::HintHand>();
  handObject->SetActive(false);

  eng::GameObject* canvas = ui.Canvas("Canvas", kReferenceSize);
  canvas->AddComponent<eng::PointerRouter>();
  const Labels labels = BuildTopBar(ui, canvas);
  std::vector<eng::Button*> buttons = BuildButtons(ui, canvas);

  auto* flow = engine.CreateObject("FirstLevelFlow")->AddComponent<FirstLevelFlow>();
  eng::GameObject* popupsObject = ui.Fill("Popups", canvas);
  auto* popupManager = popupsObject->AddComponent<eng::PopupManager>();
  popupManager->popups = BuildPopups(ui, popupsObject, flow);

  auto* game = engine.CreateObject("GameManager")->AddComponent<GameManager>();
  game->gameModeInfors = GameModeContent::Load(platform::Texts());
  game->levelText = labels.level;
  game->packText = labels.pack;
  game->moveText = labels.moves;
  game->bestMoveText = labels.best;

  auto* playing = engine.CreateObject("PlayingManager")->AddComponent<PlayingManager>();
  playing->blockTemplates = BlockTemplates::All();
  playing->blockContainer = blocks;
  playing->arrowImage = arrow;
  playing->buttonsInGame = std::move(buttons);
  playing->hintHand = hand;

  auto* sound = engine.CreateObject("SoundManager")->AddComponent<SoundManager>();
  sound->button = {"sounds/button.wav"};
  sound->clipWinGame = {"sounds/win.wav"};
  sound->clipBlockTouch = {"sounds/touch.wav"};
  sound->clipBlockPlace = {"sounds/place.wav"};
  sound->starComplete = {"sounds/star.wav"};
}

}  // namespace exitrow
