// The complete catalogue of boards: every set of mutually reachable 6 × 6 positions, each visited
// once.
//
// Every position of a set has the same signature: the lengths of each line's blocks from its low
// end. The walk goes over every signature and every position of it once; the first position of a
// set it meets floods the whole set and marks its positions seen, so no set is searched twice. A
// signature's positions are numbered densely (a digit per line: its placement), so these searches
// mark positions in a bitmap instead of hashing them. The main block is the only block along its
// row, as in every generated level (another could only ever stand in its way or stand aside).
//
// Sets with a block that never moves (a wall dressed as blocks, such as a line filled end to end)
// are left out. For each other set that can be solved, is at least `minMoves` long and has a
// minimal start among its farthest positions (no decoration block; any farthest position could be
// the level), the catalogue gives that start (the first such in the solver's order of keys), its
// optimal moves, the set's size and how many positions lie at each distance from the exit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/rules/board_rules.h"
#include "level_generator.h"

namespace exitrow::levels {

struct CatalogueSet {
  Board start;  // a minimal hardest start, main block first
  int moves = 0;
  std::size_t states = 0;
  std::vector<std::uint32_t> histogram;  // positions at distance 0, 1, ... moves

  // "MOVES STATES BOARD HISTOGRAM": the board as 36 characters (core/solver/board_strings.h), the histogram as
  // counts joined by commas.
  std::string ToLine() const;
  // False when the line is not in that form or its board is not a valid level.
  static bool FromLine(const std::string& line, CatalogueSet& out);
};

struct CatalogueOptions {
  int jobs = 1;
  int minMoves = 1;
  int maxBlocks = kMaxBoardBlocks;  // blocks on the board, the main block included
  // Only parts sampleOffset, sampleOffset + sampleEvery, ... of the walk: a sample of the whole
  // for measurements, each part walked whole.
  std::size_t sampleEvery = 1;
  std::size_t sampleOffset = 0;
};

struct CatalogueProgress {
  std::size_t partsDone = 0;  // parts of the walk finished, written or not
  std::size_t parts = 0;
  std::uint64_t positions = 0;  // positions visited so far
  std::uint64_t sets = 0;       // sets kept so far (every block moves), solvable or not
};

struct CatalogueSummary {
  std::uint64_t positions = 0;  // every position visited, once: those of lines filled end to end are not
  std::uint64_t sets = 0;       // sets in which every block can move
  std::uint64_t solvable = 0;
  std::uint64_t written = 0;
  std::uint64_t notFirstStart = 0;              // written with a farthest start other than the smallest key
  std::map<int, std::uint64_t> writtenByMoves;  // sets written, by optimal moves
};

class BoardCatalogue {
 public:
  // Calls `write` for every set the catalogue keeps, in the same order for any number of jobs, from
  // the calling thread; `progress` as parts are written and about once a second in between.
  static CatalogueSummary Enumerate(const CatalogueOptions& options,
                                    const std::function<void(const CatalogueSet&)>& write,
                                    const std::function<void(const CatalogueProgress&)>& progress = {});

  // Reads a catalogue written by ToLine, one set a line; throws std::runtime_error naming the line
  // at fault.
  static std::vector<CatalogueSet> Read(std::istream& in);

  // A pack drawn from the catalogue instead of from random boards: each level aims at a move count
  // of the band drawn at random, and takes a set of that count at random (sets excluded or already
  // taken are passed over). The seed alone decides the levels; fewer than asked for when the band
  // runs out of sets.
  static std::vector<GeneratedLevel> Draw(const std::vector<CatalogueSet>& catalogue, const GeneratorOptions& options);
};

}  // namespace exitrow::levels
