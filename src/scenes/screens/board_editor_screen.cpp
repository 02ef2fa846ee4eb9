/*
 * Turns drags and button presses into changes to one draft board, and keeps the pieces, the code
 * and the verdict in step with it. An accepted change ends in Changed, which drops the old
 * verdict, raises generation_ and hands the board to Judge. The answer returns through the main
 * thread's queue to Verdict, which takes it only if its generation is still the current one. A
 * drag lives in carry_ from OnBeginDrag to OnEndDrag and touches the draft only at the drop.
 * Pasted and kept boards both come in through LoadCode.
 */
#include "scenes/screens/board_editor_screen.h"

#include <fmt/format.h>

#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include "core/boards/board_code.h"
#include "core/rules/block_infor.h"
#include "core/solver/board_solver.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/rect_area.h"
#include "platform/app_facilities.h"
#include "platform/services.h"
#include "progression/game_manager.h"
#include "progression/my_boards.h"
#include "ui/ui_ids.h"

namespace exitrow {
namespace {

// Room between a piece and its cell's edge, in cells.
constexpr float kGap = 0.05f;

// A null object gives a null area, so callers need one check for both a missing object and a
// missing component.
eng::RectArea* AreaOf(eng::GameObject* object) {
  return object != nullptr ? object->GetComponent<eng::RectArea>() : nullptr;
}

void SetText(eng::Text* label, std::string text) {
  if (label != nullptr) label->text = std::move(text);
}

// 12345 as "12,345".
std::string Grouped(std::size_t value) {
  const std::string digits = std::to_string(value);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever the digits left are a multiple of three: for 12345 that is i = 2,
    // with "345" still to come. The test on i keeps 123 from becoming ",123".
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped.push_back(',');
    grouped.push_back(digits[i]);
  }
  return grouped;
}

}  // namespace

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// A browser build without threads: the verdict is worked out when asked for and posted to the
// main thread as the threaded form posts it, so the screen sees the same order of events. The
// largest sets stall that frame (tens of milliseconds).
class BoardEditorScreen::Judge {
 public:
  Judge(eng::MainThreadQueue& queue, eng::WeakLifetime owner, BoardEditorScreen* screen)
      : queue_(queue), owner_(std::move(owner)), screen_(screen) {}

  void Ask(std::uint64_t generation, const Board& board) {
    boards::Verdict verdict = boards::Judge(board, solver_);
    BoardEditorScreen* screen = screen_;
    queue_.Post(owner_, [screen, generation, verdict = std::move(verdict)]() mutable {
      screen->Verdict(generation, std::move(verdict));
    });
  }

 private:
  eng::MainThreadQueue& queue_;
  eng::WeakLifetime owner_;
  BoardEditorScreen* screen_;
  solver::BoardSolver solver_;
};
#else
// The solver's thread: it takes the newest board asked for (an older one not yet started is
// dropped) and posts its verdict to the main thread, where it is dropped if the screen is gone.
class BoardEditorScreen::Judge {
 public:
  Judge(eng::MainThreadQueue& queue, eng::WeakLifetime owner, BoardEditorScreen* screen)
      : queue_(queue), owner_(std::move(owner)), screen_(screen), thread_([this] { Run(); }) {}

