#pragma once

#include <vector>

#include "scenes/screens/level_page.h"

namespace exitrow {

// The page objects of one game mode: three (fewer for a mode of one or two pages), made at the
// mode's first show and recycled while the player swipes.
struct LevelPageContainer {
  std::vector<LevelPage*> pages;
};

}  // namespace exitrow
