#include "core/rules/block_infor.h"
#include "engine/screen_manager.h"
#include "scenes/block_templates.h"
#include "scenes/scene_style.h"
#include "scenes/screen_layouts.h"
#include "scenes/sprites.h"
#include "ui/screens/main_screen.h"
#include "ui/screens/stats_update.h"
#include "ui/ui_ids.h"

namespace exitrow {
namespace {

void ShowScreen(std::string_view id) {
  if (auto* screens = eng::ScreenManager::Instance()) screens->Show(id);
}

// The game in a picture over the title: a strip of the board with the main block (and its arrow)
// heading for the exit past two upright blocks, in the board's own colours.
void TitleBoard(UiBuilder& ui, eng::GameObject* root) {
  constexpr float kUnit = 30;
  eng::GameObject* strip = ui.Element("TitleBoard", root, {0.5f, 1}, {0.5f, 0.5f}, {0, -120}, {7 * kUnit, 2 * kUnit});
  ui.Picture(strip, sprites::kRounded, UiBuilder::kPanelColor)->raycastTarget = false;
  struct Piece {
    float x, y, w, h;
    BlockType type;
  };
  for (const Piece& p : {Piece{0.6f, 0.15f, 1.8f, 0.8f, kBlockMain}, Piece{3.1f, 0.15f, 0.8f, 1.7f, kBlockAlongY2},
                         Piece{4.1f, 1.05f, 1.8f, 0.8f, kBlockAlongX2}}) {
    eng::GameObject* piece =
        ui.Element("Piece", strip, {0, 0}, {0, 0}, {p.x * kUnit, p.y * kUnit}, {p.w * kUnit, p.h * kUnit});
    ui.Picture(piece, sprites::kRounded, BlockTemplates::ColorOf(p.type))->raycastTarget = false;
    if (p.type == kBlockMain) {
      ui.Picture(ui.Element("Mark", piece, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0.8f * kUnit, 0.5f * kUnit}),
                 sprites::kArrow, {1, 1, 1, 0.8f})
          ->raycastTarget = false;
    }
  }
  ui.Picture(ui.Element("Exit", strip, {1, 0}, {0, 0}, {6, 0.25f * kUnit}, {0.6f * kUnit, 0.5f * kUnit}),
             sprites::kArrow, {0.9f, 0.2f, 0.22f, 1})
      ->raycastTarget = false;
}

}  // namespace

eng::Button* BackButton(UiBuilder& ui, eng::GameObject* screen) {
  return ui.Button("BackButton", screen, {0, 1}, {62, -40}, {100, 56}, "Back", [] {
    if (auto* screens = eng::ScreenManager::Instance()) screens->Back();
  });
}

void CurrencyPill(UiBuilder& ui, eng::GameObject* parent, const std::string& name, eng::Vec2 anchor, eng::Vec2 at,
                  const std::string& caption, const std::string& code) {
  eng::GameObject* pill = ui.Element(name, parent, anchor, {0.5f, 0.5f}, at, {170, 52});
  ui.Picture(pill, sprites::kRounded, UiBuilder::kPanelColor);
  ui.Label(ui.Element("Caption", pill, {0, 0.5f}, {0, 0.5f}, {12, 0}, {72, 40}), caption, 20, UiBuilder::kCaptionColor);
  eng::GameObject* value = ui.Element("Value", pill, {1, 0.5f}, {1, 0.5f}, {-12, 0}, {64, 40});
  ui.Label(value, "-", 26, style::kStar);
  value->AddComponent<StatsUpdate>()->currencyCode = code;
}

MainScreen* BuildMainScreen(UiBuilder& ui, eng::GameObject* canvas) {
  eng::GameObject* root = style::ScreenRoot(ui, canvas, "MainScreen", true);
  auto* screen = root->AddComponent<MainScreen>();
  screen->id = std::string(screen_ids::kMain);

  CurrencyPill(ui, root, "StarsPill", {0, 1}, {100, -40}, "STARS", "DM");
  CurrencyPill(ui, root, "HintsPill", {1, 1}, {-100, -40}, "HINTS", "HT");
  TitleBoard(ui, root);
  style::TopLabel(ui, root, "Title", -230, {500, 110}, "EXIT ROW", 84, style::kStar);
  style::TopLabel(ui, root, "Subtitle", -310, {500, 40}, "Slide the blocks, free the red one", 24,
                  UiBuilder::kCaptionColor);

  style::ColorButton(ui, "PlayButton", root, {0.5f, 1}, {0, -420}, {320, 96}, "PLAY", style::kGo,
                     [screen] { screen->OnPlayClicked(); });
  eng::Button* daily = style::ColorButton(ui, "DailyBoardButton", root, {0.5f, 1}, {0, -530}, {320, 84}, "",
                                          style::kVideo, [screen] { screen->OnDailyBoardClicked(); });
  screen->dailyText = daily->gameObject()->GetComponentInChildren<eng::Text>();
  if (screen->dailyText != nullptr) screen->dailyText->fontSize = 22;
  ui.Button("PacksButton", root, {0.5f, 1}, {-82, -625}, {156, 68}, "Packs", [] { ShowScreen(screen_ids::kPacks); });
  ui.Button("EditorButton", root, {0.5f, 1}, {82, -625}, {156, 68}, "Build a board",
            [] { ShowScreen(screen_ids::kEditor); });
  ui.Button("DailyBonusButton", root, {0.5f, 1}, {-82, -705}, {156, 68}, "Daily bonus",
            [] { ShowScreen(screen_ids::kDailyBonus); });
  ui.Button("AchievementButton", root, {0.5f, 1}, {82, -705}, {156, 68}, "Achievements",
            [screen] { screen->ShowAchievementScreen(); });
  ui.Button("SettingsButton", root, {0.5f, 0}, {-170, 70}, {150, 68}, "Settings",
            [screen] { screen->ShowPopupSeting(); });
  style::ColorButton(ui, "OfferWallButton", root, {0.5f, 0}, {0, 70}, {150, 68}, "Free stars", style::kStar,
                     [screen] { screen->ShowOfferWall(); });
  ui.Button("RateButton", root, {0.5f, 0}, {170, 70}, {150, 68}, "Rate us", [screen] { screen->OnRateUs(); });
  return screen;
}

}  // namespace exitrow
