#pragma once

#include <string>
#include <vector>

#include "backend/playfab_manager.h"
#include "core_scene.h"
#include "platform/headless/headless_platform.h"
#include "testing/scene_fixture.h"

namespace exitrow::testing {

// The core scene on the headless platform, with a camera whose pixels map to world units exactly
// (1/128 unit per pixel), so pointer positions such as 2.5 arrive as 2.5 and the halves-to-even
// cases mean what they say. The scene's parts (playing, game, sound, hand, arrow, buttons, moveText)
// are the fixture's own members.
class BoardTest : public SceneFixture, protected CoreScene {
 protected:
  explicit BoardTest(bool withSound = true);

  // Lays the level out as the game screen does (PlayGame(0.06)) and steps until the build has run;
  // the input is still shut.
  Level& Layout(std::string blocks, std::string hints = FourStepHints(), int stage = 1);
  // Layout, then steps until the input opens.
  Level& Play(std::string blocks, std::string hints = FourStepHints(), int stage = 1);
  void OpenInput();

  // A drag by the finger from `from` to `to`, released `holdSeconds` after the press (game clock).
  // Frames of 0.01 s; the finger arrives at `to` in the frame after the press.
  void Drag(eng::Vec2 from, eng::Vec2 to, double holdSeconds = 0.6);
  // Steps until a flick's animation has finished and its drop has run.
  void FinishFlick() { StepSeconds(PlayingManager::kFlickSeconds + 0.05); }

  BlockObj* Block(size_t index) const { return playing->blockObjsInGame.at(index); }
  // The block is being thrown by a flick.
  bool InFlight(size_t index) const { return engine.GetTweens().IsTweening(Block(index)->gameObject()); }
  eng::Vec3 At(size_t index) const { return Block(index)->gameObject()->Position(); }
  // Blocks of the board whose objects are active.
  int ActiveBlocks() const;
  int Moves() const { return game->move; }
  // Every block of the board stands where the play has it, and the move counter shows the play's
  // moves: the scene is a view of the session.
  ::testing::AssertionResult SceneFollowsThePlay() const;
  // Names of the clips played so far.
  std::vector<std::string> Sounds() const;
  bool Interactable(size_t button) const { return buttons.at(button)->interactable; }
  // Every block of the board stands still on whole cells, and the grid holds exactly the cells they
  // cover, each with a box of the block that covers it.
  ::testing::AssertionResult GridAgreesWithBlocks() const;
  // The box covering cell (x, y), or null.
  eng::GameObject* Cell(int x, int y) const {
    return playing->gridInGame[static_cast<size_t>(y)].grids[static_cast<size_t>(x)];
  }

  platform::headless::HeadlessPlatform platform;
  PlayFabManager account;
  ScopedAccount accountInstalled{account};
};

}  // namespace exitrow::testing
