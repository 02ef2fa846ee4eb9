#include "board_catalogue.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <iterator>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "board_solver.h"
#include "board_strings.h"
#include "random.h"

namespace exitrow::levels {

namespace {

// The walk is split where its first two rows are laid: each part goes on from one way of laying them.
constexpr int kShardCells = 2 * kBoardSize;

struct Walk {
  CellMask taken = 0;
  std::vector<BoardBlock> others;  // every block but the main one, in the order laid
  std::optional<BoardBlock> main;
};

bool Taken(CellMask taken, int x, int y) { return (taken & CellBit(x, y)) != 0; }

// Lays blocks on the cells from `cell` on, in reading order from the bottom row up, every board
// once; only boards where no block could move toward the low end of its line reach `leaf`.
template <typename Leaf>
void Lay(Walk& walk, int cell, int lastCell, int maxBlocks, Leaf&& leaf) {
  if (cell == lastCell) {
    leaf(walk);
    return;
  }
  const int x = cell % kBoardSize;
  const int y = cell / kBoardSize;
  if (y == kMainRow + 1 && x == 0 && !walk.main) return;  // the exit row went by without its main block
  if (Taken(walk.taken, x, y)) {
    Lay(walk, cell + 1, lastCell, maxBlocks, leaf);
    return;
  }
  Lay(walk, cell + 1, lastCell, maxBlocks, leaf);  // the cell stays empty
  const int blocks = static_cast<int>(walk.others.size()) + (walk.main ? 1 : 0);
  if (blocks >= maxBlocks) return;
  auto place = [&](const BoardBlock& block, bool isMain) {
    const CellMask cells = block.Cells();
    walk.taken |= cells;
    if (isMain) {
      walk.main = block;
    } else {
      walk.others.push_back(block);
    }
    Lay(walk, cell + 1, lastCell, maxBlocks, leaf);
    if (isMain) {
      walk.main.reset();
    } else {
      walk.others.pop_back();
    }
    walk.taken &= ~cells;
  };
  // Pushed: against the edge or against a block on its low side.
  const bool pushedAlongX = x == 0 || Taken(walk.taken, x - 1, y);
  const bool pushedAlongY = y == 0 || Taken(walk.taken, x, y - 1);
  if (pushedAlongX && y == kMainRow) {
    if (!walk.main && x + kMainLength <= kBoardSize && !Taken(walk.taken, x + 1, y)) {
      place(BoardBlock::At(x, y, true, kMainLength), true);
    }
  } else if (pushedAlongX) {
    for (int length = 2; length <= 3 && x + length <= kBoardSize && !Taken(walk.taken, x + length - 1, y); ++length) {
      place(BoardBlock::At(x, y, true, length), false);
    }
  }
  if (pushedAlongY) {
    for (int length = 2; length <= 3 && y + length <= kBoardSize && !Taken(walk.taken, x, y + length - 1); ++length) {
      place(BoardBlock::At(x, y, false, length), false);
    }
  }
}

// The board with its blocks in the order its 36-character form lists them, so that a set written
// and read back is the same set, block for block.
Board InBoardStringOrder(const Board& board) {
  const auto blocks = BlocksFromBoardString(board.ToBoardString());
  return blocks ? ReadBoard(*blocks).board : board;
}

struct Shard {
  std::vector<CatalogueSet> sets;
  CatalogueSummary summary;
};

}  // namespace

std::string CatalogueSet::ToLine() const {
  return fmt::format("{} {} {} {}", moves, states, start.ToBoardString(), fmt::join(histogram, ","));
}

bool CatalogueSet::FromLine(const std::string& line, CatalogueSet& out) {
  std::istringstream fields(line);
  std::string board;
  std::string histogram;
  if (!(fields >> out.moves >> out.states >> board >> histogram)) return false;
  const auto blocks = BlocksFromBoardString(board);
  if (!blocks) return false;
  ParsedLevel parsed = ReadBoard(*blocks);
  if (!parsed.Ok()) return false;
  out.start = std::move(parsed.board);
  out.histogram.clear();
  std::istringstream counts(histogram);
  for (std::string count; std::getline(counts, count, ',');) {
    try {
      out.histogram.push_back(static_cast<std::uint32_t>(std::stoul(count)));
    } catch (const std::exception&) {
      return false;
    }
  }
  return out.moves > 0 && out.histogram.size() == static_cast<std::size_t>(out.moves) + 1;
}

CatalogueSummary BoardCatalogue::Enumerate(const CatalogueOptions& options,
                                           const std::function<void(const CatalogueSet&)>& write,
                                           const std::function<void(const CatalogueProgress&)>& progress) {
  std::vector<Walk> starts;
  {
    Walk walk;
    Lay(walk, 0, kShardCells, options.maxBlocks, [&](const Walk& prefix) { starts.push_back(prefix); });
  }

  std::vector<std::optional<Shard>> done(starts.size());
  std::mutex mutex;
  std::condition_variable ready;
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> shardsDone{0};
  std::atomic<std::uint64_t> boards{0};
  std::atomic<std::uint64_t> sets{0};
  std::atomic<bool> stop{false};
  std::exception_ptr failure;

  auto work = [&] {
    BoardSolver solver;
    Board seed;
    Analysis analysis;
    std::vector<std::uint32_t> histogram;
    for (std::size_t index = next++; index < starts.size() && !stop; index = next++) {
      Shard shard;
      try {
        Walk walk = starts[index];
        std::uint64_t searched = 0;
        Lay(walk, kShardCells, kBoardSize * kBoardSize, options.maxBlocks, [&](const Walk& board) {
          if (++searched % 4096 == 0) boards += 4096;
          seed.blocks.assign(1, *board.main);
          seed.blocks.insert(seed.blocks.end(), board.others.begin(), board.others.end());
          if (!solver.AnalyseIfLeast(seed, analysis, histogram)) return;
          ++shard.summary.sets;
          if (analysis.hardest < 0) return;
          ++shard.summary.solvable;
          if (analysis.hardest < options.minMoves) return;
          if (!solver.DecorationBlocks(analysis.hardestStart, analysis.hardest).empty()) return;
          ++shard.summary.written;
          ++shard.summary.writtenByMoves[analysis.hardest];
          shard.sets.push_back(
              {InBoardStringOrder(analysis.hardestStart), analysis.hardest, analysis.states, histogram});
        });
        boards += searched % 4096;
        shard.summary.boards = searched;
        sets += shard.summary.sets;
      } catch (...) {
        std::lock_guard lock(mutex);
        if (!failure) failure = std::current_exception();
        stop = true;
      }
      {
        std::lock_guard lock(mutex);
        done[index] = std::move(shard);
        ++shardsDone;
      }
      ready.notify_one();
    }
  };
  const int jobs = std::max(1, options.jobs);
  std::vector<std::thread> workers;
  workers.reserve(static_cast<size_t>(jobs));
  for (int i = 0; i < jobs; ++i) workers.emplace_back(work);

  // Parts are written in walk order, each as soon as it and every part before it are done.
  CatalogueSummary summary;
  std::size_t written = 0;
  {
    std::unique_lock lock(mutex);
    while (written < starts.size() && !failure) {
      ready.wait_for(lock, std::chrono::seconds(1), [&] { return failure || done[written].has_value(); });
      while (written < starts.size() && done[written].has_value() && !failure) {
        Shard shard = std::move(*done[written]);
        done[written].reset();
        ++written;
        lock.unlock();
        for (const CatalogueSet& set : shard.sets) write(set);
        summary.boards += shard.summary.boards;
        summary.sets += shard.summary.sets;
        summary.solvable += shard.summary.solvable;
        summary.written += shard.summary.written;
        for (const auto& [moves, count] : shard.summary.writtenByMoves) summary.writtenByMoves[moves] += count;
        lock.lock();
      }
      if (progress) {
        lock.unlock();
        progress({shardsDone.load(), starts.size(), boards.load(), sets.load()});
        lock.lock();
      }
    }
    stop = true;
  }
  for (std::thread& worker : workers) worker.join();
  if (failure) std::rethrow_exception(failure);
  return summary;
}

std::vector<CatalogueSet> BoardCatalogue::Read(std::istream& in) {
  std::vector<CatalogueSet> catalogue;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    CatalogueSet set;
    if (!CatalogueSet::FromLine(line, set))
      throw std::runtime_error(fmt::format("catalogue line {}: not a set", number));
    catalogue.push_back(std::move(set));
  }
  return catalogue;
}