  // stop_ is set under the lock so the thread cannot miss it between testing its condition and
  // going to sleep. The join waits for a board already being judged; one still waiting in job_ is
  // dropped, because Run tests stop_ first.
  ~Judge() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }

  void Ask(std::uint64_t generation, Board board) {
    {
      std::lock_guard lock(mutex_);
      // Overwrites a board still waiting: if 5, 6 and 7 are asked for while 4 is being judged,
      // only 7 is judged after it.
      job_ = {generation, std::move(board)};
    }
    wake_.notify_one();
  }

 private:
  void Run() {
    // One solver serves every job; it is local to this thread, so it needs no lock.
    solver::BoardSolver solver;
    for (;;) {
      std::pair<std::uint64_t, Board> job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stop_ || job_.has_value(); });
        if (stop_) return;
        job = std::move(*job_);
        // A moved-from optional still holds a value, so without the reset the wait would end at
        // once and judge an empty job.
        job_.reset();
      }
      // Judged with the lock released, so Ask on the main thread never waits for a search to end.
      boards::Verdict verdict = boards::Judge(job.second, solver);
      BoardEditorScreen* screen = screen_;
      queue_.Post(owner_, [screen, generation = job.first, verdict = std::move(verdict)]() mutable {
        screen->Verdict(generation, std::move(verdict));
      });
    }
  }

  eng::MainThreadQueue& queue_;
  eng::WeakLifetime owner_;
  BoardEditorScreen* screen_;
  // Guards job_ and stop_, the two fields both threads use once the thread runs.
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<std::pair<std::uint64_t, Board> > job_;
  bool stop_ = false;
  std::thread thread_;  // last: it starts once the rest is ready
};
#endif

// Both are defined here because the header only declares Judge, and unique_ptr needs the whole
// type to destroy it.
BoardEditorScreen::BoardEditorScreen() = default;
BoardEditorScreen::~BoardEditorScreen() = default;

void BoardEditorScreen::Awake() {
  // Made before Changed, which skips the question when there is no judge; the starting board would
  // otherwise get no verdict.
  judge_ = std::make_unique<Judge>(GetEngine().MainThread(), Lifetime(), this);
  Changed();
}

void BoardEditorScreen::Show(bool back, bool immediate) {
  kept_ = MyBoards::Codes();
  // The list may be shorter than when it was last read, so a choice past its end is cleared.
  if (keptShown_ >= static_cast<int>(kept_.size())) keptShown_ = -1;
  ShowMyBoards();
  ShowPieces();
  ScreenBase::Show(back, immediate);
}

// --- Changes.

bool BoardEditorScreen::AddBlock(int x, int y, bool alongX, int length) {
  // Tested before the draft is asked, so that a full board gets its own message and not the one
  // about fit.
  if (draft_.Current().blocks.size() >= static_cast<std::size_t>(kMaxBoardBlocks)) {
    Say("The board is full.");
    return false;
  }
  if (!draft_.Add(x, y, alongX, length)) {
    Say("That block does not fit there.");
    return false;
  }
  Say("Block added.");
  Changed();
  return true;
}

bool BoardEditorScreen::MoveBlock(std::size_t index, int x, int y) {
  // The draft decides whether the move is allowed. Index 0 is the main block, which gets its own
  // reason for a refusal.
  if (!draft_.Move(index, x, y)) {
    Say(index == 0 ? "The main block stays in its row, short of the exit." : "That block does not fit there.");
    return false;
  }
  Say("Block moved.");
  Changed();
  return true;
}

bool BoardEditorScreen::RemoveBlock(std::size_t index) {
  if (!draft_.Remove(index)) {
    Say("The main block stays on the board.");
    return false;
  }
  Say("Block taken away.");
  Changed();
  return true;
}

void BoardEditorScreen::ClearBoard() {
  draft_ = boards::BoardDraft();
  Say("A new board.");
  Changed();
}

void BoardEditorScreen::CopyCode() {
  platform::App().SetClipboardText(boards::CodeOf(draft_.Current()));
  Say("Code copied.");
}

void BoardEditorScreen::PasteCode() { LoadCode(platform::App().ClipboardText()); }

bool BoardEditorScreen::LoadCode(std::string_view text) {
  // A pasted board is asked whether it can be solved before it replaces anything. That search is
  // the cheap one (it stops at the first solved position) and comes once per paste.
  solver::BoardSolver solver;
  boards::CodeReading reading = boards::ReadPlayableCode(text, solver);
  // A refused text leaves the draft, its verdict and the pieces as they were, and only the status
  // line changes.
  if (!reading.Ok()) {
    Say(reading.error);
    return false;
  }
  draft_ = boards::BoardDraft(std::move(reading.board));
  Say("Board read from its code.");
  Changed();
  return true;
}

