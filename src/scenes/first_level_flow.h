#pragma once

#include <string>

#include "engine/component.h"

namespace exitrow {

class Level;

// The game scene's flow until the title, pack and level screens exist: on the first frame it selects
// a game mode and opens the level its counter points to, as the level list would; after a win the
// win popup's next button starts the following level.
class FirstLevelFlow : public eng::Component {
 public:
  // Scene settings: the mode opened, and the name shown for it (the title screen's play button
  // calls mode 0 "Easy").
  int gameMode = 0;
  std::string gameModeName = "Easy";

  void Start() override;

  // The win popup's next button: closes it and starts the next playable level.
  void OnNextLevel();

  // The level the mode's counter points to (its levelStage), or null for a mode without levels.
  static Level* CounterLevel(int gameMode);

 private:
  void Open(Level& level);
};

}  // namespace exitrow
