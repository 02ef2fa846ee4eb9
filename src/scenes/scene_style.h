#pragma once

#include <string>

#include "engine/color.h"
#include "engine/game_object.h"
#include "scenes/ui_builder.h"

namespace exitrow::style {

// The colours and the few shapes the game scene's screens and popups share.
inline constexpr eng::Color kBackground{0.15f, 0.17f, 0.22f, 1};
inline constexpr eng::Color kOverlay{0.02f, 0.03f, 0.05f, 0.62f};
inline constexpr eng::Color kPopup{0.96f, 0.96f, 0.98f, 1};
inline constexpr eng::Color kPopupText{0.13f, 0.15f, 0.2f, 1};
inline constexpr eng::Color kStar{0.98f, 0.73f, 0.13f, 1};
inline constexpr eng::Color kGo{0.25f, 0.66f, 0.42f, 1};
inline constexpr eng::Color kVideo{0.55f, 0.36f, 0.82f, 1};
inline constexpr eng::Color kLocked{0.36f, 0.38f, 0.43f, 1};
inline constexpr eng::Color kHighlight{0.98f, 0.73f, 0.13f, 1};

// Room kept for the banner ad under the menus, in canvas units: a sixteenth of the tallest phone's
// canvas, and of a tablet's.
inline constexpr float kBannerRoom = 76;
inline constexpr float kBannerRoomTablet = 62;

// A screen: a full-canvas element, with an opaque backdrop unless it lets the board show through.
eng::GameObject* ScreenRoot(UiBuilder& ui, eng::GameObject* canvas, const std::string& name, bool backdrop);
// A popup: a dimmed screen with a rounded panel of the given size in the middle; returns the popup's
// object and sets `panel`.
eng::GameObject* PopupPanel(UiBuilder& ui, eng::GameObject* parent, const std::string& name, eng::Vec2 size,
                            eng::GameObject*& panel);
// A line of text in an element of the given size, its centre at `position` from the top centre.
eng::Text* TopLabel(UiBuilder& ui, eng::GameObject* parent, const std::string& name, float y, eng::Vec2 size,
                    const std::string& text, int fontSize, eng::Color color);
// A button tinted with `color`.
eng::Button* ColorButton(UiBuilder& ui, const std::string& name, eng::GameObject* parent, eng::Vec2 anchor,
                         eng::Vec2 position, eng::Vec2 size, const std::string& label, eng::Color color,
                         std::function<void()> onPress);

}  // namespace exitrow::style
