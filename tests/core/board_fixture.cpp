/*
 * Builds the core scene for the board tests, drives it with a simulated pointer and clock, and
 * checks its state. Layout starts a level, Play also waits until input is open, and Drag then
 * performs one full gesture. SceneFollowsThePlay compares the scene with the session's board and
 * ends in GridAgreesWithBlocks, which compares the grid with where the blocks stand.
 */
#include "board_fixture.h"

#include <array>
#include <cmath>

#include "backend/playfab_manager.h"

namespace exitrow::testing {

namespace {
// Frame length in seconds for the simulated gestures.
constexpr double kStep = 0.01;
}

BoardTest::BoardTest(bool withSound) {
  account.CurrencyData = {{"LV", 1}, {"DM", 0}};
  engine.SetScreenSize(1024, 1024);
  camera->orthographicSize = 4;
  // Assigns only the CoreScene part of this object; the fixture's other members keep their state.
  static_cast<CoreScene&>(*this) = BuildCoreScene(engine, 8, withSound);
}

Level& BoardTest::Layout(std::string blocks, std::string hints, int stage) {
  Level& level = Prepare(*game, stage, std::move(blocks), std::move(hints));
  playing->PlayGame(0.06f);
  // Runs the clock for the same time that PlayGame was given. Input may still be locked
  // afterwards, which is why Play goes on to OpenInput.
  StepSeconds(0.06);
  return level;
}

Level& BoardTest::Play(std::string blocks, std::string hints, int stage) {
  Level& level = Layout(std::move(blocks), std::move(hints), stage);
  OpenInput();
  return level;
}

// One step more than the lock, so the clock ends past it and not on its edge.
void BoardTest::OpenInput() { StepSeconds(playing->InputLockSeconds() + kStep); }

void BoardTest::Drag(eng::Vec2 from, eng::Vec2 to, double holdSeconds) {
  // Times are compared as whole microseconds, so rounding can't add or lose a frame. A hold of
  // 0.05 s runs one frame of 0.01 after the press, 0.04 after the move, then the release and a
  // last frame of 0.01. With a hold shorter than a step, the middle part drops out and the last
  // frame shrinks to the hold.
  const auto hold = std::llround(holdSeconds * 1e6);
  const auto step = std::llround(kStep * 1e6);
  PressWorld(from);
  StepFrame(kStep);
  MoveWorld(to);
  if (hold > step) StepSeconds(static_cast<double>(hold - step) / 1e6, kStep);
  ReleaseWorld(to);
  StepFrame(static_cast<double>(std::min(hold, step)) / 1e6);
}

::testing::AssertionResult BoardTest::GridAgreesWithBlocks() const {
  // The expected owner of each cell, row by row, with null for an empty one. It is filled from the
  // blocks' positions and then compared with the grid.
  std::array<const eng::GameObject*, kBoardSize * kBoardSize> owners{};
  for (size_t i = 0; i < playing->blockObjsInGame.size(); ++i) {
    const BlockObj* block = Block(i);
    if (!block->gameObject()->activeInHierarchy()) continue;
    const eng::Vec3 at = At(i);
    // Must come before the casts to int below, which would cut 2.5 to 2 and hide a block that
    // stopped between cells.
    if (InFlight(i) || at.x != std::floor(at.x) || at.y != std::floor(at.y)) {
      return ::testing::AssertionFailure() << "block " << i << " is between cells at (" << at.x << ", " << at.y << ")";
    }
    const BoardBlock cells =
        BoardBlock::At(static_cast<int>(at.x), static_cast<int>(at.y), block->horizontal, block->blockRange);
    for (int k = 0; k < cells.length; ++k) {
      const int x = cells.alongX ? cells.pos + k : cells.line;
      const int y = cells.alongX ? cells.line : cells.pos + k;
      // A block may reach past the edge; those cells have no place in the array and are skipped.
      if (OnBoard(x, y)) owners[static_cast<size_t>(y * kBoardSize + x)] = block->gameObject();
    }
  }
  for (int y = 0; y < kBoardSize; ++y) {
    for (int x = 0; x < kBoardSize; ++x) {
      const eng::GameObject* box = Cell(x, y);
      // The grid stores a box, and the block is that box's grandparent. A missing link anywhere
      // counts as an empty cell.
      const eng::GameObject* owner = box != nullptr && box->Parent() != nullptr ? box->Parent()->Parent() : nullptr;
      // Catches both faults: a cell still held after its block left, and a block whose cell was
      // never filled.
      if (owner != owners[static_cast<size_t>(y * kBoardSize + x)]) {
        return ::testing::AssertionFailure()
               << "cell (" << x << ", " << y << ") of the grid "
               << (owner != nullptr ? "holds " + owner->name : std::string("is empty")) << " but "
               << (owners[static_cast<size_t>(y * kBoardSize + x)] != nullptr
                       ? owners[static_cast<size_t>(y * kBoardSize + x)]->name
                       : std::string("no block"))
               << " stands there";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult BoardTest::SceneFollowsThePlay() const {
  const Board& board = playing->Session().Now();
  // Compared first, because the loop below uses one index for both lists.
  if (board.blocks.size() != playing->blockObjsInGame.size()) {
    return ::testing::AssertionFailure() << "the play has " << board.blocks.size() << " blocks, the board "
                                         << playing->blockObjsInGame.size();
  }
  for (size_t i = 0; i < board.blocks.size(); ++i) {
    const eng::Vec3 at = At(i);
    const BoardBlock& placed = board.blocks[i];
    // An exact comparison is right here, as a block at rest stands on whole numbers.
    if (at != eng::Vec3{static_cast<float>(placed.X()), static_cast<float>(placed.Y()), 0}) {
      return ::testing::AssertionFailure() << "block " << i << " stands at (" << at.x << ", " << at.y
                                           << ") but the play has it at (" << placed.X() << ", " << placed.Y() << ")";
    }
  }
  if (playing->Session().Moves() != Moves()) {
    return ::testing::AssertionFailure() << "the counter shows " << Moves() << " moves, the play counts "
                                         << playing->Session().Moves();
  }
  return GridAgreesWithBlocks();
}

int BoardTest::ActiveBlocks() const {
  int active = 0;
  for (const BlockObj* block : playing->blockObjsInGame) active += block->gameObject()->activeInHierarchy() ? 1 : 0;
  return active;
}

std::vector<std::string> BoardTest::Sounds() const {
  std::vector<std::string> names;
  // Keeps the order of playing, so tests can check sequences as well as counts.
  for (const auto& played : platform.audio.Played()) names.push_back(played.clip.name);
  return names;
}

}  // namespace exitrow::testing
