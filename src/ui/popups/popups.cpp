/*
 * Turns each typed call into a popup id and a parameter list for the engine's popup manager, which
 * is looked up anew on every call, so no pointer to it is kept. The alert popup serves several
 * notices, so it is shown first and then given its form through PopupMessage::instance, while the
 * lock popup gets its star total before it is shown.
 */
#include "ui/popups/popups.h"

#include <any>

#include "base/log.h"
#include "engine/popup_manager.h"
#include "ui/popups/popup_lock.h"
#include "ui/popups/popup_message.h"
#include "ui/ui_ids.h"

namespace exitrow::Popups {
namespace {

eng::PopupManager* Manager() {
  eng::PopupManager* popups = eng::PopupManager::Instance();
  if (popups == nullptr) eng::Log::Warning("Popups: there is no popup manager in the scene.");
  return popups;
}

bool Show(std::string_view id, eng::PopupParams params = {}) {
  eng::PopupManager* popups = Manager();
  return popups != nullptr && popups->Show(id, std::move(params));
}

// Null means either that the alert did not open or that no PopupMessage is awake; in the second
// case the popup stays open although the callers report false.
PopupMessage* ShowMessage() {
  if (!Show(popup_ids::kAlert)) return nullptr;
  if (PopupMessage::instance == nullptr) eng::Log::Warning("Popups: the \"alert\" popup is not a message popup.");
  return PopupMessage::instance;
}

bool ShowMessage(bool blockedLevel) {
  PopupMessage* message = ShowMessage();
  if (message != nullptr) message->UpdatePopup(blockedLevel);
  return message != nullptr;
}

}  // namespace

bool ShowWin(int star, int moves, int bestMoves) {
  return Show(popup_ids::kWin, eng::PopupParams{std::any(star), std::any(moves), std::any(bestMoves)});
}
bool ShowHint() { return Show(popup_ids::kHint); }
bool ShowUpdateNotice() { return ShowMessage(false); }
bool ShowBlockedLevel() { return ShowMessage(true); }

bool ShowNotice(std::string text) {
  PopupMessage* message = ShowMessage();
  if (message != nullptr) message->ShowNotice(std::move(text));
  return message != nullptr;
}

// Without a lock popup instance the popup is still asked for, only the total is not written.
bool ShowLock(int starTotal) {
  if (PopupLock::instance != nullptr) PopupLock::instance->ShowStarHaveText(starTotal);
  return Show(popup_ids::kLock);
}

bool ShowNoInternet() { return Show(popup_ids::kNoInternet); }
bool ShowSettings() { return Show(popup_ids::kSettings); }
bool ShowOfferWall() { return Show(popup_ids::kOfferWall); }
bool ShowAchievement() { return Show(popup_ids::kAchievement); }
bool ShowPause() { return Show(popup_ids::kPause); }
bool ShowGdpr() { return Show(popup_ids::kGdpr); }

// Asks the engine directly rather than through Manager(), so closing without a manager is quiet.
bool Hide(std::string_view id) {
  eng::PopupManager* popups = eng::PopupManager::Instance();
  return popups != nullptr && popups->Hide(id);
}

bool HideAll() {
  eng::PopupManager* popups = eng::PopupManager::Instance();
  if (popups == nullptr) return false;
  popups->HideAll();
  return true;
}

}  // namespace exitrow::Popups
