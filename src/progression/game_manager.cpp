#include "progression/game_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "backend/main_manager.h"
#include "backend/playfab_manager.h"
#include "base/log.h"
#include "core/level_text/level_text.h"
#include "core/playing_manager.h"
#include "core/rules/board_rules.h"
#include "engine/screen_manager.h"
#include "platform/app_facilities.h"
#include "platform/services.h"
#include "platform/store_saver.h"
#include "ui/popups/popups.h"
#include "ui/ui_ids.h"

namespace exitrow {
namespace {

// The labels are optional scene settings, so a null one is passed over and the play flow runs
// without it.
void SetLabel(eng::Text* label, std::string text) {
  if (label != nullptr) label->text = std::move(text);
}

}  // namespace

GameManager::GameManager() = default;

GameManager::~GameManager() {
  if (instance == this) {
    instance = nullptr;
    PlayingManager::levelSource = nullptr;
  }
}

void GameManager::Awake() {
  instance = this;
  SubscribeToPlayAndBalances();
  platform::StoreSaver::EnsureOn(*gameObject());
  BuildCatalogue();
}

void GameManager::SubscribeToPlayAndBalances() {
  // The play and the backend sit below this controller and report to whichever one is current, as
  // long as it lives (whether or not it is enabled).
  PlayingManager::levelSource = [this] { return CurrentLevel; };
  // Each listener holds only `this`, so raising it allocates nothing (the drag step allocates none).
  PlayingManager::OnMove.AddListener(*this, [this] {
    if (instance == this) UpdateMove();
  });
  PlayingManager::OnWinFound.AddListener(*this, [this] {
    if (instance == this) RecordWin();
  });
  PlayingManager::OnWin.AddListener(*this, [this] {
    if (instance == this) WinGame();
  });
  PlayingManager::OnReplay.AddListener(*this, [this] {
    if (instance == this) PlayGame();
  });
  // A new level counter "LV" from the backend moves the current mode on to that level.
  if (PlayFabManager* account = platform::Services::Current().account) {
    account->onLevelBalance.AddListener(*this, [this](int balance) {
      if (instance == this && CurrentGameMode != nullptr) CurrentGameMode->currentLevel = balance;
    });
  }
}

void GameManager::OnEnable() {
  internetListener_ = MainManager::OnInternetLoaded.AddListener(
      *this, [this](platform::ConnectionResult result) { NetworkLoaded(result); });
}

// Undoes OnEnable, so a disabled manager does not react to connection results; the id goes back to
// its initial 0.
void GameManager::OnDisable() {
  MainManager::OnInternetLoaded.RemoveListener(internetListener_);
  internetListener_ = 0;
}

void GameManager::Start() {
  // The version check: a newer app on the backend turns the message popup into the update notice.
  // Play is not otherwise held up.
  if (MainManager::instance != nullptr && MainManager::instance->IsUpdateNeeed()) {
    Popups::ShowUpdateNotice();
    // Returning here leaves the host's notice untaken, so it cannot replace the update notice just
    // shown.
    return;
  }
  // The host's word on the player's saved progress, once per run.
  platform::AppFacilities* app = platform::Services::Current().app;
  if (std::string notice = app != nullptr ? app->TakeNotice() : std::string(); !notice.empty()) {
    Popups::ShowNotice(std::move(notice));
  }
}

// --- Catalogue.

void GameManager::BuildCatalogue() {
  // Must not run again once levels are in use: clearing destroys every Level, while CurrentLevel,
  // CurrentLevelsInGameMode and refusedReported_ hold addresses of them.
  AllLevels.clear();
  totalStarAllMode = 0;
  totalStarEarnAllMode = 0;
  int before = 0;
  for (size_t k = 0; k < gameModeInfors.size(); ++k) {
    GameModeInfor& mode = gameModeInfors[k];
    const int key = static_cast<int>(k);
    if (mode.idGameMode != key) {
      // Levels carry the id and every lookup uses it as a position: the position wins.
      eng::Log::Warning("GameManager: mode \"{}\" has idGameMode {} at position {}; using {}.", mode.nameGameMode,
                        mode.idGameMode, key, key);
      mode.idGameMode = key;
    }
    mode.LoadTotalStar();
    const int count = static_cast<int>(mode.datas.size());
    // Three stars is the most CaculatorStarLevel gives, so a mode of 40 levels adds 120 to the
    // possible total.
    totalStarAllMode += 3 * count;
    totalStarEarnAllMode += mode.totalStarInMode;
    // Map entries do not move when later keys are added, so this list keeps its address while the
    // remaining modes are built.
    std::vector<Level>& levels = AllLevels[key];
    // `before` is the number of levels in all earlier modes. With 40 levels in mode 0, the first
    // level of mode 1 has levelStage 1 and levelShowStage 41.
    if (k > 0) before += static_cast<int>(gameModeInfors[k - 1].datas.size());
    mode.LoadLevel();
    if (mode.hintsData.size() < mode.datas.size()) {
      eng::Log::Error(
          "GameManager: mode \"{}\" has {} level texts but only {} hint texts; the levels without "
          "one have no hints.",
          mode.nameGameMode, count, mode.hintsData.size());
    }
    levels.reserve(mode.datas.size());
    for (int i = 1; i <= count; ++i) {
      Level& level = levels.emplace_back();
      level.data = mode.datas[i - 1];
      // Hints pair with levels by position; a level beyond the end of hintsData keeps its default
      // hintData.
      if (static_cast<size_t>(i - 1) < mode.hintsData.size()) level.hintData = mode.hintsData[i - 1];
      level.levelStage = i;
      level.levelShowStage = before + i;
      level.gameMode = mode.idGameMode;
    }
  }
  // Replaces the earned total only; the possible total and each mode's own counter keep their
  // values.
  if (testMode) totalStarEarnAllMode = 1000;
  // The type needs its namespace here because inside the class the plain name DataInGame means the
  // accessor method.
  dataInGame_ = exitrow::DataInGame::Load();
}

// A position out of range leaves the previous selection whole. A valid one sets the mode, its
// position and its level list together, so they always describe the same mode.
void GameManager::SelectedGameMode(int position) {
  if (position < 0 || static_cast<size_t>(position) >= gameModeInfors.size()) {
    eng::Log::Error("GameManager: there is no game mode {} to select.", position);
    return;
  }
  CurrentGameMode = &gameModeInfors[static_cast<size_t>(position)];
  levelGameMode = position;
  CurrentLevelsInGameMode = &AllLevels[position];
}

std::vector<Level>& GameManager::GetLevelGameMode(int position) {
  const auto found = AllLevels.find(position);
  if (found != AllLevels.end()) return found->second;
  eng::Log::Error("GameManager: there is no game mode {}.", position);
  // A reference must be returned even for an unknown mode, so this shared list stands in; it is
  // emptied at each use in case an earlier caller added to it.
  static std::vector<Level> none;
  none.clear();
  return none;
}

std::vector<Level*> GameManager::GetListLevelPage(int page) {
  std::vector<Level*> levels;
  GetListLevelPage(page, levels);
  return levels;
}

// Pages count from 0 and follow the selected mode. With 40 levels, page 1 covers entries 15 to 29
// and page 2 covers 30 to 39; page 3 would begin at 45, past the end, so the loop adds nothing.
void GameManager::GetListLevelPage(int page, std::vector<Level*>& levels) {
  levels.clear();
  if (CurrentLevelsInGameMode == nullptr || page < 0) return;
  const size_t first = static_cast<size_t>(page) * totalLevelInPage;
  const size_t end = std::min(CurrentLevelsInGameMode->size(), first + totalLevelInPage);
  for (size_t i = first; i < end; ++i) levels.push_back(&(*CurrentLevelsInGameMode)[i]);
}

int GameManager::GetTotalPageMode() const {
  if (CurrentLevelsInGameMode == nullptr) return 0;
  const int count = static_cast<int>(CurrentLevelsInGameMode->size());
  // Rounds up so that a partly filled page counts: 30 levels give 44 / 15 = 2 pages, 31 give 45 /
  // 15 = 3, and an empty mode gives 0.
  return (count + totalLevelInPage - 1) / totalLevelInPage;
}

int GameManager::GetLevelCompleteMode(int position) const {
  if (position < 0 || static_cast<size_t>(position) >= gameModeInfors.size()) return 0;
  return gameModeInfors[static_cast<size_t>(position)].currentLevel;
}

std::string GameManager::TotalStarInGameMode(int position) const {
  const auto found = AllLevels.find(position);
  const size_t count = found == AllLevels.end() ? 0 : found->second.size();
  return fmt::format("{0}/{1}", Account().GetCurrency("DM"), 3 * count);
}

std::string GameManager::TotalStarInAllMode() const {
  return fmt::format("{0}/{1}", totalStarEarnAllMode, totalStarAllMode);
}

std::string GameManager::TotalStarEarnAllMode() const { return fmt::format("{0}", totalStarEarnAllMode); }

// --- Play flow.

int GameManager::SolutionLength() const {
  return CurrentLevel == nullptr ? 0 : static_cast<int>(CurrentLevel->hintContainer.hints.size());
}

void GameManager::PlayGame() {
  if (CurrentLevel == nullptr) {
    eng::Log::Warning("GameManager: PlayGame without a current level.");
    return;
  }
  // The level list parses the level before it starts it; this keeps the solution length right for
  // any other caller (parsing happens once).
  CurrentLevel->LoadHint();
  const bool free = PlayingFreeBoard();
  SetLabel(levelText, free ? freeBoard_.title : fmt::format("{0}", CurrentLevel->levelShowStage));
  SetLabel(packText, free ? std::string() : GAME_MODE);
  SetLabel(moveText, "0");
  move = 0;
  winRecorded_ = false;
  // A free board keeps its best for the visit only: it is no level of the device's records.
  bestMove = free ? freeBest_ : CurrentLevel->LoadBestMove();
  SetLabel(bestMoveText,
           fmt::format("{0}/{1}", bestMove == 0 ? std::string("--") : std::to_string(bestMove), SolutionLength()));
}

void GameManager::UpdateMove() {
  ++move;
  SetLabel(moveText, fmt::format("{0}", move));
}

void GameManager::SetBestMove() {
  if (CurrentLevel == nullptr) return;
  // No level is won without a move: a count of 0 is no record, and never replaces one.
  if (move > 0 && (bestMove == 0 || move < bestMove)) {
    bestMove = move;
    if (PlayingFreeBoard()) {
      freeBest_ = move;
    } else {
      CurrentLevel->SaveBestMove(move);
    }
  }
}

// Grades by the moves spent beyond the solution length. For a solution of 8 steps, up to 9 moves
// earn 3 stars, 10 to 12 earn 2, and 13 or more earn 1.
int GameManager::CaculatorStarLevel() const {
  const int h = SolutionLength();
  if (move <= h + 1) return 3;
  if (move <= h + 4) return 2;
  return 1;
}

// The pointer leads into gameModeInfors itself, so callers change the real counters. It is null
// for a gameMode out of range, and each caller must check for that.
GameModeInfor* GameManager::ModeOf(const Level& level) {
  if (level.gameMode < 0 || static_cast<size_t>(level.gameMode) >= gameModeInfors.size()) {
    eng::Log::Error("GameManager: level {} names game mode {}, which does not exist.", level.levelShowStage,
                    level.gameMode);
    return nullptr;
  }
  return &gameModeInfors[static_cast<size_t>(level.gameMode)];
}

void GameManager::RecordWin() {
  if (CurrentLevel == nullptr) {
    eng::Log::Warning("GameManager: a win without a current level.");
    return;
  }
  // No level is won without a move (the winning drag counts one): an attempt without one is no win
  // to record, and records nothing a second time after a reset under a win.
  if (winRecorded_ || move == 0) return;
  winRecorded_ = true;
  const int stage = CurrentLevel->levelStage;
  SetBestMove();
  if (PlayingFreeBoard()) {
    if (freeBoard_.won) freeBoard_.won(move);
    return;
  }
  // The device's record of the level reached comes before the change of "LV": the change saves the
  // store before it is sent, so a kill can leave the counter behind the device (which the next
  // start catches up) but never ahead of it. SaveLevel runs whether or not the level was raised
  // here (it never lowers the record): a skip raises the level in memory only, and the win must not
  // rest on that skip's change.
  if (GameModeInfor* mode = ModeOf(*CurrentLevel)) {
    const int count = static_cast<int>(mode->datas.size());
    int next = stage + 1;
    if (next > count) next = count - 1;
    if (mode->currentLevel < next) mode->currentLevel = next;
    mode->SaveLevel();
  }
  if (stage >= Account().GetCurrency("LV")) {
    Account().AddCurrency("LV", 1);
    if (MainManager::instance != nullptr) MainManager::instance->SendTenjinEvents(stage);
  }
}

void GameManager::WinGame() {
  if (CurrentLevel == nullptr) {
    eng::Log::Warning("GameManager: WinGame without a current level.");
    return;
  }
  RecordWin();
  Popups::ShowWin(CaculatorStarLevel(), move, bestMove);
}

void GameManager::StarClaimed(int star) {
  if (CurrentLevel == nullptr || PlayingFreeBoard()) return;
  CurrentLevel->SaveStar(star);
  GameModeInfor* mode = ModeOf(*CurrentLevel);
  if (mode == nullptr) return;
  mode->totalStarInMode += CurrentLevel->valueAddTotalStar;
  totalStarEarnAllMode += CurrentLevel->valueAddTotalStar;
  mode->SaveTotalStar();
}

void GameManager::NextLevel() {
  if (CurrentLevel == nullptr) {
    eng::Log::Warning("GameManager: NextLevel without a current level.");
    return;
  }
  if (PlayingFreeBoard()) return;
  const int stage = CurrentLevel->levelStage;
  const int k = CurrentLevel->gameMode;
  if (Level* next = PlayableFrom(k, stage)) StartLevel(*next);
}

void GameManager::SkipLevel(int skiplevel) {
  if (CurrentLevel == nullptr) {
    eng::Log::Warning("GameManager: SkipLevel without a current level.");
    return;
  }
  if (PlayingFreeBoard()) return;
  ClearBoardGrid();
  const int stage = CurrentLevel->levelStage;
  const int k = CurrentLevel->gameMode;
  const int target = skiplevel + stage - 1;
  eng::Log::Info("Current : " + std::to_string(stage) + " NextLevel : " + std::to_string(target));
  Account().AddCurrency("LV", skiplevel);
  // A skip backwards past the first level starts the mode's first level.
  if (Level* next = PlayableFrom(k, std::max(target, 0))) StartLevel(*next);
}

Level* GameManager::PlayableFrom(int mode, int index) {
  // The mode's entry `index`, or entry 0 of the following mode (mode 0 after the last) when the
  // index lies past the end; the overshoot is not carried. Levels the check refuses, and empty modes,
  // are passed over in play order, once round the whole catalogue at most.
  const int modes = static_cast<int>(gameModeInfors.size());
  if (modes == 0) return nullptr;
  // An unknown mode falls back to mode 0 with the index unchanged.
  if (mode < 0 || mode >= modes) mode = 0;
  size_t total = 0;
  for (const auto& [key, levels] : AllLevels) total += levels.size();
  // Only levels count as tried, not moves between modes. The loop still ends, because `total`
  // above 0 means some mode has levels to count; with no levels at all it never begins. Starting
  // at entry 1 of two modes of 3 levels, it checks 2 levels, then 3, then entry 0 of the first
  // mode.
  for (size_t tried = 0; tried < total;) {
    std::vector<Level>& levels = AllLevels[mode];
    if (index < 0 || static_cast<size_t>(index) >= levels.size()) {
      mode = (mode + 1) % modes;
      index = 0;
      continue;
    }
    Level& level = levels[static_cast<size_t>(index)];
    ++tried;
    if (Playable(level)) return &level;
    ++index;
  }
  eng::Log::Error("GameManager: no level of any game mode can be played.");
  return nullptr;
}

// Parses the level as well as judging it, so a level that passes is ready for StartLevel.
bool GameManager::Playable(Level& level) {
  level.LoadHint();
  level.LoadBlock();
  // A text that does not parse leaves no blocks; the parse has said why.
  if (level.levelData.blockInfors.empty()) return false;
  const ParsedLevel board = ReadBoard(level.levelData.blockInfors);
  if (board.Ok()) return true;
  // The insert succeeds only at the first refusal, which is what keeps the log to one line per
  // level. Addresses serve as keys because the levels do not move.
  if (refusedReported_.insert(&level).second) {
    eng::Log::Error("Level {0} of game mode {1} is refused: {2}. It is skipped.", level.levelStage, level.gameMode,
                    board.error);
  }
  return false;
}

// Without a play controller the level is still current and its labels are set; only the board is
// not laid out.
void GameManager::LayOutBoard(float waitTime) {
  if (PlayingManager::instance != nullptr) {
    PlayingManager::instance->PlayGame(waitTime);
  } else {
    eng::Log::Warning("GameManager: there is no play controller to lay out level {}.",
                      CurrentLevel != nullptr ? CurrentLevel->levelShowStage : 0);
  }
}

void GameManager::ClearBoardGrid() {
  if (PlayingManager::instance != nullptr) PlayingManager::instance->ClearAllGrid();
}

void GameManager::StartLevel(Level& level) {
  // Must be set before PlayGame, which reads the labels, solution length and best count from it.
  CurrentLevel = &level;
  PlayGame();
  LayOutBoard(0.06f);
}

void GameManager::PlayFreeBoard(FreeBoard board) {
  const bool same = PlayingFreeBoard() && board.board == freeBoard_.board;
  freeBoard_ = std::move(board);
  if (!same) {
    freeLevel_ = Level();
    freeLevel_.gameMode = -1;
    freeLevel_.data = LevelText::Write(freeBoard_.board);
    freeLevel_.hintData = LevelText::WriteHints(freeBoard_.solution);
    // A new board is no replay of the last: its best starts again.
    freeBest_ = 0;
  }
  freeLevel_.Load();
  CurrentLevel = &freeLevel_;
  PlayGame();
  if (eng::ScreenManager* screens = eng::ScreenManager::Instance()) screens->Show(screen_ids::kGame);
}

void GameManager::NetworkLoaded(platform::ConnectionResult result) {
  eng::Log::Info("NetworkLoaded");
  if (result != platform::ConnectionResult::Working) {
    Popups::ShowNoInternet();
  } else {
    Popups::Hide(popup_ids::kNoInternet);
  }
}

}  // namespace exitrow
