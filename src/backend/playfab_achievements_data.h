#pragma once

namespace exitrow {

// One rank threshold: reached when the level counter is at least `levelNeed`. The game does not
// read `Achievement`.
struct PlayfabAchievementsData {
  PlayfabAchievementsData(int achievement, int level) : Achievement(achievement), levelNeed(level) {}

  int Achievement;
  int levelNeed;

  friend bool operator==(const PlayfabAchievementsData&, const PlayfabAchievementsData&) = default;
};

}  // namespace exitrow
