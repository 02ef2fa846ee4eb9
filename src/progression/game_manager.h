#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/level.h"
#include "core/rules/board_rules.h"
#include "engine/signal.h"
#include "engine/text.h"
#include "platform/internet_checker.h"
#include "progression/data_in_game.h"
#include "progression/game_mode_infor.h"
#include "support/mono_handler.h"

namespace exitrow {

// The progression controller of the game scene: the catalogue of every mode's levels, the level
// being played with its move count and best moves, wins, star claims and moving on.
class GameManager : public MonoHandler {
 public:
  static constexpr int gridWidth = 6;
  static constexpr int gridHeight = 6;
  static constexpr float speedMoveBlock = 0.5f;
  static constexpr int totalLevelInPage = 15;

  static inline GameManager* instance = nullptr;
  // Display name of the selected mode; callers set it just before selecting a mode.
  static inline std::string GAME_MODE;

  // --- Scene settings.
  std::vector<GameModeInfor> gameModeInfors;
  bool testMode = false;
  eng::Text* levelText = nullptr;
  eng::Text* packText = nullptr;
  eng::Text* moveText = nullptr;
  eng::Text* bestMoveText = nullptr;

  // --- Catalogue, built in Awake. The level lists do not change size afterwards, so pointers into
  // them (CurrentLevel, pages) stay valid for the life of the component.
  std::map<int, std::vector<Level>> AllLevels;
  int totalStarEarnAllMode = 0;
  int totalStarAllMode = 0;
  GameModeInfor* CurrentGameMode = nullptr;
  int levelGameMode = 0;
  std::vector<Level>* CurrentLevelsInGameMode = nullptr;

  // --- The attempt.
  Level* CurrentLevel = nullptr;
  int move = 0;
  int bestMove = 0;

  GameManager();
  ~GameManager() override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  // --- Catalogue.
  std::vector<GameModeInfor>& GetAllGameMode() { return gameModeInfors; }
  int GetTotalStarEarnAllMode() const { return totalStarEarnAllMode; }
  const exitrow::DataInGame& DataInGame() const { return dataInGame_; }
  void SetDataInGame(const exitrow::DataInGame& data) { dataInGame_ = data; }
  void SelectedGameMode(int position);
  std::vector<Level>& GetLevelGameMode(int position);
  std::vector<Level*> GetListLevelPage(int page);
  // The same into `levels` (cleared first), so a caller that keeps the vector pages without allocating.
  void GetListLevelPage(int page, std::vector<Level*>& levels);
  int GetTotalPageMode() const;
  int GetLevelCompleteMode(int position) const;
  std::string TotalStarInGameMode(int position) const;
  std::string TotalStarInAllMode() const;
  std::string TotalStarEarnAllMode() const;

  // --- Play flow.
  void PlayGame();
  void UpdateMove();
  void SetBestMove();
  int CaculatorStarLevel() const;
  // Records a won attempt: its best move count, the level it opens and the level counter "LV". The
  // play controller calls it in the frame the board is found solved, so the win is saved before the
  // slide-out; once per attempt.
  void RecordWin();
  // Ends a won attempt: records it (unless already done) and shows the win popup.
  void WinGame();
  void StarClaimed(int star);
  void NextLevel();
  void SkipLevel(int skiplevel);
  void NetworkLoaded(platform::ConnectionResult result);

  // Solution length of CurrentLevel (its hint steps; 0 when there is none).
  int SolutionLength() const;

  // --- A board outside every pack (one the player built or pasted, the daily board): played on the
  // game screen as a level is, with moves, stars against its optimum, undo, replay and hints from
  // its solution, but it changes no level counter, no stars, no currency and no level's bests. Hints
  // cost nothing; there is nothing to skip to.
  struct FreeBoard {
    std::string title;  // shown in place of the level number
    Board board;
    std::vector<HintInfor> solution;  // an optimal one
    // Where the win popup's next button leads.
    std::string returnScreen;
    // Called once when the board is won, with the moves it took.
    std::function<void(int moves)> won;
  };
  // Makes the board CurrentLevel and shows the game screen.
  void PlayFreeBoard(FreeBoard board);
  bool PlayingFreeBoard() const { return CurrentLevel != nullptr && CurrentLevel == &freeLevel_; }
  const FreeBoard& CurrentFreeBoard() const { return freeBoard_; }

 private:
  // Listens to the play (moves, wins, replays, the level it reads) and to the backend's level
  // counter; once, in Awake.
  void SubscribeToPlayAndBalances();
  void BuildCatalogue();
  GameModeInfor* ModeOf(const Level& level);
  // The first level from entry `index` of mode `mode` on that parses and passes the level check.
  Level* PlayableFrom(int mode, int index);
  bool Playable(Level& level);
  void StartLevel(Level& level);
  // The play controller's side of starting and skipping a level.
  void LayOutBoard(float waitTime);
  void ClearBoardGrid();

  exitrow::DataInGame dataInGame_;
  Level freeLevel_;
  FreeBoard freeBoard_;
  // The free board's best of this visit, kept across its replays.
  int freeBest_ = 0;
  // The current attempt's win has been recorded.
  bool winRecorded_ = false;
  // Levels whose refusal has been logged, so passing one again stays quiet.
  std::set<const Level*> refusedReported_;
  eng::Signal<platform::ConnectionResult>::ListenerId internetListener_ = 0;
};

}  // namespace exitrow
