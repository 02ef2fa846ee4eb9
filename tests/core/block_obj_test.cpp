/*
 * Exercises a single block on the board: how far it can slide, which grid cells it claims, whether
 * it can be picked, and how it slides out after a win. The fixture takes blocks from the board's
 * pool and sets them up at a cell, which also writes their boxes into the grid. Tests that need
 * other grid contents clear it or fill cells by hand. The smoothing function behind the slide is
 * checked separately against its exact solution.
 */
#include "core/block_obj.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "board_fixture.h"

namespace exitrow::testing {
namespace {

class BlockObjTest : public BoardTest {
 protected:
  // A pooled block of the given shape set up at (x, y) on the grid, as the board would.
  BlockObj* Place(bool alongX, int length, int x, int y) {
    BlockObj* block = playing->GetBlockObj(alongX, length, false);
    block->gameObject()->SetActive(true);
    block->SetUp({static_cast<float>(x), static_cast<float>(y), 0});
    return block;
  }
  // The grid is indexed by row first and column second, the reverse of the (x, y) arguments.
  void Occupy(int x, int y) { playing->gridInGame[static_cast<size_t>(y)].grids[static_cast<size_t>(x)] = filler; }

  // Stands in for another block; a cell counts as taken as soon as it holds an object.
  eng::GameObject* filler = Create("filler");
};

TEST_F(BlockObjTest, ReachAlongTheAxisStopsAtTheFirstOccupiedCell) {
  struct Case {
    const char* name;
    bool alongX;
    int length, x, y;
    std::vector<std::pair<int, int>> occupied;
    int lowest, highest;
  };
  // Both limits are positions of the block's first cell, not the last free cell. On the empty row
  // of six, a length of 2 reaches 6 - 2 = 4. With (4,2) taken it stops at 2, where it covers cells
  // 2 and 3.
  const Case cases[] = {
      {"x2 at (1,2), empty row", true, 2, 1, 2, {}, 0, 4},
      {"x2 at (1,2), (4,2) taken", true, 2, 1, 2, {{4, 2}}, 0, 2},
      {"x2 at (1,2), (0,2) taken", true, 2, 1, 2, {{0, 2}}, 1, 4},
      {"x2 at (4,3), end on the edge", true, 2, 4, 3, {}, 0, 4},
      {"x3 at (0,0), (5,0) taken", true, 3, 0, 0, {{5, 0}}, 0, 2},
      {"x3 at (3,5), end on the edge", true, 3, 3, 5, {{1, 5}}, 2, 3},
      {"y3 at (2,1), empty column", false, 3, 2, 1, {}, 0, 3},
      {"y2 at (2,2), (2,0) and (2,5) taken", false, 2, 2, 2, {{2, 0}, {2, 5}}, 1, 3},
      {"y2 at (0,0), (0,2) taken", false, 2, 0, 0, {{0, 2}}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the cells of the previous case. It has to come before Place, which writes the new
    // block's own cells.
    playing->ClearAllGrid();
    BlockObj* block = Place(c.alongX, c.length, c.x, c.y);
    for (const auto& [x, y] : c.occupied) Occupy(x, y);
    EXPECT_EQ(block->PointCanMoveInLine(false), c.lowest);
    EXPECT_EQ(block->PointCanMoveInLine(true), c.highest);
    block->gameObject()->SetActive(false);
  }
}

TEST_F(BlockObjTest, WritesItsBoxesIntoTheGridNamedRowThenColumn) {
  BlockObj* block = Place(false, 3, 2, 1);
  // The boxes run along the axis from the block's position, so box k is in row 1 + k.
  for (int y = 1; y <= 3; ++y) EXPECT_EQ(Cell(2, y), block->boxs[static_cast<size_t>(y - 1)]);
  EXPECT_EQ(block->boxs[0]->name, "Grid_1_2");
  EXPECT_EQ(block->boxs[1]->name, "Grid_2_2");
  EXPECT_EQ(block->boxs[2]->name, "Grid_3_2");

  // Moving it and writing again leaves the old cells to the board's clearing.
  block->gameObject()->SetPosition({2, 2, 0});
  block->UpdateBoxGrid();
  EXPECT_EQ(Cell(2, 1), block->boxs[0]);
  EXPECT_EQ(Cell(2, 4), block->boxs[2]);
}

TEST_F(BlockObjTest, PartOffTheBoardClaimsOnlyTheCellsItIsOn) {
  BlockObj* block = Place(true, 2, 4, 3);
  // Clears what the set-up wrote, so any claim found below comes from the update alone.
  playing->ClearAllGrid();
  // At x = 5.4 the first box falls in column 5 and the second beyond the edge, where it must not
  // be written.
  block->gameObject()->SetPosition({5.4f, 3, 0});
  block->UpdateBoxGrid();
  EXPECT_EQ(Cell(5, 3), block->boxs[0]);
  EXPECT_EQ(Cell(4, 3), nullptr);
}

TEST_F(BlockObjTest, DimmedBlockCannotBePicked) {
  BlockObj* block = Place(true, 2, 1, 1);
  // Queries the physics anew on each call, at a point inside the block's second cell.
  const auto pick = [&] { return engine.GetPhysics().OverlapPoint({2, 1}, eng::Physics2D::LayerMask(0)); };
  ASSERT_NE(pick(), nullptr);
  block->VisibleFade(true);
  EXPECT_TRUE(block->fadeObj->activeSelf());
  EXPECT_EQ(pick(), nullptr);
  block->VisibleFade(false);
  EXPECT_FALSE(block->fadeObj->activeSelf());
  EXPECT_NE(pick(), nullptr);
}

TEST_F(BlockObjTest, PositionsAlongTheAxis) {
  BlockObj* alongY = Place(false, 2, 3, 4);
  // The offset is added along the block's own axis only: 4 - 2 = 2 in y, with x unchanged.
  EXPECT_EQ(alongY->GetHintPosition(-2), (eng::Vec3{3, 2, 0}));
  BlockObj* alongX = Place(true, 2, 0, 3);
  EXPECT_EQ(alongX->GetHintPosition(1), (eng::Vec3{1, 3, 0}));

  // Values just below the next integer show that the cell is found by dropping the fraction, not
  // by rounding.
  alongX->gameObject()->SetPosition({2.9f, 3.99f, 0});
  EXPECT_EQ(alongX->GetIntPositionX(), 2);
  EXPECT_EQ(alongX->GetIntPositionY(), 3);
}

TEST_F(BlockObjTest, SetUpMakesAFormerShadowPlainAgainAndStopsItsSlideOut) {
  BlockObj* block = Place(true, 2, 0, 0);
  // Puts the block in every state the set-up has to undo: hidden image, visible hint, dimmed and
  // sliding.
  block->VisibleImageObj(false);
  block->VisibleHintObj(true);
  block->VisibleFade(true);
  block->WinGame();
  block->SetUp({1, 2, 0});
  EXPECT_FALSE(block->isUpdate);
  EXPECT_EQ(block->originPosition, (eng::Vec3{1, 2, 0}));
  EXPECT_TRUE(block->boxsObj->activeSelf());
  EXPECT_TRUE(block->image->gameObject()->activeSelf());
  EXPECT_FALSE(block->hintObj->activeSelf());
  EXPECT_FALSE(block->fadeObj->activeSelf());
  EXPECT_EQ(Cell(1, 2), block->boxs[0]);
}

TEST(SmoothDamp, CriticallyDampedAndIndependentOfTheFrameRate) {
  struct Run {
    eng::Vec3 position{2, 3, 0};
    eng::Vec3 velocity;
  };
  Run fine, coarse;
  const eng::Vec3 target{8, 3, 0};
  float last = fine.position.x;
  for (int frame = 0; frame < 60; ++frame) {
    fine.position = SmoothDamp(fine.position, target, fine.velocity, 0.75f, 1.0f / 60);
    EXPECT_GE(fine.position.x, last);      // never turns back
    EXPECT_LE(fine.position.x, target.x);  // never overshoots
    last = fine.position.x;
    // The coarse run takes one step of 4/60 s for every four fine ones. The last falls on frame
    // 59, so both runs end at exactly one second and can be compared.
    if (frame % 4 == 3) coarse.position = SmoothDamp(coarse.position, target, coarse.velocity, 0.75f, 4.0f / 60);
  }
  EXPECT_NEAR(coarse.position.x, fine.position.x, 1e-4);
  EXPECT_NEAR(coarse.velocity.x, fine.velocity.x, 1e-4);
  // The damped spring's own solution from rest: offset × (1 + ωt) e^(−ωt), ω = 2 / smoothing time.
  const double omega = 2 / 0.75;
  // With ω = 2 / 0.75, about 2.67, the remaining offset is 6 × 3.67 × 0.0695, about 1.53, so x
  // ends near 6.47.
  EXPECT_NEAR(fine.position.x, 8 - 6 * (1 + omega) * std::exp(-omega), 1e-4);
  EXPECT_EQ(fine.position.y, 3.0f);
}

TEST_F(BlockObjTest, SlideOutRunsEveryFrameAndKeepsItsVelocityAcrossSetUps) {
  BlockObj* block = Place(true, 2, 4, 3);
  block->WinGame();
  StepFrames(30);
  const float x = block->gameObject()->Position().x;
  EXPECT_GT(x, 4.5f);
  EXPECT_LT(x, 8.0f);
  EXPECT_GT(block->velocity.x, 0.0f);

  block->SetUp({0, 3, 0});
  // The set-up ends the movement but does not zero the velocity, so a non-zero velocity does not
  // mean that the block is moving.
  const eng::Vec3 kept = block->velocity;
  EXPECT_GT(kept.x, 0.0f);
  StepFrames(5);
  EXPECT_EQ(block->gameObject()->Position().x, 0.0f);  // stopped by the set-up
}

}  // namespace
}  // namespace exitrow::testing
