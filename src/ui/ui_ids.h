#pragma once

#include <string_view>

namespace exitrow {

// Every screen and popup id the game addresses, in one place. The game scene's tables of screens
// and popups (scenes/ui_table.h) give each its builder and the typed calls that open it.
namespace screen_ids {
inline constexpr std::string_view kMain = "main";
inline constexpr std::string_view kLevels = "levels";
inline constexpr std::string_view kGame = "game";
inline constexpr std::string_view kPacks = "packs";
inline constexpr std::string_view kDailyBonus = "dailybonus";
inline constexpr std::string_view kEditor = "editor";
}  // namespace screen_ids

namespace popup_ids {
inline constexpr std::string_view kWin = "win";
inline constexpr std::string_view kHint = "hint";
inline constexpr std::string_view kAlert = "alert";
inline constexpr std::string_view kLock = "lock";
inline constexpr std::string_view kNoInternet = "nointernet";
inline constexpr std::string_view kSettings = "settings";
inline constexpr std::string_view kOfferWall = "OfferWall";
inline constexpr std::string_view kAchievement = "achievement";
inline constexpr std::string_view kPause = "pause";
inline constexpr std::string_view kGdpr = "gdpr";
}  // namespace popup_ids

}  // namespace exitrow
