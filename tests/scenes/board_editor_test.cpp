/*
 * Drives the board editor and the daily board through the real screens, with taps and finger drags
 * on the headless platform. A test opens the editor, changes the draft, and calls Judged to let
 * the background solver finish before it reads the verdict. Positions are given in board cells and
 * turned into screen points at the moment of use, so they stay right after a resize. Restart loads
 * the scene again while the platform's store and clock carry on, which is how the tests check what
 * is remembered. The daily tests reuse these helpers but start from the title screen and never
 * open the editor.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/block_obj.h"
#include "core/boards/board_code.h"
#include "core/boards/calendar.h"
#include "core/level_text/level_text.h"
#include "engine/rect_area.h"
#include "progression/daily_boards.h"
#include "progression/my_boards.h"
#include "scenes/screens/board_editor_screen.h"
#include "screens_fixture.h"
#include "ui/ui_ids.h"

namespace exitrow::testing {
namespace {

// The public table's hardest board: 51 moves, 4,780 positions.
constexpr const char* kHardest = "GBBoLoGHIoLMGHIAAMCCCKoMooJKDDEEJFFo";

class BoardEditorTest : public ScreensTest {
 protected:
  void Open() {
    ShipModes({40});
    Start(1, 10);
    OpenEditor();
  }
  // Must start from the title screen. It also has to run after each Restart that is followed by
  // editor work, because `editor` would otherwise still point into the previous scene.
  void OpenEditor() {
    Tap("EditorButton");
    StepFrame();
    ASSERT_EQ(Current(), screen_ids::kEditor);
    editor = dynamic_cast<BoardEditorScreen*>(Screens().Get(screen_ids::kEditor));
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(Judged());
  }
  // A new run of the game on the same device.
  void Restart() {
    ASSERT_TRUE(engine.LoadScene(GameScene::kBuildIndex));
    StepFrames(2);
    // Taken again because the loaded scene has its own GameManager; `editor` is not renewed here.
    game = GameManager::instance;
  }
  // Waits for the solver's thread, then for the frame that shows its verdict.
  bool Judged() {
    // A verdict that is already there ends the loop before the first frame. So this waits for a
    // new verdict only because a change to the draft clears the old one; after a refused change it
    // returns true at once.
    for (int i = 0; i < 100 && !editor->CurrentVerdict(); ++i) {
      engine.MainThread().WaitForPending(std::chrono::seconds(10));
      StepFrame();
    }
    return editor->CurrentVerdict().has_value();
  }
  // Call only after Judged has returned true: the optional is read without a check.
  const boards::Verdict& Verdict() { return *editor->CurrentVerdict(); }
  std::size_t Blocks() const { return editor->Draft().Current().blocks.size(); }

  // The screen point at (x, y) in board cells from the board's lower-left corner.
  eng::Vec2 Cell(float x, float y) const {
    // Read afresh on each call, so points follow the board when the screen changes. Whole numbers
    // are cell borders and halves are cell middles: (4.5, 3) is the middle of an upright block of
    // two standing on (4, 2).
    const auto rect = editor->boardArea->GetComponent<eng::RectArea>()->ScreenRect();
    EXPECT_TRUE(rect.has_value());
    const float cell = rect ? rect->width / kBoardSize : 0;
    return rect ? eng::Vec2{rect->x + x * cell, rect->y + y * cell} : eng::Vec2{};
  }
  eng::Vec2 Tray(std::size_t piece) { return CenterOf(editor->trayPieces[piece]); }
  eng::Vec2 CenterOf(const eng::GameObject* object) {
    const auto box = CanvasLayout::BoxOf(*object);
    EXPECT_TRUE(box.has_value()) << object->name;
    return box ? box->Center() : eng::Vec2{};
  }
  // A slow drag, as a finger makes it.
  void Drag(eng::Vec2 from, eng::Vec2 to, int frames = 10) {
    // Each pointer position gets a frame of its own so that the screen sees the whole path. At the
    // last step t is 1, so the pointer already rests on `to` when it is released. With 10 frames,
    // step 5 is halfway.
    engine.GetInput().HostPointerDown(from);
    StepFrame();
    for (int i = 1; i <= frames; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(frames);
      engine.GetInput().HostPointerMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
      StepFrame();
    }
    engine.GetInput().HostPointerUp(to);
    StepFrame();
  }
  static std::string Text(const eng::Text* label) { return label != nullptr ? label->text : "<none>"; }
  bool Marked(std::size_t block) const { return editor->blockViews[block]->Find("Mark")->activeSelf(); }
  // No change of any balance was asked of the backend.
  void ExpectNoCurrencyChange() {
    for (const char* code : {"LV", "DM", "HT", "HU", "SL"}) EXPECT_TRUE(PendingChanges(code).empty()) << code;
  }

  BoardEditorScreen* editor = nullptr;
};

TEST_F(BoardEditorTest, ThePlayerBuildsABoardByDraggingAndTheVerdictFollowsEveryChange) {
  Open();
  EXPECT_EQ(Blocks(), 1u);
  // The main block alone is two cells long in a row of six, so it can stand at x 0 to 4: five
  // positions.
  EXPECT_EQ(TextOf("Verdict"), "Solvable in 1 move, 5 positions\nNo decoration blocks");
  // The code runs row by row from the top left, six characters to a row. The two A's are at
  // indexes 12 and 13, the third row from the top, which is y = 3 counted from below.
  EXPECT_EQ(TextOf("Code"), "ooooooooooooAAoooooooooooooooooooooo");

  // An upright block of two from the tray across the way out: the tray piece is taken by its middle.
  Drag(Tray(2), Cell(4.5f, 3));
  // Read before Judged, while the cleared verdict has not yet been replaced.
  EXPECT_EQ(TextOf("Verdict"), "Solving...");
  ASSERT_TRUE(Judged());
  ASSERT_EQ(Blocks(), 2u);
  // Dropped with its middle on (4.5, 3), the piece covers y 2 and 3 of column 4, which gives a
  // lower-left cell of (4, 2). Its B's in the code are at indexes 16 and 22.
  EXPECT_EQ(editor->Draft().Current().blocks[1], BoardBlock::At(4, 2, false, 2));
  EXPECT_EQ(Verdict().moves, 2);
  EXPECT_EQ(TextOf("Code"), "ooooooooooooAAooBoooooBooooooooooooo");

  // A row of three in a corner nothing needs: decoration, and marked.
  Drag(Tray(1), Cell(1.5f, 0.5f));
  ASSERT_TRUE(Judged());
  EXPECT_EQ(Verdict().moves, 2);
  EXPECT_EQ(Verdict().decoration, std::vector<int>{2});
  EXPECT_TRUE(Marked(2));
  EXPECT_FALSE(Marked(1));
  EXPECT_EQ(TextOf("Verdict"), "Solvable in 2 moves, 74 positions\n1 decoration block (marked)");

  // Moved under the upright block, where it holds it up; a row above shuts its way up too.
  Drag(Cell(0.5f, 0.5f), Cell(3.5f, 1.5f));
  Drag(Tray(1), Cell(4.5f, 4.5f));
  ASSERT_TRUE(Judged());
  EXPECT_EQ(editor->Draft().Current().blocks[2], BoardBlock::At(3, 1, true, 3));
  // One of the two rows must now slide aside before the upright block can clear the way: three
  // moves. Without either row two moves would do, so neither counts as decoration.
  EXPECT_EQ(Verdict().moves, 3);
  EXPECT_TRUE(Verdict().decoration.empty());
  EXPECT_FALSE(Marked(2));

  // Dragged off the board, the lower row goes away.
  Drag(Cell(4.5f, 1.5f), Cell(3, -1.5f));
  ASSERT_TRUE(Judged());
  EXPECT_EQ(Blocks(), 3u);
  EXPECT_EQ(Verdict().moves, 2);
}

// Turned to landscape the board grows beside the controls; the blocks on it and the drags follow it.
TEST_F(BoardEditorTest, TurnedToLandscapeTheBoardGrowsAndItsBlocksAndDragsFollowIt) {
  Open();
  Drag(Tray(2), Cell(4.5f, 3));
  ASSERT_TRUE(Judged());
  ASSERT_EQ(Blocks(), 2u);
  // Checks that a block's box lies within the given cells and fills more than 80% of them each
  // way, so a block left at its old size or place fails while a small gap at the edges is allowed.
  const auto onItsCells = [this](std::size_t view, eng::Vec2 from, eng::Vec2 to) {
    const auto box = CanvasLayout::BoxOf(*editor->blockViews[view]);
    ASSERT_TRUE(box.has_value());
    const eng::Vec2 low = Cell(from.x, from.y);
    const eng::Vec2 high = Cell(to.x, to.y);
    EXPECT_TRUE(box->x >= low.x && box->y >= low.y && box->xMax() <= high.x && box->yMax() <= high.y &&
                box->width > (high.x - low.x) * 0.8f && box->height > (high.y - low.y) * 0.8f)
        << "block " << view << " is not on its cells";
  };
  // Kept from before the first turn, as the measure for the landscape board.
  const float portraitWidth = editor->boardArea->GetComponent<eng::RectArea>()->ScreenRect()->width;
  // Landscape first, then back to portrait, so the blocks have to follow growth and change in both
  // directions.
  for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{1080, 1920}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    // The engine and the platform each hold a screen size, so both are told before the frames that
    // lay the screen out again.
    engine.SetScreenSize(w, h);
    platform.app.SetScreen(w, h);
    platform.app.SetSafeArea(std::nullopt);
    StepFrames(2);
    if (w > h) {
      EXPECT_GT(editor->boardArea->GetComponent<eng::RectArea>()->ScreenRect()->height, portraitWidth * 1.2f);
    }
    onItsCells(0, {0, 3}, {2, 4});
    onItsCells(1, {4, 2}, {5, 4});
  }
  engine.SetScreenSize(1280, 720);
  platform.app.SetScreen(1280, 720);
  platform.app.SetSafeArea(std::nullopt);
  StepFrames(2);
  // A drag started after the turn shows that the tray and the drop cells moved along with the
  // picture.
  Drag(Tray(1), Cell(1.5f, 0.5f));
  ASSERT_TRUE(Judged());
  ASSERT_EQ(Blocks(), 3u);
  onItsCells(2, {0, 0}, {3, 1});
}

TEST_F(BoardEditorTest, PlacementsTheRulesForbidAreRefusedAndChangeNothing) {
  Open();
  ASSERT_TRUE(editor->AddBlock(4, 2, false, 2));
  ASSERT_TRUE(Judged());
  const exitrow::Board before = editor->Draft().Current();
  struct Case {
    const char* name;
    eng::Vec2 from;
    eng::Vec2 to;
    const char* says;
  };
  // The points are worked out once, which holds because a refused drag moves nothing. (1, 3.5) is
  // the middle of the main block; a row of three centred on x = 5.5 would reach from 4 to 7 on a
  // board six wide. The upright block, shifted by (-3, 0.5), would stand at y 2 or 3 in column 1
  // and cover the main block's cell (1, 3) either way.
  const std::vector<Case> cases = {
      {"a tray block onto the main block", Tray(0), Cell(1, 3.5f), "does not fit"},
      {"a tray block hanging off the edge", Tray(1), Cell(5.5f, 0.5f), "does not fit"},
      {"a block onto another", Cell(4.5f, 2.5f), Cell(1.5f, 3), "does not fit"},
      {"the main block out of its row", Cell(0.5f, 3.5f), Cell(0.5f, 5.5f), "stays in its row"},
      {"the main block onto the exit", Cell(0.5f, 3.5f), Cell(3.5f, 3.5f), "stays in its row"},
      {"the main block off the board", Cell(0.5f, 3.5f), Cell(-2, 3.5f), "stays on the board"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Drag(c.from, c.to);
    EXPECT_EQ(editor->Draft().Current(), before);
    EXPECT_NE(TextOf("Status").find(c.says), std::string::npos) << TextOf("Status");
    // Read without waiting, so a refused drag that cleared the verdict would show here.
    EXPECT_TRUE(editor->CurrentVerdict().has_value()) << "nothing changed, nothing to solve again";
  }
  // A tray block dropped off the board was never added.
  Drag(Tray(3), Cell(-3, 0));
  EXPECT_EQ(editor->Draft().Current(), before);
}

TEST_F(BoardEditorTest, TheCodeGoesToTheClipboardAndAPastedCodeComesBackOrSaysWhyNot) {
  Open();
  ASSERT_TRUE(editor->AddBlock(4, 2, false, 2));
  ASSERT_TRUE(editor->AddBlock(0, 0, true, 3));
  ASSERT_TRUE(Judged());
  Tap("CopyButton");
  const std::string code = platform.app.ClipboardText();
  EXPECT_EQ(code, TextOf("Code"));
  // Kept for the round trip at the end, after another board has replaced this one.
  const exitrow::Board built = editor->Draft().Current();

  // Another app's text: the public table's hardest board, with the line break a copy brings.
  platform.app.SetClipboardText(std::string(kHardest) + "\n");
  Tap("PasteButton");
  ASSERT_TRUE(Judged());
  EXPECT_EQ(Verdict().moves, 51);
  EXPECT_EQ(Verdict().states, 4780u);
  // One block for each different letter in the code; the line break at the end adds nothing.
  EXPECT_EQ(Blocks(), 13u);

  // Bad codes say why and leave the board as it was.
  const exitrow::Board hardest = editor->Draft().Current();
  // The cases fail at different checks: length, characters, and at last solvability. In the last
  // code the upright block of three covers y 2 to 4 of column 4, between two rows that are each
  // filled by two blocks of three. Nothing in a full row can slide, so the main block never gets
  // past.
  for (const auto& [text, says] : std::vector<std::pair<std::string, std::string>>{
           {"", "no board code"},
           {"hello", "36 characters"},
           {std::string(1000, 'A'), "too long"},
           {"ooooooooooooAAooooooooooooooooooooo?", "'?'"},
           {"CCCDDDooooBoAAooBoooooBoEEEFFFoooooo", "cannot be solved"},
       }) {
    SCOPED_TRACE(text.substr(0, 40));
    platform.app.SetClipboardText(text);
    Tap("PasteButton");
    EXPECT_NE(TextOf("Status").find(says), std::string::npos) << TextOf("Status");
    EXPECT_EQ(editor->Draft().Current(), hardest);
    EXPECT_TRUE(editor->CurrentVerdict().has_value());
  }

  // Our own code reads back to the board it was copied from.
  platform.app.SetClipboardText(code);
  Tap("PasteButton");
  ASSERT_TRUE(Judged());
  EXPECT_EQ(editor->Draft().Current(), built);
}

TEST_F(BoardEditorTest, MyBoardsSurviveARestartAndADeletedOneStaysGone) {
  Open();
  EXPECT_EQ(TextOf("MyBoards"), "My boards: none yet");
  ASSERT_TRUE(editor->AddBlock(4, 2, false, 2));
  Tap("KeepButton");
  // Taken before the second block is added, so it names the first of the two kept boards.
  const std::string first = boards::CodeOf(editor->Draft().Current());
  ASSERT_TRUE(editor->AddBlock(0, 0, true, 3));
  Tap("KeepButton");
  // The same board again: the second press reports it and the count stays at two.
  Tap("KeepButton");
  EXPECT_NE(TextOf("Status").find("already"), std::string::npos);
  EXPECT_EQ(TextOf("MyBoards"), "My boards: 2 of 2");

  Restart();
  OpenEditor();
  // After a restart no kept board is selected yet, so only the count is shown; NextKept then
  // selects the first.
  EXPECT_EQ(TextOf("MyBoards"), "My boards: 2");
  Tap("NextKept");
  EXPECT_EQ(TextOf("MyBoards"), "My boards: 1 of 2");
  EXPECT_EQ(TextOf("Code"), first);
  Tap("DeleteButton");
  EXPECT_EQ(TextOf("MyBoards"), "My boards: 1 of 1");

  Restart();
  OpenEditor();
  ASSERT_EQ(MyBoards::Codes().size(), 1u);
  // The survivor is the second board, so the deletion reached the store and took the selected one.
  EXPECT_NE(MyBoards::Codes()[0], first);
  // A line that is no code (a store written by something else) is not listed, and kept.
  platform.store.SetString(MyBoards::kKey, platform.store.GetString(MyBoards::kKey) + "garbage\n");
  EXPECT_EQ(MyBoards::Codes().size(), 1u);
  Tap("NextKept");
  Tap("DeleteButton");
  // Deleting the last real board rewrites the list without touching the line it could not read.
  EXPECT_EQ(platform.store.GetString(MyBoards::kKey), "garbage\n");
  ExpectNoCurrencyChange();
}

// The same two-move board as level 1: block 1 down two cells, then the main block out.
TEST_F(BoardEditorTest, PlayingYourBoardIsAPlayLikeAnyButChangesNoCounterStarsOrCurrency) {
  Open();
  // Compared again after the win, to show that the level counter stayed where it was.
  const int reached = game->gameModeInfors[0].currentLevel;
  ASSERT_TRUE(editor->LoadCode(boards::CodeOf(LevelText::Parse(kLevel1).board)));
  ASSERT_TRUE(Judged());
  ASSERT_EQ(Verdict().moves, 2);
  Tap("PlayBoardButton");
  EXPECT_EQ(Current(), screen_ids::kGame);
  // Drags are made only once the board takes input.
  ASSERT_TRUE(FramesUntil(InputOpen));
  EXPECT_EQ(Text(game->levelText), "Your board");
  EXPECT_EQ(Text(game->bestMoveText), "--/2");
  const auto& screen = dynamic_cast<GameScreen&>(*Screens().Get(screen_ids::kGame));
  EXPECT_FALSE(screen.skipButton->activeSelf());
  EXPECT_FALSE(screen.skipVideo->activeSelf());

  // A hint costs nothing here.
  Tap("HintButton");
  EXPECT_TRUE(PlayingManager::instance->IsHint());
  ExpectNoCurrencyChange();
  // Replay and undo work as on any level.
  Tap("ReplayButton");
  ASSERT_TRUE(FramesUntil(InputOpen));
  // The upright block is held by its upper cell and goes down two, so its lower cell moves from y
  // = 2 to y = 0.
  DragCells({4, 3}, {4, 1});
  EXPECT_EQ(Text(game->moveText), "1");
  // The upright block in column 4 (the code lists the blocks in its own order).
  const auto upright = [] {
    for (BlockObj* block : PlayingManager::instance->blockObjsInGame) {
      // A block at (4, 5) is passed over. The -1 for no match differs from the rows 0 and 2 that
      // the test expects.
      if (block->GetIntPositionX() == 4 && block->GetIntPositionY() != 5) return block->GetIntPositionY();
    }
    return -1;
  };
  EXPECT_EQ(upright(), 0);
  Tap("UndoButton");
  StepSeconds(0.5);
  EXPECT_EQ(upright(), 2);
  Tap("ReplayButton");
  ASSERT_TRUE(FramesUntil(InputOpen));
  EXPECT_EQ(Text(game->moveText), "0");

  DragCells({4, 3}, {4, 1});
  DragCells({1, 3}, {3.6f, 3});
  // The popup comes only after the won board has slid out, so time must pass first.
  StepSeconds(1.05);
  ASSERT_TRUE(Popups().IsShowing("win"));
  EXPECT_EQ(TextOf("WinMoves"), "move:2");
  EXPECT_EQ(TextOf("WinBest"), "optimum:2");
  // Two moves against an optimum of two earn the full stars, yet the claim button stays shut and
  // nothing is paid.
  EXPECT_EQ(game->CaculatorStarLevel(), 3);
  EXPECT_FALSE(engine.Find("ClaimButton")->GetComponent<eng::Button>()->interactable);
  Tap("ClaimButton");
  EXPECT_EQ(platform.ads.VideosShown(), 0);
  ExpectNoCurrencyChange();
  EXPECT_EQ(game->gameModeInfors[0].currentLevel, reached);
  EXPECT_FALSE(platform.store.HasKey("Move_-1_0"));

  // From a level of a mode this button leads to the level list; here it leads back to the editor.
  Tap("NextButton");
  EXPECT_EQ(Current(), screen_ids::kEditor);
}

// --- The daily board.

class DailyBoardTest : public BoardEditorTest {
 protected:
  // A week of level 1's board from Monday 2026-01-05, the headless clock's first day.
  void ShipDaily() {
    // The list is a start date followed by one line per day, a code and its move count. Seven
    // lines reach from 5 to 11 January, which covers the latest day the test visits, the 8th. It
    // is added before Start.
    const std::string code = boards::CodeOf(LevelText::Parse(kLevel1).board);
    std::string list = "from 2026-01-05\n";
    for (int i = 0; i < 7; ++i) list += code + " 2\n";
    platform.texts.Add("daily.txt", list);
  }
  // Starts and ends on the title screen, so it can be called twice in a row.
  void Solve() {
    Tap("DailyBoardButton");
    ASSERT_EQ(Current(), screen_ids::kGame);
    ASSERT_TRUE(FramesUntil(InputOpen));
    DragCells({4, 3}, {4, 1});
    DragCells({1, 3}, {3.6f, 3});
    StepSeconds(1.05);
    ASSERT_TRUE(Popups().IsShowing("win"));
    Tap("NextButton");
    ASSERT_EQ(Current(), screen_ids::kMain);
  }
  void NextDay(int days = 1) { platform.clock.Advance(std::chrono::hours(24 * days)); }
};

TEST_F(DailyBoardTest, TheTitleShowsTodaysBoardAndSolvingItKeepsAStreakAcrossRestartsUntilADayIsMissed) {
  ShipDaily();
  ShipModes({40});
  Start(1, 10);
  EXPECT_EQ(TextOf("DailyBoardButton"), "Daily board 2026-01-05\nStreak: 0 days");

  Tap("DailyBoardButton");
  ASSERT_TRUE(FramesUntil(InputOpen));
  EXPECT_EQ(Text(game->levelText), "Daily 2026-01-05");
  DragCells({4, 3}, {4, 1});
  DragCells({1, 3}, {3.6f, 3});
  StepSeconds(1.05);
  EXPECT_EQ(TextOf("WinMoves"), "move:2");
  EXPECT_EQ(TextOf("WinBest"), "optimum:2");
  Tap("NextButton");
  EXPECT_EQ(TextOf("DailyBoardButton"), "Daily board 2026-01-05\nStreak: 1 day, solved today");
  EXPECT_EQ(platform.store.GetInt(DailyBoards::kLastDayKey), boards::DayNumber({2026, 1, 5}));

  NextDay();
  Restart();
  // The streak still stands on the day after a solved one, but the label no longer says it was
  // solved today.
  EXPECT_EQ(TextOf("DailyBoardButton"), "Daily board 2026-01-06\nStreak: 1 day");
  Solve();
  EXPECT_EQ(TextOf("DailyBoardButton"), "Daily board 2026-01-06\nStreak: 2 days, solved today");
  // Solved again the same day: still two.
  Solve();
  EXPECT_EQ(platform.store.GetInt(DailyBoards::kStreakKey), 2);

  // From the 6th straight to the 8th: the 7th was missed, so the streak shows 0 before anything is
  // solved.
  NextDay(2);
  Restart();
  EXPECT_EQ(TextOf("DailyBoardButton"), "Daily board 2026-01-08\nStreak: 0 days");
  Solve();
  EXPECT_EQ(TextOf("DailyBoardButton"), "Daily board 2026-01-08\nStreak: 1 day, solved today");
  // The best streak keeps the earlier 2 although the current one has started again at 1.
  EXPECT_EQ(platform.store.GetInt(DailyBoards::kBestKey), 2);
  ExpectNoCurrencyChange();
}

TEST_F(DailyBoardTest, WithoutAListTheTitleSaysSoAndTheButtonDoesNothing) {
  ShipModes({40});
  Start(1, 10);
  EXPECT_EQ(TextOf("DailyBoardButton"), "No daily board");
  Tap("DailyBoardButton");
  EXPECT_EQ(Current(), screen_ids::kMain);
}

}  // namespace
}  // namespace exitrow::testing
