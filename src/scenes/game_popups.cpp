/*
 * Builds the object trees of the game's popups and lists them in a table that pairs each popup id
 * with its builder, the situation it is seen in and named calls that show it. The builders share
 * one path: PopupPanel makes the object and hands back its panel through the reference argument,
 * MakePopup puts the popup component on the object, and texts and buttons then go on the panel.
 * Parts that change later are stored in the component's fields, while button handlers call back
 * into the popup, a manager or the static Popups functions.
 */
#include "scenes/ui_table.h"

#include <cmath>
#include <string>

#include "backend/main_manager.h"
#include "engine/engine.h"
#include "engine/screen_manager.h"
#include "monetisation/web_view_offer_wall.h"
#include "monetisation/youmi_sdk_manager.h"
#include "scenes/play_popups/hint_popup.h"
#include "scenes/play_popups/popup_pause.h"
#include "scenes/play_popups/popup_win.h"
#include "scenes/scene_style.h"
#include "scenes/sprites.h"
#include "support/sound_manager.h"
#include "ui/popups/achievement_popup.h"
#include "ui/popups/free_stars_btn.h"
#include "ui/popups/internet_connection_popup.h"
#include "ui/popups/offer_wall_popup.h"
#include "ui/popups/popup_gdpr.h"
#include "ui/popups/popup_lock.h"
#include "ui/popups/popup_message.h"
#include "ui/popups/popup_settings.h"
#include "ui/popups/popups.h"
#include "ui/popups/switch_state_text.h"
#include "ui/ui_ids.h"

