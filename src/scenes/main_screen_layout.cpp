/*
 * Builds the main menu as a tree of UI elements under the canvas and wires its buttons, keeping no
 * state of its own. The root and its MainScreen component are made first, because later button
 * callbacks capture that component's pointer. Buttons that only open another screen go through the
 * screen manager by id, while the others call a method of MainScreen. The back button and the
 * currency pill are open to the other layouts as well.
 */
#include "engine/screen_manager.h"
#include "scenes/scene_style.h"
#include "scenes/screen_layouts.h"
#include "scenes/screens/main_screen.h"
#include "scenes/screens/stats_update.h"
#include "scenes/sprites.h"
#include "ui/ui_ids.h"

namespace exitrow {
namespace {

// The manager is looked up at each press, so the buttons can be built before it exists; without
// one a press does nothing.
void ShowScreen(std::string_view id) {
  if (auto* screens = eng::ScreenManager::Instance()) screens->Show(id);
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
  ui.Picture(pill, sprites::kCard, UiBuilder::kPanelColor);
  ui.Label(ui.Element("Caption", pill, {0, 0.5f}, {0, 0.5f}, {12, 0}, {72, 40}), caption, 20, UiBuilder::kCaptionColor);
  // The caption covers 12 to 84 of the pill's 170 units and the value 94 to 158, which leaves a
  // gap of 10 between them.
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
  style::TitleMark(ui, root, {0.5f, 1}, {0, -70});
  style::TopLabel(ui, root, "Subtitle", -310, {500, 40}, "Slide the blocks, free the red one", 24,
                  UiBuilder::kCaptionColor);

  style::ColorButton(ui, "PlayButton", root, {0.5f, 1}, {0, -420}, {320, 96}, "PLAY", style::kGo,
                     [screen] { screen->OnPlayClicked(); });
  eng::Button* daily = style::ColorButton(ui, "DailyBoardButton", root, {0.5f, 1}, {0, -530}, {320, 84}, "",
                                          style::kVideo, [screen] { screen->OnDailyBoardClicked(); });
  // The button is built with an empty label; the screen keeps the text so that it can fill in the
  // caption later.
  screen->dailyText = daily->gameObject()->GetComponentInChildren<eng::Text>();
  if (screen->dailyText != nullptr) screen->dailyText->fontSize = 22;
  // The two columns sit 164 apart and are 156 wide, so the gap is 8 and a pair spans 320, the
  // width of the play button.
  ui.Button("PacksButton", root, {0.5f, 1}, {-82, -625}, {156, 68}, "Packs", [] { ShowScreen(screen_ids::kPacks); });
  ui.Button("EditorButton", root, {0.5f, 1}, {82, -625}, {156, 68}, "Build a board",
            [] { ShowScreen(screen_ids::kEditor); });
  ui.Button("DailyBonusButton", root, {0.5f, 1}, {-82, -705}, {156, 68}, "Daily bonus",
            [] { ShowScreen(screen_ids::kDailyBonus); });
  ui.Button("AchievementButton", root, {0.5f, 1}, {82, -705}, {156, 68}, "Achievements",
            [screen] { screen->ShowAchievementScreen(); });
  // This row hangs from the bottom edge, unlike the buttons above, so a taller canvas widens the
  // space between the two groups.
  ui.Button("SettingsButton", root, {0.5f, 0}, {-170, 70}, {150, 68}, "Settings",
            [screen] { screen->ShowPopupSeting(); });
  style::ColorButton(ui, "OfferWallButton", root, {0.5f, 0}, {0, 70}, {150, 68}, "Free stars", style::kStar,
                     [screen] { screen->ShowOfferWall(); });
  ui.Button("RateButton", root, {0.5f, 0}, {170, 70}, {150, 68}, "Rate us", [screen] { screen->OnRateUs(); });
  return screen;
}

}  // namespace exitrow
