// One PNG with a row per pack: the optimal moves of each level in play order (the difficulty
// curve) and how many levels the pack has at each move count; and, given a catalogue, a last row
// with how many sets of positions the catalogue holds at each move count.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <vector>

#include "content_checker.h"

namespace exitrow::levels {

class DifficultyPlot {
 public:
  // `catalogue`: sets by optimal moves; no catalogue row when empty. Throws std::runtime_error when
  // the file cannot be written.
  static void Write(const std::vector<PackSummary>& packs, const std::map<int, std::uint64_t>& catalogue,
                    const std::filesystem::path& path);
};

}  // namespace exitrow::levels
