#pragma once

#include <functional>
#include <vector>

#include "core/grid_container.h"
#include "core/rules/play_session.h"
#include "engine/box_collider_2d.h"
#include "engine/button.h"
#include "engine/coroutine.h"
#include "engine/hint_hand.h"
#include "engine/scene.h"
#include "engine/signal.h"
#include "engine/vec3.h"
#include "support/mono_handler.h"

namespace exitrow {

class BlockObj;
class Level;

// The play controller: owns the board of the level being played (the progression controller's
// current level, read through levelSource) — the play itself as a value (PlaySession: the board, its
// history, the moves, the win), the pooled blocks laid out from it and the occupancy grid — and turns
// the finger's drags into its steps.
//
// Order within the game (what callers rely on):
//   - PlayGame(wait) builds the board `wait` seconds later; the build resets the play state, so the
//     input and every in-game button stay shut for n / 1.7 × 0.45 s (n = entries of the block list,
//     the unplaced last one included). That delayed step enables every button, also those a hint
//     disabled in between, and a later reset does not cancel an earlier one's step.
//   - A drop on the hint's shadow shows the next step (or ends the hint) before the dropped block is
//     placed, so the next shadow is measured from where the block was let go.
//   - The win is tested during the drag too; the win step runs 1 s after it is detected.
// Board set-up is in playing_manager.cpp, the drag step in playing_manager_drag.cpp, hints in
// playing_manager_hint.cpp, undo, replay and pause in playing_manager_undo.cpp.
class PlayingManager : public MonoHandler {
 public:
  static inline PlayingManager* instance = nullptr;

  // What the play tells the progression controller above it, which subscribes: a counted move (an
  // undo counts too), a win found in the frame the main block leaves (to be saved at once), the win
  // step after the slide-out, and a replay of the level.
  static inline eng::Signal<> OnMove;
  static inline eng::Signal<> OnWinFound;
  static inline eng::Signal<> OnWin;
  static inline eng::Signal<> OnReplay;
  // The level being played, as the progression controller holds it; unset (or null) when none does.
  static inline std::function<Level*()> levelSource;

  // Rows 0 … 5 (y) of 6 entries (x); sized once, only cleared and refilled.
  std::vector<GridContainer> gridInGame = std::vector<GridContainer>(kBoardSize);

  // The scene's parts the board works with: one template per block type (see BlockType), the parent
  // of every block made, the exit arrow, the in-game buttons (entry 1 is disabled while a hint runs,
  // entry 2 is undo) and the hint hand.
  struct Settings {
    std::vector<eng::Template> blockTemplates;
    eng::GameObject* blockContainer = nullptr;
    eng::GameObject* arrowImage = nullptr;
    std::vector<eng::Button*> buttonsInGame;
    eng::HintHand* hintHand = nullptr;
  };
  Settings settings;

  // The blocks of the board, laid out from the play: entry i stands for block i of the session.
  std::vector<BlockObj*> blockObjsInGame;

  // Every block the board has made, by block type, kept for reuse: blocks are never destroyed.
  struct Pools {
    std::vector<BlockObj*> blockObjsWidth2;
    std::vector<BlockObj*> blockObjsWidth3;
    std::vector<BlockObj*> blockObjsHeight2;
    std::vector<BlockObj*> blockObjsHeight3;
    // The one main block, made once and reused by every board.
    BlockObj* blockSpecial = nullptr;
  };

  // One drag of one block, from the press to its drop; every reset forgets it.
  struct DragState {
    eng::GameObject* selectedBlock = nullptr;
    // A drag is in progress: the block follows the finger.
    bool blockDrag = false;
    // The finger's world point and the block's position at the press.
    eng::Vec2 FirstSelectPoint;
    eng::Vec2 FirstBlockPoint;
    // The cell the move starts from.
    eng::Vec3 originPositionBlock;
    // Where the block is meant to be: its dragged position, or a flick's target.
    eng::Vec3 selectedPositionBlock;
    // The reach along the block's axis, taken at the press.
    int blockMovePointMax = 0;
    int blockMovePointMin = 0;
    // Game-clock seconds of the press; double so that the flick window's ends hold exactly.
    double startDrag = 0;
    eng::Vec3 startInput;
    // A flick's animation is running.
    bool autoMoveBlock = false;
    // A release happened and its drop is pending (or a flick is running).
    bool triggerAutoMoveBlock = false;
    // This drag has already counted its move (a drop on another cell).
    bool moveCounted = false;
  };

  // The flick window and its animation, in game-clock seconds.
  static constexpr double kFlickMin = 0.1;
  static constexpr double kFlickMax = 0.25;
  static constexpr float kFlickSeconds = 0.3f;
  // The win step runs this long after the win is detected.
  static constexpr float kWinDelay = 1.0f;

