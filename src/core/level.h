#pragma once

#include <optional>
#include <string>

#include "core/level_text/hint_container.h"
#include "core/level_text/level_data.h"

namespace exitrow {

// One level of a game mode: its identity, its two texts and the block and hint lists parsed from them
// on first use. Board set-up and the hint booster change the parsed records in place, and those
// changes stay until the game restarts.
class Level {
 public:
  int levelStage = 0;
  int levelShowStage = 0;
  int gameMode = 0;
  int star = 0;
  int valueAddTotalStar = 0;
  std::string data;
  std::string hintData;
  LevelData levelData;
  HintContainer hintContainer;

  // Parses `data` into levelData.blockInfors unless that list already holds entries. A malformed
  // text logs one error line naming the level and leaves the list empty; the same text is not
  // parsed (or reported) again.
  void LoadBlock();
  // The same for `hintData` and hintContainer.hints.
  void LoadHint();
  // LoadHint, then LoadBlock.
  void Load();

  // --- The level's bests on the device, under "Star_{0}_{1}" and "Move_{0}_{1}" ({0} gameMode,
  // {1} levelStage). Missing keys read as 0.
  int GetStar() const;
  // Records a star result: the stored best never goes down. valueAddTotalStar is the improvement
  // over the stored best (0 when there is none); star and the store change only on an improvement.
  void SaveStar(int starEarn);
  // Writes unconditionally; the caller decides that it is an improvement.
  void SaveBestMove(int bestMove);
  int LoadBestMove() const;
  std::string StarKey() const;
  std::string MoveKey() const;

 private:
  // Texts already reported as malformed, so a level shown and then played logs once.
  std::optional<std::string> rejectedData_;
  std::optional<std::string> rejectedHintData_;
};

}  // namespace exitrow
