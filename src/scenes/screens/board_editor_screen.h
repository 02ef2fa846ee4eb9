#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/boards/board_draft.h"
#include "engine/button.h"
#include "engine/color.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/pointer_events.h"
#include "engine/screen_base.h"
#include "engine/text.h"

namespace exitrow {

// The board editor ("editor"), opened from the title screen: an empty board but for the main block,
// a tray of blocks (2 and 3 long, either way) to drag onto it, blocks dragged about on it or off it
// to take them away. Every change the rules allow is made and every other is refused; after each, the
// solver's verdict follows: solvable or not, the optimal moves, the positions of the board's set and
// its decoration blocks, marked on the board. The solver works on a thread of its own, so a board
// with a large set never holds up the frame; the verdict shows in the first frame after it is done,
// and a verdict for a board already changed again is dropped.
//
// The board's code is shown, copied to the clipboard and read back from it; the player keeps boards
// in "My boards" (progression/my_boards.h), and plays the board on the game screen, outside every
// pack.
class BoardEditorScreen : public eng::ScreenBase, public eng::PointerDownHandler, public eng::DragHandler {
 public:
  // The tray's pieces, in the order of trayPieces.
  struct Shape {
    bool alongX;
    int length;
  };
  static constexpr Shape kTray[] = {{true, 2}, {true, 3}, {false, 2}, {false, 3}};

  // --- Scene settings.
  // The board: its rectangle holds the 6 × 6 cells.
  eng::GameObject* boardArea = nullptr;
  // One piece per block the board can hold, under boardArea, each with a picture and a child
  // "Mark" that shows on a decoration block.
  std::vector<eng::GameObject*> blockViews;
  // What a drag carries, under boardArea.
  eng::GameObject* ghost = nullptr;
  std::vector<eng::GameObject*> trayPieces;
  // By BlockType.
  std::vector<eng::Color> blockColors;
  std::vector<std::string> blockPictures;
  eng::Text* verdictText = nullptr;
  eng::Text* codeText = nullptr;
  // What the last action did, or why it was refused.
  eng::Text* statusText = nullptr;
  eng::Text* myBoardsText = nullptr;
  eng::Button* playButton = nullptr;

  BoardEditorScreen();
  ~BoardEditorScreen() override;

  void Awake() override;
  void Show(bool back, bool immediate) override;

  // --- What the player does: the drags and the buttons end here.
  bool AddBlock(int x, int y, bool alongX, int length);
  bool MoveBlock(std::size_t index, int x, int y);
  bool RemoveBlock(std::size_t index);
  void ClearBoard();
  void CopyCode();
  // Reads the clipboard's text as a board code; a code that is not a playable board changes nothing
  // and says why.
  void PasteCode();
  bool LoadCode(std::string_view text);
  void KeepBoard();
  // The next (1) or previous (-1) kept board, loaded into the editor.
  void ShowKept(int step);
  // Forgets the kept board shown.
  void DeleteKept();
  void Play();

  const boards::BoardDraft& Draft() const { return draft_; }
  // The verdict of the board as it stands; empty while the solver is at it.
  const std::optional<boards::Verdict>& CurrentVerdict() const { return verdict_; }

  void OnPointerDown(const eng::PointerEvent& /*event*/) override {}
  void OnBeginDrag(const eng::PointerEvent& event) override;
  void OnDrag(const eng::PointerEvent& event) override;
  void OnEndDrag(const eng::PointerEvent& event) override;

 private:
  class Judge;

  // The draft changed: its pieces, its code and a new verdict.
  void Changed();
  void ShowPieces();
  // A piece drawn as the block of that type: its artwork and its colour.
  void ShowAs(eng::Image& picture, std::size_t type) const;
  void ShowVerdict();
  void ShowMyBoards();
  void Say(std::string text);
  void Verdict(std::uint64_t generation, boards::Verdict verdict);
  // The drag's point in the board's own units (a cell is one unit), from screen pixels.
  std::optional<eng::Vec2> BoardPoint(eng::Vec2 screen) const;
  void PlaceView(eng::GameObject* view, float x, float y, const BoardBlock& block) const;

  boards::BoardDraft draft_;
  std::optional<boards::Verdict> verdict_;
  std::uint64_t generation_ = 0;
  std::unique_ptr<Judge> judge_;

  // The drag under way: the block it carries (its index, or none for a block from the tray), its
  // shape, and where in the block it was taken, in cells.
  struct Carry {
    std::optional<std::size_t> index;
    BoardBlock shape;
    eng::Vec2 grip;
  };
  std::optional<Carry> carry_;
  std::vector<std::string> kept_;
  int keptShown_ = -1;
};

}  // namespace exitrow
