#include "engine/engine.h"
#include "scenes/scene_style.h"
#include "scenes/screen_layouts.h"
#include "scenes/screens/daily_bonus_screen.h"
#include "scenes/screens/daily_object.h"
#include "scenes/sprites.h"
#include "ui/ui_ids.h"

namespace exitrow {
namespace {

constexpr int kDays = 9;
constexpr int kColumns = 3;
constexpr eng::Vec2 kDaySize{150, 150};
constexpr float kDayGap = 16;

// One day: a card with its number, the reward icon and text, the collected mark and the frame of the
// current day. The screen clones it once per day and lays the clones out in rows of three.
eng::GameObject* DayTemplate(eng::Engine& engine) {
  UiBuilder ui(engine);
  eng::GameObject* card = ui.Element("DailyObject", nullptr, {0.5f, 1}, {0.5f, 1}, {0, 0}, kDaySize);
  eng::GameObject* highLight = ui.Fill("HighLight", card);
  ui.Picture(highLight, sprites::kRounded, style::kHighlight);
  eng::GameObject* face = ui.Element("Face", card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {140, 140});
  ui.Picture(face, sprites::kCard, UiBuilder::kPanelColor);
  auto* day = card->AddComponent<DailyObject>();
  day->highLight = highLight;
  day->txtDay =
      ui.Label(ui.Element("Day", card, {0.5f, 1}, {0.5f, 1}, {0, -10}, {140, 30}), "", 22, UiBuilder::kCaptionColor);
  day->goldIcon = ui.Element("Icon", card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 4}, {52, 52});
  ui.Picture(day->goldIcon, sprites::kRewardHint, eng::Color::White());
  day->check = ui.Element("Check", card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 4}, {60, 60});
  ui.Picture(day->check, sprites::kTick, eng::Color::White());
  day->txtReward =
      ui.Label(ui.Element("Reward", card, {0.5f, 0}, {0.5f, 0}, {0, 10}, {140, 30}), "", 22, UiBuilder::kLabelColor);
  return card;
}

// Where the i-th day card goes in the content area: rows of three from the top.
eng::Vec2 DayPosition(int i) {
  const float x = (static_cast<float>(i % kColumns) - 1) * (kDaySize.x + kDayGap);
  const int row = i / kColumns;
  const float y = -static_cast<float>(row) * (kDaySize.y + kDayGap);
  return {x, y};
}

}  // namespace

DailyBonusScreen* BuildDailyBonusScreen(UiBuilder& ui, eng::GameObject* canvas) {
  eng::GameObject* root = style::ScreenRoot(ui, canvas, "DailyBonusScreen", true);
  auto* screen = root->AddComponent<DailyBonusScreen>();
  screen->id = std::string(screen_ids::kDailyBonus);
  BackButton(ui, root);
  style::TopLabel(ui, root, "Title", -110, {500, 60}, "DAILY BONUS", 44, style::kStar);
  screen->txtRemainTime = style::TopLabel(ui, root, "RemainTime", -170, {500, 40}, "", 26, UiBuilder::kLabelColor);

  screen->pools = kDays;
  screen->dailyBonusReward = {1, 1, 2, 1, 2, 2, 3, 2, 5};
  screen->dailyContent = ui.Element("DailyContent", root, {0.5f, 1}, {0.5f, 1}, {0, -210}, {500, 500});
  // Each clone takes the next place of the grid.
  screen->dailyBonusObject = [made = 0](eng::Engine& engine) mutable {
    eng::GameObject* card = DayTemplate(engine);
    card->GetComponent<eng::RectArea>()->anchoredPosition = DayPosition(made++ % kDays);
    return card;
  };
  screen->ImageButtonCollect = {sprites::kButton, sprites::kOutline};
  screen->ImageButtonCollectx2 = {sprites::kButton, sprites::kOutline};

  // The collect button shows its picture on its first child.
  eng::GameObject* collect = ui.Element("CollectButton", root, {0.5f, 0}, {0.5f, 0.5f}, {-120, 110}, {210, 80});
  screen->btn_collect = ui.Picture(collect, sprites::kSquare, {0, 0, 0, 0});
  collect->AddComponent<eng::Button>()->onClick.AddListener([screen] { screen->OnDailyRewardPressed(); });
  eng::GameObject* face = ui.Fill("Face", collect);
  ui.Picture(face, sprites::kButton, style::kGo);
  ui.Label(ui.Inset("Label", face, UiBuilder::kLabelMargin), "Collect", 28, UiBuilder::kLabelColor);

  eng::Button* doubled = style::ColorButton(ui, "CollectX2Button", root, {0.5f, 0}, {120, 110}, {210, 80}, "x2 (video)",
                                            style::kVideo, [screen] { screen->OnDailyDoubleRewardPressed(); });
  screen->btn_collect_x2 = doubled->gameObject()->GetComponent<eng::Image>();
  return screen;
}

}  // namespace exitrow
