#pragma once

#include <array>
#include <string_view>

namespace exitrow {

// Every screen and popup id the game addresses, in one place. The screen manager's and the popup
// manager's tables in the game scene hold exactly these.
namespace screen_ids {
inline constexpr std::string_view kMain = "main";
inline constexpr std::string_view kLevels = "levels";
inline constexpr std::string_view kGame = "game";
inline constexpr std::string_view kPacks = "packs";
inline constexpr std::string_view kDailyBonus = "dailybonus";

inline constexpr std::array kAll{kMain, kLevels, kGame, kPacks, kDailyBonus};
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

inline constexpr std::array kAll{kWin,      kHint,      kAlert,       kLock,  kNoInternet,
                                 kSettings, kOfferWall, kAchievement, kPause, kGdpr};
}  // namespace popup_ids

}  // namespace exitrow
