#pragma once

#include <string_view>
#include <vector>

#include "platform/text_resources.h"
#include "progression/game_mode_infor.h"

namespace exitrow {

// Reads the game modes shipped with the app through the text resources: "modes.json" lists the
// modes in pack-screen order,
//   {"modes": [{"idGameMode": 0, "nameGameMode": "Easy", "starRequest": 0,
//               "levels": "levels/easy.tsv", "bannerGameMode": "banner_easy"}, ...]}
// ("bannerGameMode" optional, other members ignored), and each mode's levels file holds one level
// per line, the level text and the hint text separated by a tab, in play order.
//
// Content errors never stop the game: each is logged in one line and the rest still loads. A mode
// without a usable name or levels file is left out; ids are the positions in the result. A line
// without a tab keeps its place (so the numbers of the levels after it, and what is saved under
// them, do not shift) with empty texts, which the level check refuses when it is played.
class GameModeContent {
 public:
  GameModeContent() = delete;

  static constexpr std::string_view kModesName = "modes.json";

  static std::vector<GameModeInfor> Load(const platform::TextResources& texts, std::string_view modesName = kModesName);

  // Splits a levels file into the mode's level and hint texts (a trailing carriage return and a
  // final empty line are dropped). Returns how many lines had no tab.
  static int SplitLevels(std::string_view file, GameModeInfor& mode);
};

}  // namespace exitrow