std::vector<GeneratedLevel> BoardCatalogue::Draw(const std::vector<CatalogueSet>& catalogue,
                                                 const GeneratorOptions& options) {
  Random rng(options.seed);
  std::map<int, std::vector<const CatalogueSet*>> byMoves;
  for (const CatalogueSet& set : catalogue) {
    if (set.moves >= options.minMoves && set.moves <= options.maxMoves) byMoves[set.moves].push_back(&set);
  }
  for (auto& [moves, sets] : byMoves) {
    for (std::size_t i = sets.size(); i > 1; --i) {
      std::swap(sets[i - 1], sets[static_cast<std::size_t>(rng.Below(static_cast<int>(i)))]);
    }
  }
  std::set<ClusterId> used = options.exclude;
  std::vector<GeneratedLevel> levels;
  BoardSolver solver;
  while (static_cast<int>(levels.size()) < options.count && !byMoves.empty()) {
    auto group = byMoves.lower_bound(rng.Between(options.minMoves, options.maxMoves));
    if (group == byMoves.end()) group = std::prev(byMoves.end());
    const CatalogueSet& set = *group->second.back();
    group->second.pop_back();
    if (group->second.empty()) byMoves.erase(group);
    const SolveResult solved = solver.Solve(set.start);
    if (!solved.solvable || solved.moves != set.moves) {
      throw std::runtime_error(fmt::format("catalogue set {} is not {} moves long", set.ToLine(), set.moves));
    }
    if (!used.insert(solved.cluster).second) continue;
    levels.push_back({set.start, solved.moves, solved.states, solved.steps, solved.cluster});
  }
  return levels;
}

}  // namespace exitrow::levels
