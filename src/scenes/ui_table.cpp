/*
 * Lists the game scene's screens in drawing order, tying each id to the function that builds the
 * screen and to the place where a player meets it. Builders take their inputs from the UiParts
 * they are given, and the game row also writes its result back there.
 */
#include "scenes/ui_table.h"

#include "scenes/screens/board_editor_screen.h"
#include "scenes/screens/daily_bonus_screen.h"
#include "scenes/screens/game_screen.h"
#include "scenes/screens/level_screen.h"
#include "scenes/screens/main_screen.h"
#include "scenes/screens/pack_screen.h"
#include "ui/ui_ids.h"

namespace exitrow {

// The table is made at the first call and lives until the program ends, so the reference stays
// valid. The lambdas capture nothing, which lets them convert to the plain function pointer in
// ScreenRow, and their stated return type turns each concrete screen into an eng::ScreenBase
// pointer.
const std::vector<ScreenRow>& ScreenTable() {
  static const std::vector<ScreenRow> kTable = {
      // Built first, so the screens after it are drawn over it.
      {screen_ids::kGame,
       [](UiParts& p) -> eng::ScreenBase* {
         // Stores the whole set of parts, not just the screen, so p.gameScreen is filled only
         // after this row has been built.
         p.gameScreen = BuildGameScreen(p.ui, p.parent, p.playing);
         return p.gameScreen.screen;
       },
       Seen::OnTheWayToPlay},
      {screen_ids::kMain, [](UiParts& p) -> eng::ScreenBase* { return BuildMainScreen(p.ui, p.parent); },
       Seen::AtStart},
      {screen_ids::kLevels, [](UiParts& p) -> eng::ScreenBase* { return BuildLevelScreen(p.ui, p.parent, p.modes); },
       Seen::OnTheWayToPlay},
      {screen_ids::kPacks, [](UiParts& p) -> eng::ScreenBase* { return BuildPackScreen(p.ui, p.parent); },
       Seen::OverTitle},
      {screen_ids::kDailyBonus, [](UiParts& p) -> eng::ScreenBase* { return BuildDailyBonusScreen(p.ui, p.parent); },
       Seen::OverTitle},
      {screen_ids::kEditor, [](UiParts& p) -> eng::ScreenBase* { return BuildBoardEditorScreen(p.ui, p.parent); },
       Seen::OverTitle},
  };
  return kTable;
}

}  // namespace exitrow
