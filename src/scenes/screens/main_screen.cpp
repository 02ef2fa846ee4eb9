/*
 * Serves the title screen's buttons and the daily board's label. The daily list is loaded once in
 * Awake, while the date is read afresh for each label and each click. A click solves the day's
 * board first, then hands board and solution steps to GameManager as a free board, with a callback
 * that records the day. The remaining handlers pass straight on to the popups, the level list or
 * MainManager.
 */
#include "scenes/screens/main_screen.h"

#include <fmt/format.h>

#include "backend/main_manager.h"
#include "base/log.h"
#include "core/boards/calendar.h"
#include "core/solver/board_solver.h"
#include "engine/engine.h"
#include "engine/screen_manager.h"
#include "progression/daily_boards.h"
#include "progression/game_manager.h"
#include "ui/popups/popups.h"
#include "ui/ui_ids.h"

namespace exitrow {

void MainScreen::Awake() {
  GetEngine().GetApp().targetFrameRate = kTargetFrameRate;
  daily_ = DailyBoards::LoadList();
}

void MainScreen::Show(bool back, bool immediate) {
  ShowDailyBoard();
  ScreenBase::Show(back, immediate);
}

void MainScreen::ShowDailyBoard() {
  if (dailyText == nullptr) return;
  // An empty daily_ means there is no list to play from; OnDailyBoardClicked then does nothing.
  if (!daily_) {
    dailyText->text = "No daily board";
    return;
  }
  const int today = DailyBoards::Today();
  const boards::DailyStreak streak = DailyBoards::LoadStreak();
  const int days = streak.Current(today);
  // A streak of 1 reads "1 day", while 0 and 3 read "0 days" and "3 days".
  dailyText->text = fmt::format("Daily board {0}\nStreak: {1} day{2}{3}", boards::DateText(boards::DateOfDay(today)),
                                days, days == 1 ? "" : "s", streak.SolvedOn(today) ? ", solved today" : "");
}

void MainScreen::OnDailyBoardClicked() {
  if (!daily_ || GameManager::instance == nullptr) return;
  const int today = DailyBoards::Today();
  const boards::DailyBoard* board = daily_->For(today);
  if (board == nullptr) return;
  // The list's boards have small sets: solving one here takes well under a millisecond.
  solver::BoardSolver solver;
  solver::SolveResult solved = solver.Solve(board->board);
  if (!solved.solvable) {
    eng::Log::Error("MainScreen: the daily board of {} cannot be solved.", boards::DateText(boards::DateOfDay(today)));
    return;
  }
  // The callback keeps the day number read at the click, so a board finished after midnight still
  // counts for the day it was started.
  GameManager::instance->PlayFreeBoard({"Daily " + boards::DateText(boards::DateOfDay(today)), board->board,
                                        std::move(solved.steps), std::string(screen_ids::kMain),
                                        [today](int /*moves*/) { DailyBoards::RecordSolve(today); }});
}

void MainScreen::OnPlayClicked() {
  // LevelScreen::Show takes its title from GAME_MODE and its list from the selected mode, so both
  // are set before it is shown.
  GameManager::GAME_MODE = "Easy";
  if (GameManager::instance != nullptr) GameManager::instance->SelectedGameMode(0);
  if (eng::ScreenManager* screens = eng::ScreenManager::Instance()) screens->Show(screen_ids::kLevels);
}

void MainScreen::ShowPopupSeting() { Popups::ShowSettings(); }
void MainScreen::ShowOfferWall() { Popups::ShowOfferWall(); }
void MainScreen::ShowAchievementScreen() { Popups::ShowAchievement(); }

void MainScreen::OnRateUs() {
  if (MainManager::instance != nullptr) MainManager::instance->ShowRateUS();
}

}  // namespace exitrow