void BoardEditorScreen::KeepBoard() {
  Say(MyBoards::Keep(draft_.Current()) ? "Kept in My boards." : "This board is in My boards already.");
  kept_ = MyBoards::Codes();
  keptShown_ = static_cast<int>(kept_.size()) - 1;
  ShowMyBoards();
}

void BoardEditorScreen::ShowKept(int step) {
  kept_ = MyBoards::Codes();
  if (kept_.empty()) {
    keptShown_ = -1;
    ShowMyBoards();
    Say("No boards kept yet.");
    return;
  }
  const int count = static_cast<int>(kept_.size());
  // With nothing chosen yet, a step forward starts at the first board and a step back at the last.
  // Otherwise the index wraps: with 4 boards, -1 from index 0 gives (-1 % 4 + 4) % 4 = 3. The
  // added count is needed because % keeps the sign of a negative number.
  keptShown_ = keptShown_ < 0 ? (step > 0 ? 0 : count - 1) : ((keptShown_ + step) % count + count) % count;
  const std::string code = kept_[static_cast<std::size_t>(keptShown_)];
  // Replaces the message LoadCode has just set; if the code is refused, its reason stays on the
  // screen instead.
  if (LoadCode(code)) Say(fmt::format("My board {0} of {1}.", keptShown_ + 1, count));
  ShowMyBoards();
}

void BoardEditorScreen::DeleteKept() {
  if (keptShown_ < 0 || static_cast<std::size_t>(keptShown_) >= kept_.size()) {
    Say("Pick one of My boards to delete.");
    return;
  }
  MyBoards::Remove(kept_[static_cast<std::size_t>(keptShown_)]);
  kept_ = MyBoards::Codes();
  // The next board moves into the deleted one's index, so the index stays unless it was the last:
  // with 3 boards, 2 becomes 1. Deleting the only board gives -1, nothing chosen. The board in the
  // editor is not touched.
  keptShown_ = std::min(keptShown_, static_cast<int>(kept_.size()) - 1);
  Say("Deleted from My boards.");
  ShowMyBoards();
}

void BoardEditorScreen::Play() {
  // Changed empties verdict_, so a verdict found here belongs to the draft as it stands, and its
  // steps fit the board handed over below.
  if (!verdict_ || !verdict_->solvable) {
    Say(verdict_ ? "Only a board that can be solved can be played." : "Still solving...");
    return;
  }
  if (GameManager::instance == nullptr) return;
  GameManager::instance->PlayFreeBoard(
      {"Your board", draft_.Current(), verdict_->steps, std::string(screen_ids::kEditor), {}});
}

void BoardEditorScreen::Changed() {
  // Dropped before anything is redrawn, so neither the decoration marks nor the play button of the
  // old board outlive the change.
  verdict_.reset();
  ++generation_;
  if (judge_ != nullptr) judge_->Ask(generation_, draft_.Current());
  SetText(codeText, boards::CodeOf(draft_.Current()));
  ShowPieces();
  ShowVerdict();
}

void BoardEditorScreen::Verdict(std::uint64_t generation, boards::Verdict verdict) {
  // If the board changes while generation 7 is being judged, generation_ is 8 when that verdict
  // arrives; it is ignored and "Solving..." stays until the one for 8 comes.
  if (generation != generation_) return;
  verdict_ = std::move(verdict);
  ShowPieces();
  ShowVerdict();
}

// --- What the screen shows.

void BoardEditorScreen::Say(std::string text) { SetText(statusText, std::move(text)); }

void BoardEditorScreen::ShowVerdict() {
  // Off while there is no verdict as well as for a board that cannot be solved, matching the test
  // in Play.
  if (playButton != nullptr) playButton->interactable = verdict_ && verdict_->solvable;
  if (!verdict_) {
    SetText(verdictText, "Solving...");
    return;
  }
  if (!verdict_->solvable) {
    SetText(verdictText,
            fmt::format("Not solvable: the main block can never get out ({0} positions)", Grouped(verdict_->states)));
    return;
  }
  const std::size_t decoration = verdict_->decoration.size();
  SetText(verdictText, fmt::format("Solvable in {0} move{1}, {2} positions\n{3}", verdict_->moves,
                                   verdict_->moves == 1 ? "" : "s", Grouped(verdict_->states),
                                   decoration == 0   ? std::string("No decoration blocks")
                                   : decoration == 1 ? std::string("1 decoration block (marked)")
                                                     : fmt::format("{0} decoration blocks (marked)", decoration)));
}

