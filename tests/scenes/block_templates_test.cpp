/*
 * Instantiates the block template of each type and checks the object tree, the colliders and the
 * colours that the play code relies on. The parameterised tests look first at the structure and
 * then at picking through the physics query, where a hit box has to lead back to its block. A
 * separate test compares the colours across all types.
 */
#include "scenes/block_templates.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "core/block_obj.h"
#include "core/playing_manager.h"
#include "engine/box_collider_2d.h"
#include "engine/engine.h"
#include "engine/image.h"

namespace exitrow {
namespace {

// What a type should produce: its length in cells, its direction and whether it is the main block.
struct TemplateCase {
  BlockType type;
  int range;
  bool horizontal;
  bool main;
};

class BlockTemplatesTest : public ::testing::TestWithParam<TemplateCase> {
 protected:
  eng::Engine engine;
};

TEST_P(BlockTemplatesTest, BuildsTheBlockTreeThePlayControllerExpects) {
  const TemplateCase c = GetParam();
  eng::GameObject* root = engine.Instantiate(BlockTemplates::ForType(c.type));
  auto* block = root->GetComponent<BlockObj>();
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->blockRange, c.range);
  EXPECT_EQ(block->horizontal, c.horizontal);
  EXPECT_EQ(block->blockSpecial, c.main);
  ASSERT_NE(block->image, nullptr);
  EXPECT_EQ(block->image->gameObject()->Parent(), root);
  ASSERT_NE(block->fadeObj, nullptr);
  ASSERT_NE(block->hintObj, nullptr);
  // Fade and hint objects exist from the start but are hidden, so a fresh block shows neither.
  EXPECT_FALSE(block->fadeObj->activeSelf());
  EXPECT_FALSE(block->hintObj->activeSelf());
  ASSERT_EQ(block->boxs.size(), static_cast<size_t>(c.range));
  for (size_t i = 0; i < block->boxs.size(); ++i) {
    eng::GameObject* box = block->boxs[i];
    // Picking finds the block as the box's parent's parent.
    EXPECT_EQ(box->Parent(), block->boxsObj);
    EXPECT_EQ(box->Parent()->Parent(), root);
    EXPECT_EQ(box->tag, "Block");
    EXPECT_EQ(box->layer, 0);
    const auto* shape = box->GetComponent<eng::BoxCollider2D>();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->size, (eng::Vec2{1, 1}));
    // Boxes run from the root in steps of 1 along the block's direction, so the root sits on the
    // first cell and a block of 3 has offsets 0, 1 and 2.
    const float offset = static_cast<float>(i);
    EXPECT_EQ(box->LocalPosition(), c.horizontal ? (eng::Vec3{offset, 0, 0}) : (eng::Vec3{0, offset, 0}));
  }
}

TEST_P(BlockTemplatesTest, APlacedBlockIsPickedOnEveryCellItCoversAndNowhereElse) {
  const TemplateCase c = GetParam();
  eng::GameObject* root = engine.Instantiate(BlockTemplates::ForType(c.type));
  // Away from the origin, so boxes that ignored the position of their root would be missed.
  root->SetPosition({2, 1, 0});
  const eng::Physics2D& physics = engine.GetPhysics();
  for (int i = 0; i < c.range; ++i) {
    const eng::Vec2 cell = c.horizontal ? eng::Vec2{2.0f + i, 1} : eng::Vec2{2, 1.0f + i};
    // The point is off the cell's centre but inside the half width of 0.5, which shows that the
    // box fills its cell rather than just its middle.
    const eng::BoxCollider2D* hit = physics.OverlapPoint(cell + eng::Vec2{0.3f, -0.3f}, eng::Physics2D::LayerMask(0));
    ASSERT_NE(hit, nullptr) << i;
    EXPECT_EQ(hit->gameObject()->Parent()->Parent(), root);
  }
  // The first cell after the end: a horizontal block of 2 placed at (2, 1) covers x = 2 and 3, so
  // x = 4 must be empty.
  const eng::Vec2 past = c.horizontal ? eng::Vec2{2.0f + c.range, 1} : eng::Vec2{2, 1.0f + c.range};
  EXPECT_EQ(physics.OverlapPoint(past), nullptr);
}

// The main block has the same length and direction as kBlockAlongX2 and differs in this table only
// by its flag.
INSTANTIATE_TEST_SUITE_P(Types, BlockTemplatesTest,
                         ::testing::Values(TemplateCase{kBlockAlongX2, 2, true, false},
                                           TemplateCase{kBlockAlongX3, 3, true, false},
                                           TemplateCase{kBlockAlongY2, 2, false, false},
                                           TemplateCase{kBlockAlongY3, 3, false, false},
                                           TemplateCase{kBlockMain, 2, true, true}));

TEST(BlockTemplates, EveryKindHasItsOwnColourAndTheMainBlockIsRed) {
  // A set drops duplicates, so two types with the same colour would make it smaller than the
  // number of types.
  std::set<std::tuple<float, float, float>> colours;
  for (int type = 0; type < kBlockTypeCount; ++type) {
    const eng::Color c = BlockTemplates::ColorOf(static_cast<BlockType>(type));
    colours.insert({c.r, c.g, c.b});
  }
  EXPECT_EQ(colours.size(), static_cast<size_t>(kBlockTypeCount));
  const eng::Color main = BlockTemplates::ColorOf(kBlockMain);
  EXPECT_GT(main.r, 0.8f);
  EXPECT_LT(main.g, 0.3f);
  EXPECT_LT(main.b, 0.3f);
  EXPECT_EQ(BlockTemplates::All().size(), static_cast<size_t>(kBlockTypeCount));
}

}  // namespace
}  // namespace exitrow