  PlayingManager() = default;
  ~PlayingManager() override;

  void Awake() override;
  void Update() override;

  std::vector<GridContainer>& GridInGame() { return gridInGame; }

  // --- The play as a value, and the controller's state around it.
  const PlaySession& Session() const { return session_; }
  // The level is won: the main block has left.
  bool IsWinGame() const { return session_.Solved(); }
  // Input open: blocks may be picked.
  bool IsMoveBeginGame() const { return controls_.isMoveBeginGame; }
  bool IsPause() const { return controls_.isPause; }
  const DragState& Drag() const { return controls_.drag; }
  const Pools& BlockPools() const { return pools_; }
  bool IsHint() const { return hint_.isHint; }
  // Index of the hint step being shown (0 for the first).
  int CountHint() const { return hint_.countHint; }
  // The hint's shadow, or null; kept after the hint ends until the next reset.
  BlockObj* ShadowBlock() const { return hint_.shadowBlock; }

  // --- Board set-up.
  void PlayGame(float waitTime);
  BlockObj* GetBlockObj(bool isPortrait, int width, bool blockSpecial);
  int GetBlockType(bool isPortrait, int width, bool blockSpecial) const;
  void ClearAllGrid();
  void UpdateAllGrid();
  // The cells the occupancy grid holds, leaving out those of `except`'s boxes.
  CellMask TakenCells(const BlockObj* except = nullptr) const;
  // Resets the play state and closes or opens the input; the play starts over from the board's
  // start, and its caller lays the blocks out again (a replay) or builds a new board.
  void Reset(bool move);
  void VisibleButton(bool visible);
  void HideAllBlock();
  // Seconds the input stays shut after a reset: n / 1.7 × 0.45.
  float InputLockSeconds() const;
  // Shows the board's blocks growing in one after another over the input lock.
  void AppearBlockByBlock();

  // --- Drag, snap and win. The drag step runs its parts in this order every frame: the press picks
  // a block, the drag slides it within its reach, the release snaps or flicks it, and a pending
  // drop commits it.
  void SelectedAndDragBlock();
  void NewPositionSelectedBlock();
  bool CheckWinGame(BlockObj* block);
  void WinGame();
  // From the win until its win step has run (the main block's slide-out): the game screen holds
  // its doors (back, pause) shut meanwhile.
  bool WinUnderWay() const { return IsWinGame() && controls_.winStep != 0; }

  // --- Hints.
  // A board is up to show a hint on: laid out, and not won. A hint pressed otherwise is no hint.
  bool CanStartHint() const;
  void HintGame();
  void ShowHintGame(int position, int numberHint);
  void FinishHintGame();

  // --- Undo, replay, pause, skip.
  void UndoGame();
  void ReplayGame(bool move);
  void OnEventPause(bool pause);
  void NextLevel();

 private:
  // What the controller keeps between the finger and the play.
  struct Controls {
    bool isMoveBeginGame = false;
    bool isPause = false;
    DragState drag;
    // The pending win step, 0 when none.
    eng::TimerId winStep = 0;
  };
  // A running hint: the stored solution shown step by step.
  struct Hint {
    bool isHint = false;
    int countHint = 0;
    BlockObj* shadowBlock = nullptr;
  };

  // The level the board is built from (levelSource's); null when no progression controller holds one.
  static Level* CurrentLevel();
  void BuildBoard();
  std::vector<BlockObj*>* PoolOf(int type);
  void SetButtonInteractable(size_t index, bool interactable);
  void HideHintHand();
  // Hides the shadow and forgets it.
  void DropShadow();
  // Stops a drag or a flick where it stands: the block goes back to the cell its drag started from,
  // its animation stops and the drag is forgotten, so the blocks and the grid agree again.
  void CancelDrag();
  // Counts a move on the progression controller's counter (the session counts its own).
  void CountMove();
  // Puts every block where the play has it, and the grid after them.
  void LayOutBlocks();
  // The index of `block` in the board, or -1.
  int IndexOf(const eng::GameObject* block) const;

  // Parts of the drag step. PickBlock returns false when the rest of the frame is skipped.
  bool PickBlock(eng::Vec2 point, eng::BoxCollider2D* hit, double now);
  void SlideBlock(eng::Vec2 point);
  void ReleaseBlock(eng::Vec2 point, double now);

  PlaySession session_;
  Pools pools_;
  Controls controls_;
  Hint hint_;
};

// Rounds to the nearest integer, halves to the even one (2.5 gives 2, 3.5 gives 4), whatever the
// floating-point environment says.
int RoundHalfEven(float value);

}  // namespace exitrow
