#pragma once

// The pictures the scene content names. Most are artwork files, content/art/<name>.svg (written by
// scripts/make-art), rasterised by the host at the size they are drawn at; the parametric shapes
// (and any picture in a build that cannot read the files) the host paints itself, tinted with the
// image's colour. These names are the whole contract between the scene builders and the host.
namespace exitrow::sprites {

// Parametric shapes, painted by the host.
inline constexpr const char* kSquare = "square";    // a filled rectangle (also any unknown name)
inline constexpr const char* kRounded = "rounded";  // a filled rectangle with rounded corners
inline constexpr const char* kOutline = "outline";  // the border of a rounded rectangle
inline constexpr const char* kCircle = "circle";    // a filled ellipse inscribed in its box
inline constexpr const char* kArrow = "arrow";      // a right-pointing arrow filling its box

// Artwork drawn in greys, for the scene to tint (white takes the tint itself).
inline constexpr const char* kBlockAlongX2 = "block-h2";
inline constexpr const char* kBlockAlongX3 = "block-h3";
inline constexpr const char* kBlockAlongY2 = "block-v2";
inline constexpr const char* kBlockAlongY3 = "block-v3";
inline constexpr const char* kBlockMain = "block-main";  // banded, so it stands apart without colour
inline constexpr const char* kButton = "button";         // a raised slab with a lip below
inline constexpr const char* kCard = "card";             // a card on a screen
inline constexpr const char* kFrame = "frame";           // a thin ring round a card (the current one)
inline constexpr const char* kPanel = "panel";           // a popup's panel
inline constexpr const char* kStar = "star";             // a cut five-pointed star, point up (lit)
inline constexpr const char* kStarEmpty = "star-empty";  // a star not earned
inline constexpr const char* kLock = "lock";             // a padlock

// Artwork with its own colours, drawn with a white tint.
inline constexpr const char* kBoard = "board";
inline constexpr const char* kCell = "cell";
inline constexpr const char* kExit = "exit";
inline constexpr const char* kHand = "hand";  // a glove pointing up with its index finger (the hint)
inline constexpr const char* kTick = "tick";  // done: a white tick on green
inline constexpr const char* kRewardHint = "reward-hint";
inline constexpr const char* kSwitchOn = "switch-on";
inline constexpr const char* kSwitchOff = "switch-off";
inline constexpr const char* kLogo = "logo";  // the title mark over the game's name
inline constexpr const char* kIcon = "icon";  // the app's icon

}  // namespace exitrow::sprites
