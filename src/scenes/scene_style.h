#pragma once

#include <string>

#include "engine/color.h"
#include "engine/game_object.h"
#include "scenes/ui_builder.h"

namespace exitrow {
class AdjustRectTransformForSafeArea;
}  // namespace exitrow

namespace exitrow::style {

// The colours and the few shapes the game scene's screens and popups share.
inline constexpr eng::Color kBackground{0.15f, 0.17f, 0.22f, 1};
inline constexpr eng::Color kOverlay{0.02f, 0.03f, 0.05f, 0.62f};
inline constexpr eng::Color kPopup{0.96f, 0.96f, 0.98f, 1};
inline constexpr eng::Color kPopupText{0.13f, 0.15f, 0.2f, 1};
inline constexpr eng::Color kStar{0.98f, 0.73f, 0.13f, 1};
inline constexpr eng::Color kGo{0.2f, 0.58f, 0.36f, 1};
// Stars written on the light panels: the star's yellow is too light there to read.
inline constexpr eng::Color kStarText{0.6f, 0.38f, 0.0f, 1};
inline constexpr eng::Color kVideo{0.55f, 0.36f, 0.82f, 1};
inline constexpr eng::Color kLocked{0.36f, 0.38f, 0.43f, 1};
inline constexpr eng::Color kHighlight{0.98f, 0.73f, 0.13f, 1};

// Room kept for the banner ad under the menus, in canvas units, phones and tablets alike. The banner
// takes a sixteenth of the screen's height; the canvas is fitted into the safe area (at least 960 units
// tall there), so that is 60 units without a notch and 76 with one of ordinary depth.
inline constexpr float kBannerRoom = 76;

// Keeps the rect area of `object` clear of notches and rounded corners.
AdjustRectTransformForSafeArea* KeepSafe(eng::GameObject* object);
// A screen: a full-canvas element, with an opaque backdrop unless it lets the board show through.
eng::GameObject* ScreenRoot(UiBuilder& ui, eng::GameObject* canvas, const std::string& name, bool backdrop);
// A popup: a dimmed screen with a rounded panel of the given size in the middle; returns the popup's
// object and sets `panel`.
eng::GameObject* PopupPanel(UiBuilder& ui, eng::GameObject* parent, const std::string& name, eng::Vec2 size,
                            eng::GameObject*& panel);
// A line of text in an element of the given size, its centre at `position` from the top centre.
eng::Text* TopLabel(UiBuilder& ui, eng::GameObject* parent, const std::string& name, float y, eng::Vec2 size,
                    const std::string& text, int fontSize, eng::Color color);
// The game's title mark, the same wherever it is shown: the logo with the name under it, in one
// element of kTitleMarkSize whose top centre is at `top` from the anchor.
inline constexpr eng::Vec2 kTitleMarkSize{500, 220};
eng::GameObject* TitleMark(UiBuilder& ui, eng::GameObject* parent, eng::Vec2 anchor, eng::Vec2 top);
// A button tinted with `color`.
eng::Button* ColorButton(UiBuilder& ui, const std::string& name, eng::GameObject* parent, eng::Vec2 anchor,
                         eng::Vec2 position, eng::Vec2 size, const std::string& label, eng::Color color,
                         std::function<void()> onPress);

}  // namespace exitrow::style