void BoardEditorScreen::ShowMyBoards() {
  if (kept_.empty()) {
    SetText(myBoardsText, "My boards: none yet");
  } else if (keptShown_ < 0) {
    SetText(myBoardsText, fmt::format("My boards: {0}", kept_.size()));
  } else {
    SetText(myBoardsText, fmt::format("My boards: {0} of {1}", keptShown_ + 1, kept_.size()));
  }
}

void BoardEditorScreen::PlaceView(eng::GameObject* view, float x, float y, const BoardBlock& block) const {
  eng::RectArea* area = AreaOf(view);
  if (area == nullptr) return;
  // In fractions of the board, so a piece follows the board when it takes another size.
  constexpr auto kCells = static_cast<float>(kBoardSize);
  // On a board of 6 cells, a piece 2 wide at x = 2 runs from 2.05 / 6 to 3.95 / 6 of the board's
  // width. x and y may lie between cells, which lets the ghost follow the pointer smoothly.
  area->anchorMin = {(x + kGap) / kCells, (y + kGap) / kCells};
  area->anchorMax = {(x + static_cast<float>(block.Width()) - kGap) / kCells,
                     (y + static_cast<float>(block.Height()) - kGap) / kCells};
  // With no offsets the edges lie exactly on the anchors.
  area->SetOffsetMin({0, 0});
  area->SetOffsetMax({0, 0});
}

void BoardEditorScreen::ShowAs(eng::Image& picture, std::size_t type) const {
  // A type beyond either list leaves that part of the picture as it was.
  if (type < blockColors.size()) picture.color = blockColors[type];
  if (type < blockPictures.size()) picture.sprite = blockPictures[type];
}

void BoardEditorScreen::ShowPieces() {
  const std::vector<BoardBlock>& blocks = draft_.Current().blocks;
  // View i stands for block i of the draft, and views past the last block are hidden. The loop
  // covers every view, so a removed block also leaves the screen.
  for (std::size_t i = 0; i < blockViews.size(); ++i) {
    eng::GameObject* view = blockViews[i];
    if (view == nullptr) continue;
    // The piece being carried shows as the ghost only.
    const bool shown = i < blocks.size() && !(carry_ && carry_->index == i);
    view->SetActive(shown);
    if (!shown) continue;
    const BoardBlock& block = blocks[i];
    PlaceView(view, static_cast<float>(block.X()), static_cast<float>(block.Y()), block);
    const auto type = static_cast<std::size_t>(BlockTypeOf(block.alongX, block.length, i == 0));
    if (auto* picture = view->GetComponent<eng::Image>(); picture != nullptr) ShowAs(*picture, type);
    if (eng::GameObject* mark = view->Find("Mark")) {
      bool decoration = false;
      if (verdict_) {
        // The verdict lists decoration blocks by their index in the draft; with no verdict every
        // mark is hidden.
        for (const int d : verdict_->decoration) decoration = decoration || static_cast<std::size_t>(d) == i;
      }
      mark->SetActive(decoration);
    }
  }
}

// --- Drags.

std::optional<eng::Vec2> BoardEditorScreen::BoardPoint(eng::Vec2 screen) const {
  const eng::RectArea* area = AreaOf(boardArea);
  if (area == nullptr) return std::nullopt;
  const std::optional<eng::Rect> rect = area->ScreenRect();
  // A board without a width would make the division below meaningless, so it counts as having no
  // point.
  if (!rect || rect->width <= 0) return std::nullopt;
  const float cell = rect->width / kBoardSize;
  // With the board's left edge at 100 and a width of 600, a cell is 100 pixels and screen x 350
  // becomes 2.5. The result is not clamped: a point off the board comes out below 0 or beyond 6.
  return eng::Vec2{(screen.x - rect->x) / cell, (screen.y - rect->y) / cell};
}

