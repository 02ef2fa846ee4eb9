// One PNG with a row per pack: the optimal moves of each level in play order (the difficulty
// curve) and how many levels the pack has at each move count.
#pragma once

#include <filesystem>
#include <vector>

#include "content_checker.h"

namespace exitrow::levels {

class DifficultyPlot {
 public:
  static void Write(const std::vector<PackSummary>& packs, const std::filesystem::path& path);
};

}  // namespace exitrow::levels
