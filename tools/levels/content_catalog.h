// The shipped content as the level tools read it: content/modes.json names the game modes in play
// order, and each mode's levels file holds one level per line, "LEVEL<TAB>HINT", in play order.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace exitrow::levels {

struct PackLevel {
  std::string level;  // the level text
  std::string hint;   // the hint text
  int line = 0;       // 1-based line in the pack file
};

inline constexpr int kNoCeiling = 1 << 30;

struct Pack {
  int idGameMode = 0;
  std::string nameGameMode;
  int starRequest = 0;
  int minMoves = 0;    // band of optimal move counts the pack's levels must lie in
  int maxMoves = 0;    // kNoCeiling when modes.json gives none
  std::string levels;  // pack file, relative to the content folder
  std::vector<PackLevel> entries;
};

class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ContentCatalog {
 public:
  // Reads modes.json and every pack file; throws ContentError naming the file and line at fault.
  static std::vector<Pack> Load(const std::filesystem::path& contentDir);

  // One "LEVEL<TAB>HINT" line (a trailing carriage return is dropped); false when it has no tab.
  static bool SplitLine(std::string line, PackLevel& out);
  static std::vector<PackLevel> ReadLines(std::istream& in);
};

}  // namespace exitrow::levels
