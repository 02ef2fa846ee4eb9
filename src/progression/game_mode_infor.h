#pragma once

#include <string>
#include <vector>

namespace exitrow {

// One game mode (pack): what the scene sets on it, and the two counters the catalogue copies from the
// backend balances when it is built.
class GameModeInfor {
 public:
  std::string nameGameMode;
  // Its position in GameManager::gameModeInfors; levels carry it as their gameMode.
  int idGameMode = 0;
  // Picture name of the pack-screen banner.
  std::string bannerGameMode;
  int starRequest = 1;
  int totalStarInMode = 0;
  // The levelStage of the player's first unfinished level (one counter for every mode).
  int currentLevel = 0;
  // The whole texts of the mode's level text resources, in play order, and of the matching hint
  // texts (entry i of hintsData belongs to entry i of datas). GameModeContent fills them from the
  // shipped content.
  std::vector<std::string> datas;
  std::vector<std::string> hintsData;

  // currentLevel := the "LV" balance.
  void LoadLevel();
  // Mirrors currentLevel under "Mode_{0}".
  void SaveLevel() const;
  // totalStarInMode := the "DM" balance.
  void LoadTotalStar();
  // Mirrors totalStarInMode under "TotalStar_{0}".
  void SaveTotalStar() const;
};

}  // namespace exitrow
