#pragma once

#include <string>
#include <string_view>

namespace exitrow {

// The game's way of opening its popups: one typed call per popup id, taking that popup's parameters
// as arguments, so a caller cannot hand a popup a list of the wrong shape. Each returns false (with
// a warning) when the scene has no popup manager or no popup of that id.
namespace Popups {

// "win": the star rating, the moves of the attempt, the best moves after it.
bool ShowWin(int star, int moves, int bestMoves);
bool ShowHint();
// "alert" in its update form (only leads to the store).
bool ShowUpdateNotice();
// "alert" in its blocked-level form, with MainManager::diamondRequired stars missing.
bool ShowBlockedLevel();
// "alert" with any other notice and a close button.
bool ShowNotice(std::string text);
// "lock" with the player's star total.
bool ShowLock(int starTotal);
bool ShowNoInternet();
bool ShowSettings();
bool ShowOfferWall();
bool ShowAchievement();
bool ShowPause();
// "gdpr": the consent question, which the popup also asks by itself until it has an answer.
bool ShowGdpr();

// Closes one popup by id, as not cancelled; false when it was not open.
bool Hide(std::string_view id);
bool HideAll();

}  // namespace Popups

}  // namespace exitrow
