// Every shipped level played by its stored solution, as a player would: each step is a drag of the
// block by the finger, through the play controller's drag step. The solver writes the solutions and
// the game plays them, so this is where the two would part if their rules ever drifted.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "board_fixture.h"
#include "platform/headless/memory_text_resources.h"
#include "progression/game_mode_content.h"

namespace exitrow::testing {
namespace {

// The modes as the game reads them from the shipped content folder.
std::vector<GameModeInfor> ShippedModes() {
  const char* source = std::getenv("EXITROW_SOURCE_DIR");
  const std::filesystem::path content = std::filesystem::path(source != nullptr ? source : ".") / "content";
  platform::headless::MemoryTextResources texts;
  for (const auto& file : std::filesystem::recursive_directory_iterator(content)) {
    if (!file.is_regular_file()) continue;
    std::ifstream in(file.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    texts.Add(file.path().lexically_relative(content).generic_string(), text.str());
  }
  return GameModeContent::Load(texts);
}

class GoldenReplay : public BoardTest {
 protected:
  GoldenReplay() : BoardTest(false) {}

  // A slow drag of the block by `cells` along its axis, finger on its origin cell: press, move,
  // release, one frame each (well under the flick window, so the block snaps where it was dragged).
  void Slide(const BlockObj& block, int cells) {
    const eng::Vec3 at = block.gameObject()->Position();
    const eng::Vec2 from{at.x, at.y};
    const eng::Vec2 to = block.horizontal ? eng::Vec2{at.x + static_cast<float>(cells), at.y}
                                          : eng::Vec2{at.x, at.y + static_cast<float>(cells)};
    PressWorld(from);
    StepFrame(kDt);
    MoveWorld(to);
    StepFrame(kDt);
    ReleaseWorld(to);
    StepFrame(kDt);
  }

  // Plays one level; an empty result when it ends in a win with one move per step.
  std::string PlayLevel(const std::string& blocks, const std::string& hints) {
    const Level& level = Prepare(*game, 1, blocks, hints);
    playing->PlayGame(0.06f);
    StepFrame(0.06);
    // The input lock needs no fine frames: nothing moves on the board meanwhile.
    StepSeconds(playing->InputLockSeconds() + kDt, 0.5);
    if (playing->blockObjsInGame.empty()) return "no board was built";
    const auto& steps = level.hintContainer.hints;
    for (size_t k = 0; k < steps.size(); ++k) {
      const HintInfor step = steps[k];
      if (playing->Session().Solved()) return fmt::format("won before step {}", k + 1);
      if (step.blockIndex < 0 || static_cast<size_t>(step.blockIndex) >= playing->blockObjsInGame.size()) {
        return fmt::format("step {} names block {}, which is not on the board", k + 1, step.blockIndex);
      }
      const BlockObj& block = *Block(static_cast<size_t>(step.blockIndex));
      const eng::Vec3 target = block.GetHintPosition(step.numberMove);
      Slide(block, step.numberMove);
      if (Moves() != static_cast<int>(k + 1)) {
        return fmt::format("step {} (block {} by {}) left the counter at {}", k + 1, step.blockIndex, step.numberMove,
                           Moves());
      }
      if (!playing->Session().Solved() && block.gameObject()->Position() != target) {
        return fmt::format("step {} (block {} by {}) did not reach its cell", k + 1, step.blockIndex, step.numberMove);
      }
      // The drag became exactly that step of the play; the leaving that wins is a move with nothing
      // left to undo.
      const auto& history = playing->Session().History();
      const size_t kept = playing->Session().Solved() ? k : k + 1;
      if (history.size() != kept || (!playing->Session().Solved() && !(history.back().AsHint() == step))) {
        return fmt::format("step {} (block {} by {}) left {} steps in the play", k + 1, step.blockIndex,
                           step.numberMove, history.size());
      }
    }
    if (!playing->Session().Solved()) return "the last step did not win";
    StepSeconds(PlayingManager::kWinDelay + kDt, 0.5);
    if (ActiveBlocks() != 0) return "the win step did not run";
    if (Moves() != static_cast<int>(steps.size())) return fmt::format("the attempt ended at {} moves", Moves());
    playing->HideAllBlock();
    return {};
  }

  static constexpr double kDt = 0.02;
};

TEST_F(GoldenReplay, EveryShippedLevelIsWonByItsHintInAsManyMovesAsItHasSteps) {
  const std::vector<GameModeInfor> modes = ShippedModes();
  ASSERT_FALSE(modes.empty()) << "no shipped content found";
  size_t played = 0;
  int failures = 0;
  for (const GameModeInfor& mode : modes) {
    ASSERT_EQ(mode.datas.size(), mode.hintsData.size());
    for (size_t i = 0; i < mode.datas.size(); ++i) {
      const std::string fault = PlayLevel(mode.datas[i], mode.hintsData[i]);
      ++played;
      if (fault.empty()) continue;
      ADD_FAILURE() << "mode " << mode.nameGameMode << " level " << i + 1 << ": " << fault;
      ASSERT_LT(++failures, 10) << "stopping after 10 failing levels";
      playing->HideAllBlock();
    }
  }
  EXPECT_GT(played, 0u);
}

}  // namespace
}  // namespace exitrow::testing
