#pragma once

#include <string>
#include <vector>

#include "backend/main_manager.h"
#include "backend/playfab_manager.h"
#include "engine/popup_manager.h"
#include "engine/text.h"
#include "platform/headless/headless_platform.h"
#include "progression/game_manager.h"
#include "scenes/play_popups/popup_win.h"
#include "testing/scene_fixture.h"
#include "ui/popups/internet_connection_popup.h"
#include "ui/popups/popup_message.h"

namespace exitrow::testing {

// A level text whose main block stands at (0, 3) with the way out free, plus the closing entry that
// stands for no block.
std::string LevelText();
// A hint text of `steps` steps.
std::string HintText(int steps);
// A mode of `levels` levels whose solutions have `steps` steps.
GameModeInfor Mode(std::string name, int levels, int steps = 1);

// The game scene's progression side on the headless platform: the popup manager with the "win",
// "alert" and "nointernet" popups, the four game-screen labels, and a GameManager over the given
// modes. The account's balance table is scripted directly; "LV"/"DM" changes go to the headless
// backend.
class ProgressionTest : public SceneFixture {
 protected:
  ProgressionTest();
  void TearDown() override;

  // Builds the GameManager (its catalogue is built when the build scope ends).
  GameManager* BuildGame(std::vector<GameModeInfor> modes, bool testMode = false);
  // Answers the oldest pending currency change with its requested amount added to `balance`.
  void AnswerCurrency(int balance);
  // Amounts of the pending AddUserVirtualCurrency calls for `code`, in order.
  std::vector<int> PendingAdds(const std::string& code) const;

  platform::headless::HeadlessPlatform platform;
  PlayFabManager account;
  ScopedAccount accountInstalled{account};
  eng::PopupManager* popups = nullptr;
  PopupWin* win = nullptr;
  PopupMessage* message = nullptr;
  InternetConnectionPopup* noInternet = nullptr;
  eng::Text* levelText = nullptr;
  eng::Text* packText = nullptr;
  eng::Text* moveText = nullptr;
  eng::Text* bestMoveText = nullptr;
  GameManager* game = nullptr;
};

}  // namespace exitrow::testing