void BoardEditorScreen::OnBeginDrag(const eng::PointerEvent& event) {
  carry_.reset();
  // Uses where the pointer went down, not where it is now, so the block pressed is the one taken
  // even if the pointer has since left it.
  const std::optional<eng::Vec2> at = BoardPoint(event.pressPosition);
  if (!at) return;
  // floor, not a plain cast: -0.5 must become -1, off the board, where a cast would give 0 and
  // pick up a block from the first column.
  const int x = static_cast<int>(std::floor(at->x));
  const int y = static_cast<int>(std::floor(at->y));
  if (const std::optional<std::size_t> index = draft_.BlockAt(x, y)) {
    const BoardBlock& block = draft_.Current().blocks[*index];
    carry_ = Carry{index, block, {at->x - static_cast<float>(block.X()), at->y - static_cast<float>(block.Y())}};
  } else {
    for (std::size_t i = 0; i < trayPieces.size() && i < std::size(kTray); ++i) {
      const eng::RectArea* piece = AreaOf(trayPieces[i]);
      const std::optional<eng::Rect> rect = piece != nullptr ? piece->ScreenRect() : std::nullopt;
      if (rect && rect->Contains(event.pressPosition)) {
        // Held by its middle.
        const BoardBlock shape = BoardBlock::At(0, 0, kTray[i].alongX, kTray[i].length);
        carry_ =
            Carry{std::nullopt, shape, {static_cast<float>(shape.Width()) / 2, static_cast<float>(shape.Height()) / 2}};
        break;
      }
    }
  }
  if (!carry_) return;
  if (ghost != nullptr) {
    ghost->SetActive(true);
    if (auto* picture = ghost->GetComponent<eng::Image>(); picture != nullptr) {
      // An empty index never equals 0, so a piece from the tray is never drawn as the main block.
      const auto type =
          static_cast<std::size_t>(BlockTypeOf(carry_->shape.alongX, carry_->shape.length, carry_->index == 0u));
      ShowAs(*picture, type);
    }
  }
  // Run once carry_ is set, so the block taken disappears from its cell; OnDrag then puts the
  // ghost under the pointer without waiting for the next move.
  ShowPieces();
  OnDrag(event);
}

void BoardEditorScreen::OnDrag(const eng::PointerEvent& event) {
  if (!carry_ || ghost == nullptr) return;
  if (const std::optional<eng::Vec2> at = BoardPoint(event.position)) {
    PlaceView(ghost, at->x - carry_->grip.x, at->y - carry_->grip.y, carry_->shape);
  }
}

void BoardEditorScreen::OnEndDrag(const eng::PointerEvent& event) {
  if (ghost != nullptr) ghost->SetActive(false);
  if (!carry_) return;
  const Carry carry = *carry_;
  // Cleared before the draft changes, because ShowPieces hides the block that carry_ names and the
  // dropped piece would stay invisible.
  carry_.reset();
  const std::optional<eng::Vec2> at = BoardPoint(event.position);
  const bool onBoard = at && at->x >= 0 && at->y >= 0 && at->x < kBoardSize && at->y < kBoardSize;
  if (!onBoard) {
    // Dropped off the board: a block taken from it goes away, one from the tray was never added.
    if (carry.index) RemoveBlock(*carry.index);
    ShowPieces();
    return;
  }
  // Taking off the grip gives the block's corner, rounded to the nearest cell: a pointer at 3.7
  // with a grip of 0.5 gives 3.2, so cell 3.
  const int x = static_cast<int>(std::lround(at->x - carry.grip.x));
  const int y = static_cast<int>(std::lround(at->y - carry.grip.y));
  if (carry.index) {
    // An accepted move redraws through Changed; a refused one must bring the hidden block back
    // here.
    if (!MoveBlock(*carry.index, x, y)) ShowPieces();
  } else {
    AddBlock(x, y, carry.shape.alongX, carry.shape.length);
  }
}

}  // namespace exitrow