namespace exitrow {
namespace {

using style::ColorButton;
using style::kPopupText;
using style::PopupPanel;
using style::TopLabel;

// Returns the concrete type, so a builder can fill the popup's own fields without a cast; the
// conversion to eng::PopupBase waits until the table's lambdas. The id is copied into a string, so
// the popup does not depend on the view's text.
template <typename T>
T* MakePopup(eng::GameObject* object, std::string_view id) {
  auto* popup = object->AddComponent<T>();
  popup->id = std::string(id);
  return popup;
}

// A close button in the bottom row of a panel.
eng::Button* CloseButton(UiBuilder& ui, eng::GameObject* panel, eng::PopupBase* popup, float x = 0,
                         const std::string& label = "Close") {
  // The handler keeps a raw pointer to the popup, so the button must not outlive it. A caller
  // moves the button sideways with x when the bottom row is shared, as Message does.
  return ui.Button("CloseButton", panel, {0.5f, 0}, {x, 56}, {180, 68}, label, [popup] { popup->Hide(true); });
}

// The component receives pointers to the stars, the spark ring, both move texts and the claim
// button. A part added here that PopupWin should change needs its field assigned as well.
PopupWin* Win(UiBuilder& ui, eng::GameObject* parent) {
  eng::GameObject* panel = nullptr;
  auto* win = MakePopup<PopupWin>(PopupPanel(ui, parent, "PopupWin", {440, 430}, panel), popup_ids::kWin);
  // The flag is cleared here, in NoInternet and in Consent, none of which gets a CloseButton: the
  // player goes on through the panel's own buttons.
  win->closeOnBack = false;
  TopLabel(ui, panel, "Title", -40, {400, 50}, "Level complete!", 36, kPopupText);
  // A three-star win's burst: sparks in a ring round the stars, under them.
  win->celebration = ui.Element("Celebration", panel, {0.5f, 1}, {0.5f, 0.5f}, {0, -120}, {360, 180});
  constexpr int kSparks = 10;
  for (int i = 0; i < kSparks; ++i) {
    // Spaces the sparks 36 degrees apart on an ellipse: spark 0 lands at (170, 0) and spark 5
    // opposite it at (-170, 0). Size and colour alternate with i, which closes evenly only while
    // kSparks is even; an odd count would put two alike next to each other.
    const float angle = 6.2831853f * static_cast<float>(i) / kSparks;
    const eng::Vec2 at{170 * std::cos(angle), 82 * std::sin(angle)};
    const float side = i % 2 == 0 ? 30.0f : 20.0f;
    ui.Picture(ui.Element("Spark", win->celebration, {0.5f, 0.5f}, {0.5f, 0.5f}, at, {side, side}), sprites::kStar,
               i % 2 == 0 ? style::kStar : style::kVideo)
        ->raycastTarget = false;
  }
  win->celebration->SetActive(false);
  // Made after the ring because later elements draw over earlier ones. Star i stands at (i - 1) *
  // 100, that is -100, 0 and 100, and win->stars holds them from left to right.
  for (int i = 0; i < 3; ++i) {
    eng::GameObject* star = ui.Element("Star" + std::to_string(i + 1), panel, {0.5f, 1}, {0.5f, 0.5f},
                                       {static_cast<float>(i - 1) * 100, -120}, {84, 84});
    ui.Picture(star, sprites::kStar, style::kStar);
    win->stars.push_back(star);
  }
  // TopLabel takes a height but no sideways position, so the whole anchored position is
  // overwritten afterwards and -200 has to be repeated there. The two texts are 200 wide and 200
  // apart, so they meet without overlapping.
  win->moveText = TopLabel(ui, panel, "WinMoves", -200, {200, 40}, "", 26, kPopupText);
  win->moveText->gameObject()->GetComponent<eng::RectArea>()->anchoredPosition = {-100, -200};
  win->bestMoveText = TopLabel(ui, panel, "WinBest", -200, {200, 40}, "", 26, kPopupText);
  win->bestMoveText->gameObject()->GetComponent<eng::RectArea>()->anchoredPosition = {100, -200};
  win->claimButton = ColorButton(ui, "ClaimButton", panel, {0.5f, 0}, {0, 150}, {360, 72}, "", style::kVideo,
                                 [win] { win->ClaimStars(); });
  // ColorButton returns only the button, so its label is found among the children. The caption
  // starts empty and is the popup's to write.
  win->claimButtonText = win->claimButton->gameObject()->GetComponentInChildren<eng::Text>();
  ColorButton(ui, "NextButton", panel, {0.5f, 0}, {0, 58}, {240, 72}, "Next", style::kGo, [win] { win->OnNext(); });
  return win;
}

// The panel only asks; what a press on the video button leads to is decided in
// HintPopup::OnAdClick, while the close button just hides the popup.
HintPopup* Hint(UiBuilder& ui, eng::GameObject* parent) {
  eng::GameObject* panel = nullptr;
  auto* hint = MakePopup<HintPopup>(PopupPanel(ui, parent, "PopupHint", {440, 300}, panel), popup_ids::kHint);
  TopLabel(ui, panel, "Text", -70, {400, 90}, "No hints left.\nWatch a video for one more?", 26, kPopupText);
  ColorButton(ui, "VideoButton", panel, {0.5f, 0}, {0, 140}, {300, 68}, "Watch video", style::kVideo,
              [hint] { hint->OnAdClick(); });
  CloseButton(ui, panel, hint);
  return hint;
}

// One popup serves general notices, the update notice and the blocked level, as its three views in
// the table show. That is why the text starts empty and the two bottom buttons are handed over as
// game objects, which the popup can switch on or off.
PopupMessage* Message(UiBuilder& ui, eng::GameObject* parent) {
  eng::GameObject* panel = nullptr;
  auto* message = MakePopup<PopupMessage>(PopupPanel(ui, parent, "PopupMessage", {460, 420}, panel), popup_ids::kAlert);
  // Notices of the host can be long: room for seven lines.
  message->textLabel = TopLabel(ui, panel, "MessageText", -118, {420, 216}, "", 25, kPopupText);
  // kLongNotice contains no line breaks of its own, so it relies on wrapping to stay within the
  // 420-wide label.
  message->textLabel->wrap = true;
  ColorButton(ui, "MessageButton", panel, {0.5f, 0}, {0, 140}, {260, 68}, "OK", style::kGo,
              [message] { message->OnButtonClick(); });
  message->_closeButton = CloseButton(ui, panel, message, -110)->gameObject();
  // Shares the bottom row with the close button: centres at -110 and 110 and widths of 180 leave a
  // gap of 40. The handler does not itself hide the message.
  message->offerWallBtn = ui.Button("MessageOfferWallButton", panel, {0.5f, 0}, {110, 56}, {180, 68}, "Free stars", [] {
                              Popups::ShowOfferWall();
                            })->gameObject();
  return message;
}

// The number is a label apart from its caption, so an update replaces only the count; "0" is just
// the text it starts with.
PopupLock* Lock(UiBuilder& ui, eng::GameObject* parent) {
  eng::GameObject* panel = nullptr;
  auto* lock = MakePopup<PopupLock>(PopupPanel(ui, parent, "PopupLock", {440, 300}, panel), popup_ids::kLock);
  TopLabel(ui, panel, "Text", -56, {400, 70}, "This pack is locked.\nCollect more stars to open it.", 24, kPopupText);
  TopLabel(ui, panel, "Caption", -120, {400, 30}, "Your stars", 20, kPopupText);
  lock->starHaveText = TopLabel(ui, panel, "StarHave", -160, {400, 50}, "0", 40, style::kStarText);
  CloseButton(ui, panel, lock);
  return lock;
}

// Retry is the only button, so the panel offers no other way out than what CheckInternetConnection
// does.
InternetConnectionPopup* NoInternet(UiBuilder& ui, eng::GameObject* parent) {
  eng::GameObject* panel = nullptr;
  auto* popup = MakePopup<InternetConnectionPopup>(PopupPanel(ui, parent, "PopupNoInternet", {460, 260}, panel),
                                                   popup_ids::kNoInternet);
  popup->closeOnBack = false;
  TopLabel(ui, panel, "Text", -70, {420, 80}, "No internet connection", 28, kPopupText);
  ColorButton(ui, "RetryButton", panel, {0.5f, 0}, {0, 60}, {220, 68}, "Retry", style::kGo,
              [popup] { popup->CheckInternetConnection(); });
  return popup;
}

// A switch of the sound manager: its name on the left, its state written and pictured on the right
// (the sound manager swaps the picture between the on and the off switch).
void SoundSwitch(UiBuilder& ui, eng::GameObject* panel, const std::string& name, float y, const std::string& label,
                 SoundManager* sound, bool music) {
  // The handler looks up SoundManager::instance at the press instead of using `sound`, which may
  // be null while the popup is being built. Without a manager the press does nothing.
  eng::Button* button = ui.Button(name, panel, {0.5f, 1}, {0, y}, {300, 68}, label, [music] {
    if (SoundManager::instance == nullptr) return;
    if (music) {
      SoundManager::instance->OnEventMusic();
    } else {
      SoundManager::instance->OnEventSound();
    }
  });
  eng::GameObject* object = button->gameObject();
  // Searched before the state text is added below, so the only label to find is the button's own
  // name.
  auto* nameArea = object->GetComponentInChildren<eng::Text>()->gameObject()->GetComponent<eng::RectArea>();
  // Pulls the right edge of the name 150 units in and keeps its top offset. The switch picture
  // covers 16 to 92 units from the button's right edge, and the state text stands to the left of
  // it.
  nameArea->SetOffsetMax({-150, nameArea->offsetMax().y});
  eng::GameObject* icon = ui.Element("Switch", object, {1, 0.5f}, {1, 0.5f}, {-16, 2}, {76, 40});
  eng::Image* picture = ui.Picture(icon, sprites::kSwitchOn, eng::Color::White());
  picture->raycastTarget = false;
  // Gets the picture and the sprite that means "on", which is enough to word the state from
  // whatever the sound manager last put in the picture.
  auto* state = object->AddComponent<SwitchStateText>();
  state->picture = picture;
  state->onSprite = sprites::kSwitchOn;
  state->label = ui.Label(ui.Element("State", object, {1, 0.5f}, {1, 0.5f}, {-100, 2}, {56, 40}), "On", 24,
                          UiBuilder::kLabelColor);
  // `music` must pick the same side here as in the handler, or a press would change one setting
  // and redraw the other's switch. With no manager the switch is still built but is not
  // registered.
  if (sound != nullptr) (music ? sound->buttonMusic : sound->buttonSound).push_back(picture);
}

PopupSettings* Settings(UiBuilder& ui, eng::GameObject* parent, SoundManager* sound) {
  eng::GameObject* panel = nullptr;
  auto* settings =
      MakePopup<PopupSettings>(PopupPanel(ui, parent, "PopupSettings", {440, 340}, panel), popup_ids::kSettings);
  TopLabel(ui, panel, "Title", -40, {400, 50}, "Settings", 34, kPopupText);
  // The last argument selects sound (false) or music (true). Rows 80 apart with buttons 68 high
  // leave 12 between them.
  SoundSwitch(ui, panel, "SoundButton", -110, "Sound", sound, false);
  SoundSwitch(ui, panel, "MusicButton", -190, "Music", sound, true);
  CloseButton(ui, panel, settings);
  return settings;
}

OfferWallPopup* OfferWall(UiBuilder& ui, eng::GameObject* parent) {
  eng::GameObject* panel = nullptr;
  auto* popup =
      MakePopup<OfferWallPopup>(PopupPanel(ui, parent, "PopupOfferWall", {440, 420}, panel), popup_ids::kOfferWall);
  TopLabel(ui, panel, "Title", -40, {400, 50}, "Free stars", 34, kPopupText);
  TopLabel(ui, panel, "Text", -100, {400, 60}, "Complete offers from our partners\nto earn stars.", 22, kPopupText);
  // The walls are built after the popups, over them; the buttons find them when pressed.
  eng::Engine& engine = parent->GetEngine();
  // Turns a member function into a button handler that searches for the wall at each press and
  // does nothing if there is none. The engine is captured by reference and so has to outlive the
  // buttons; the reference stays good after this builder returns because it refers to the engine
  // itself.
  const auto web = [&engine](void (WebViewOfferWall::*show)()) {
    return [&engine, show] {
      if (auto* wall = engine.FindObjectOfType<WebViewOfferWall>()) (wall->*show)();
    };
  };
  eng::GameObject* pulse = ColorButton(ui, "OffersButton", panel, {0.5f, 1}, {0, -190}, {260, 72}, "See offers",
                                       style::kStar, web(&WebViewOfferWall::ShowBitlabsOfferWall))
                               ->gameObject();
  ui.Button("ToroxButton", panel, {0.5f, 1}, {-140, -280}, {130, 56}, "Torox",
            web(&WebViewOfferWall::ShowToroxOfferWall));
  ui.Button("AyetButton", panel, {0.5f, 1}, {0, -280}, {130, 56}, "ayeT", web(&WebViewOfferWall::ShowAyetOfferWall));
  // This wall belongs to another component, so web() cannot serve it, but the search at press time
  // works the same way.
  ui.Button("YoumiButton", panel, {0.5f, 1}, {140, -280}, {130, 56}, "Youmi", [&engine] {
    if (auto* youmi = engine.FindObjectOfType<YoumiSDKManager>()) youmi->ShowOfferWall();
  });
  // Goes on the "See offers" button alone. At an end scale of 1.08 its 260 units become about 281,
  // still well inside the 440-wide panel.
  auto* free = pulse->AddComponent<FreeStarsBtn>();
  free->isUseAnimation = true;
  free->endScale = 1.08f;
  free->duration = 0.6f;
  CloseButton(ui, panel, popup);
  return popup;
}

AchievementPopup* Achievement(UiBuilder& ui, eng::GameObject* parent) {
  eng::GameObject* panel = nullptr;
  auto* popup = MakePopup<AchievementPopup>(PopupPanel(ui, parent, "PopupAchievement", {460, 400}, panel),
                                            popup_ids::kAchievement);
  TopLabel(ui, panel, "Title", -40, {420, 50}, "Achievements", 34, kPopupText);
  const char* names[] = {"Noob", "Master", "Pro"};
  // Pointers to the popup's fields let one loop build the three rows and store each toggle and
  // label where it belongs. Names, toggles and labels must stay in the same order, and a further
  // rank needs an entry in all three arrays and a higher loop count.
  eng::Toggle** toggles[] = {&popup->noob, &popup->master, &popup->pro};
  eng::Text** labels[] = {&popup->noobText, &popup->masterText, &popup->proText};
  for (int i = 0; i < 3; ++i) {
    const float y = -110 - 70 * static_cast<float>(i);
    eng::GameObject* mark =
        ui.Element(std::string(names[i]) + "Toggle", panel, {0, 1}, {0.5f, 0.5f}, {50, y}, {40, 40});
    // Unlit until the rank is reached: the toggle's state is what the star shows.
    eng::Image* star = ui.Picture(mark, sprites::kStarEmpty, style::kLocked);
    *toggles[i] = mark->AddComponent<eng::Toggle>();
    (*toggles[i])->interactable = false;
    (*toggles[i])->onValueChanged.AddListener(*star, [star](bool on) {
      star->color = on ? style::kStar : style::kLocked;
      star->sprite = on ? sprites::kStar : sprites::kStarEmpty;
    });
    // The star is 40 wide and centred at 50, so it ends at 70; the text, placed by its left edge,
    // starts 16 further on at 86.
    eng::GameObject* text = ui.Element(std::string(names[i]) + "Text", panel, {0, 1}, {0, 0.5f}, {86, y}, {350, 56});
    // Each line starts just right of its star, as a list does.
    *labels[i] = ui.Label(text, std::string("Rank ") + names[i], 20, kPopupText);
    (*labels[i])->align = eng::TextAlign::Left;
  }
  CloseButton(ui, panel, popup);
  return popup;
}

PopupPause* Pause(UiBuilder& ui, eng::GameObject* parent) {
  eng::GameObject* panel = nullptr;
  auto* pause = MakePopup<PopupPause>(PopupPanel(ui, parent, "PopupPause", {400, 320}, panel), popup_ids::kPause);
  TopLabel(ui, panel, "Title", -40, {360, 50}, "Paused", 34, kPopupText);
  ColorButton(ui, "ResumeButton", panel, {0.5f, 1}, {0, -120}, {260, 68}, "Resume", style::kGo,
              [pause] { pause->Hide(false); });
  // Hides the pause popup before asking for the level list, so it is not left standing over that
  // screen. Without a screen manager the press only closes the popup.
  ui.Button("LevelsButton", panel, {0.5f, 1}, {0, -210}, {260, 68}, "Level list", [pause] {
    pause->Hide(false);
    if (auto* screens = eng::ScreenManager::Instance()) screens->Show(screen_ids::kLevels);
  });
  return pause;
}

// Accept and Decline are the same size and share the bottom row, 30 units apart. The policy button
// sits above them, apart from the two answers.
PopupGDPR* Consent(UiBuilder& ui, eng::GameObject* parent) {
  eng::GameObject* panel = nullptr;
  auto* gdpr = MakePopup<PopupGDPR>(PopupPanel(ui, parent, "PopupGDPR", {480, 400}, panel), popup_ids::kGdpr);
  gdpr->closeOnBack = false;
  TopLabel(ui, panel, "Title", -40, {440, 50}, "Your privacy", 34, kPopupText);
  TopLabel(ui, panel, "Text", -130, {440, 110},
           "We show ads to keep the game free.\nMay our partners use your data\nto show ads that suit you?", 22,
           kPopupText);
  ui.Button("PrivacyButton", panel, {0.5f, 1}, {0, -230}, {300, 56}, "Privacy policy",
            [gdpr] { gdpr->OnPrivacyPolicy(); });
  ColorButton(ui, "AcceptButton", panel, {0.5f, 0}, {110, 56}, {190, 68}, "Accept", style::kGo,
              [gdpr] { gdpr->OnAccept(); });
  ui.Button("DeclineButton", panel, {0.5f, 0}, {-110, 56}, {190, 68}, "Decline", [gdpr] { gdpr->OnDecline(); });
  return gdpr;
}

}  // namespace

// The table is made on the first call and the same one is returned afterwards. Making it builds no
// popups: a row's builder runs only when a caller invokes it with the parts to build from.
const std::vector<PopupRow>& PopupTable() {
  // The longest notice the desktop host gives.
  static constexpr const char* kLongNotice =
      "Your saved progress cannot be read by this version of the game; it is left as it was. You can "
      "play on, but progress made now is kept only while the game runs.";
  // Each build lambda gives its builder just the parts it needs (Settings alone takes the sound
  // manager) and converts the result to eng::PopupBase. Show functions without arguments are
  // listed directly, and the others are wrapped with sample values, such as ShowWin(3, 12, 12) for
  // "win-3stars". Being static, kLongNotice can be used in its lambda without a capture.
  static const std::vector<PopupRow> kTable = {
      {popup_ids::kWin,
       [](UiParts& p) -> eng::PopupBase* { return Win(p.ui, p.parent); },
       Seen::InPlay,
       {{"win", [] { return Popups::ShowWin(2, 14, 12); }}, {"win-3stars", [] { return Popups::ShowWin(3, 12, 12); }}}},
      {popup_ids::kHint,
       [](UiParts& p) -> eng::PopupBase* { return Hint(p.ui, p.parent); },
       Seen::InPlay,
       {{"hint", Popups::ShowHint}}},
      {popup_ids::kAlert,
       [](UiParts& p) -> eng::PopupBase* { return Message(p.ui, p.parent); },
       Seen::OverTitle,
       {{"notice", [] { return Popups::ShowNotice(kLongNotice); }},
        {"update", Popups::ShowUpdateNotice},
        {"blocked", Popups::ShowBlockedLevel}}},
      {popup_ids::kLock,
       [](UiParts& p) -> eng::PopupBase* { return Lock(p.ui, p.parent); },
       Seen::OverTitle,
       {{"lock", [] { return Popups::ShowLock(3); }}}},
      {popup_ids::kNoInternet,
       [](UiParts& p) -> eng::PopupBase* { return NoInternet(p.ui, p.parent); },
       Seen::OverTitle,
       {{"nointernet", Popups::ShowNoInternet}}},
      {popup_ids::kSettings,
       [](UiParts& p) -> eng::PopupBase* { return Settings(p.ui, p.parent, p.sound); },
       Seen::OverTitle,
       {{"settings", Popups::ShowSettings}}},
      {popup_ids::kOfferWall,
       [](UiParts& p) -> eng::PopupBase* { return OfferWall(p.ui, p.parent); },
       Seen::OverTitle,
       {{"offerwall", Popups::ShowOfferWall}}},
      {popup_ids::kAchievement,
       [](UiParts& p) -> eng::PopupBase* { return Achievement(p.ui, p.parent); },
       Seen::OverTitle,
       {{"achievement", Popups::ShowAchievement}}},
      {popup_ids::kPause,
       [](UiParts& p) -> eng::PopupBase* { return Pause(p.ui, p.parent); },
       Seen::InPlay,
       {{"pause", Popups::ShowPause}}},
      {popup_ids::kGdpr,
       [](UiParts& p) -> eng::PopupBase* { return Consent(p.ui, p.parent); },
       Seen::AtStart,
       {{"gdpr", Popups::ShowGdpr}}},
  };
  return kTable;
}

}  // namespace exitrow
