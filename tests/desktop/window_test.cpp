// The real desktop host in a window, driven by synthetic mouse events: SDL's dummy video driver and
// the software renderer by default, the X11 driver under xvfb-run when EXITROW_TEST_VIDEO_DRIVER says
// so. The clock is virtual (a fixed step per frame) and the title server runs inside the game, as
// it does for a player.

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstring>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "backend/main_manager.h"
#include "backend/playfab_manager.h"
#include "base/log.h"
#include "core/block_obj.h"
#include "core/boards/board_code.h"
#include "core/level.h"
#include "core/level_text/level_text.h"
#include "core/playing_manager.h"
#include "core/rules/hint_infor.h"
#include "desktop_ad_layer.h"
#include "desktop_host.h"
#include "engine/engine.h"
#include "engine/popup_manager.h"
#include "engine/rect_area.h"
#include "engine/screen_manager.h"
#include "engine/text.h"
#include "platform/app_facilities.h"
#include "platform/real/sqlite_key_value_store.h"
#include "platform/services.h"
#include "progression/game_manager.h"
#include "reference_image.h"
#include "scenes/canvas_layout.h"
#include "scenes/play_popups/popup_win.h"
#include "scenes/screens/board_editor_screen.h"
#include "scenes/screens/level_list_item.h"
#include "sdl_events.h"
#include "server/title_config.h"
#include "server/title_server.h"
#include "testing/frames_until.h"
#include "ui/popups/popup_message.h"
#include "ui/ui_ids.h"

extern char** environ;

namespace exitrow::desktop {
namespace {

constexpr double kFrame = 1.0 / 60.0;
// The reference is the frame shrunk by this factor, which keeps the checked-in file small and the
// comparison blind to sub-pixel differences in text rendering.
constexpr int kShrink = 3;

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { StartHost(Options()); }

  // The host as a player's window, small, on a virtual clock, in a data folder of the test's own.
  static HostOptions Options() {
    const char* driver = std::getenv("EXITROW_TEST_VIDEO_DRIVER");
    setenv("SDL_VIDEODRIVER", driver != nullptr ? driver : "dummy", 1);
    HostOptions options;
    options.contentDir = SourceDir() / "tests" / "desktop" / "fixtures" / "content";
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    EXPECT_NE(dataHome, nullptr);
    options.dataDir = std::filesystem::path(dataHome != nullptr ? dataHome : ".") /
                      ::testing::UnitTest::GetInstance()->current_test_info()->name();
    options.width = 270;
    options.height = 480;
    options.softwareRenderer = true;
    options.fixedDeltaTime = kFrame;
    // A fixed day, so that no test sees the date change (the fixture's week of daily boards).
    options.localTime =
        std::chrono::local_days{std::chrono::year{2026} / std::chrono::January / 7} + std::chrono::hours{12};
    options.audio = false;
    return options;
  }
  void StartHost(const HostOptions& options) {
    host.reset();
    host = std::make_unique<DesktopHost>(options);
    ASSERT_TRUE(host->Start());
  }

  void TearDown() override { host.reset(); }

  bool FramesUntil(const std::function<bool()>& done, int limit = 0) {
    return testing::FramesUntil(
        done, [this] { return host->Frame(); }, limit);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) host->Frame();
  }

  void PushMouse(Uint32 type, SDL_FPoint at) {
    SDL_Event event = MouseEvent(type, at, SDL_GetWindowID(host->Window()));
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }

  // Presses at one board cell, moves to another over `frames` frames, holds, and lets go: a slow drag
  // that drops where it is let go.
  void DragCells(eng::Vec2 from, eng::Vec2 to, int frames = 20) {
    PushMouse(SDL_MOUSEBUTTONDOWN, host->WorldToWindow(from.x, from.y));
    host->Frame();
    for (int i = 1; i <= frames; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(frames);
      PushMouse(SDL_MOUSEMOTION, host->WorldToWindow(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t));
      host->Frame();
    }
    PushMouse(SDL_MOUSEBUTTONUP, host->WorldToWindow(to.x, to.y));
    host->Frame();
  }

  void ClickObject(const std::string& name) {
    eng::GameObject* object = host->Engine().Find(name);
    ASSERT_NE(object, nullptr) << name;
    ClickObject(*object);
  }
  void ClickObject(const eng::GameObject& object) {
    const auto box = CanvasLayout::BoxOf(object);
    ASSERT_TRUE(box.has_value()) << object.name;
    const eng::Vec2 center = box->Center();
    const SDL_FPoint at = host->ScreenToWindow(center.x, center.y);
    PushMouse(SDL_MOUSEBUTTONDOWN, at);
    host->Frame();
    PushMouse(SDL_MOUSEBUTTONUP, at);
    host->Frame();
  }

  // Level 1 of the fixture: block 1 down out of the main block's way, then the main block out, until
  // the win popup shows.
  void WinFirstLevel() {
    DragCells({4, 3}, {4, 1});
    DragCells({1, 3}, {3.6f, 3});
    ASSERT_TRUE(FramesUntil([] { return eng::PopupManager::Instance()->IsShowing("win"); }, 120));
  }

  static bool OnTitle() {
    return eng::ScreenManager::Instance() != nullptr && eng::ScreenManager::Instance()->CurrentId() == "main";
  }

  // A new player is asked for consent shortly after the game scene opens, and game time stands still
  // until the answer: accepts when the question comes.
  void AnswerConsent() {
    if (FramesUntil([] { return eng::PopupManager::Instance()->IsShowing("gdpr"); }, 40)) {
      ClickObject("AcceptButton");
      ASSERT_FALSE(eng::PopupManager::Instance()->IsShowing("gdpr"));
    }
  }

  // Waits for the title screen, plays the first mode and picks level `stage` on the level list.
  void OpenLevel(int stage, bool fromTitle = true) {
    if (fromTitle) {
      ASSERT_TRUE(FramesUntil(OnTitle)) << "the title screen never showed";
      AnswerConsent();
      ClickObject("PlayButton");
    }
    Frames(3);
    const LevelListItem* found = nullptr;
    for (const LevelListItem* item : host->Engine().FindObjectsOfType<LevelListItem>()) {
      if (item->dataObject != nullptr && item->dataObject->levelStage == stage) found = item;
    }
    ASSERT_NE(found, nullptr) << "level " << stage << " is not on the list";
    ClickObject(*found->gameObject());
  }

  // A board is laid out and open for input (after a win the input flag stays up until the next
  // board's reset, so the win flag must be down too).
  static bool InputOpen() {
    return PlayingManager::instance != nullptr && PlayingManager::instance->IsMoveBeginGame() &&
           !PlayingManager::instance->IsWinGame() && !PlayingManager::instance->blockObjsInGame.empty();
  }
  static std::string LabelText(eng::Text* label) { return label != nullptr ? label->text : std::string("<none>"); }

  // Compares the frame with a checked-in reference (reference_image.h).
  void ExpectMatchesReference(const std::string& name) {
    SDL_Surface* frame = host->CaptureFrame();
    ASSERT_NE(frame, nullptr);
    const Rgb actual = Shrink(frame, kShrink);
    SDL_FreeSurface(frame);
    const std::string mismatch = CompareWithReference(actual, name);
    EXPECT_TRUE(mismatch.empty()) << mismatch;
  }

  std::unique_ptr<DesktopHost> host;
};

TEST_F(WindowTest, PicksALevelDragsABlockWinsItAndPicksTheNext) {
  // Log in to the local server, load the balances, open the game scene on the title screen, and
  // pick level 1 on the list.
  OpenLevel(1);
  ASSERT_TRUE(FramesUntil(InputOpen)) << "the first level never opened for input";
  GameManager* game = GameManager::instance;
  ASSERT_NE(game, nullptr);
  ASSERT_NE(game->CurrentLevel, nullptr);
  EXPECT_EQ(game->CurrentLevel->levelStage, 1);
  EXPECT_EQ(LabelText(game->levelText), "1");
  EXPECT_EQ(LabelText(game->bestMoveText), "--/2");

  // Block 1 stands in the main block's way at column 4: slide it down two cells.
  DragCells({4, 3}, {4, 1});
  BlockObj* blocker = PlayingManager::instance->blockObjsInGame.at(1);
  EXPECT_EQ(blocker->GetIntPositionX(), 4);
  EXPECT_EQ(blocker->GetIntPositionY(), 0);
  EXPECT_EQ(LabelText(game->moveText), "1");
  ExpectMatchesReference("window_first_move");

  // The way out is free: dragging the main block wins in the middle of the drag.
  DragCells({1, 3}, {3.6f, 3});
  EXPECT_TRUE(PlayingManager::instance->IsWinGame());
  ASSERT_TRUE(FramesUntil([] { return eng::PopupManager::Instance()->IsShowing("win"); }, 120));
  auto* popup = dynamic_cast<PopupWin*>(eng::PopupManager::Instance()->Get("win"));
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->myStars, 3);
  // The winning drag is the second move.
  EXPECT_EQ(LabelText(popup->moveText), "move:2");
  EXPECT_EQ(LabelText(popup->bestMoveText), "best:2");
  // The milestone of level 1, as it would have gone to the attribution services.
  std::ifstream sent(host->Options().dataDir / "attribution.jsonl");
  const std::string events((std::istreambuf_iterator<char>(sent)), std::istreambuf_iterator<char>());
  EXPECT_NE(events.find(R"({"event":"level_1_completed","service":"tenjin","value":"1"})"), std::string::npos)
      << events;
  EXPECT_NE(events.find(R"({"event":"level_1_completed_plumvesk","service":"singular"})"), std::string::npos);

  // The next button goes back to the list, where level 2 starts with fresh counters.
  Frames(2);
  ClickObject("NextButton");
  EXPECT_FALSE(eng::PopupManager::Instance()->IsShowing("win"));
  OpenLevel(2, false);
  ASSERT_TRUE(FramesUntil(InputOpen, 600));
  EXPECT_EQ(game->CurrentLevel->levelStage, 2);
  EXPECT_EQ(LabelText(game->levelText), "2");
  EXPECT_EQ(LabelText(game->moveText), "0");
}

TEST_F(WindowTest, F12ScreenshotsNeverOverwriteOnesAlreadyTaken) {
  // An earlier launch left pictures 2 and 7 (and a file that only looks like one).
  const std::filesystem::path dir = host->Options().screenshotDir;
  std::filesystem::create_directories(dir);
  for (const char* name : {"exitrow-2.bmp", "exitrow-7.bmp", "exitrow-x9.bmp"}) std::ofstream(dir / name) << "earlier";
  auto pressF12 = [&] {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = SDL_GetWindowID(host->Window());
    key.key.keysym.sym = SDLK_F12;
    ASSERT_EQ(SDL_PushEvent(&key), 1) << SDL_GetError();
    host->Frame();
  };
  pressF12();
  pressF12();
  EXPECT_TRUE(std::filesystem::exists(dir / "exitrow-8.bmp"));
  EXPECT_TRUE(std::filesystem::exists(dir / "exitrow-9.bmp"));
  for (const char* name : {"exitrow-2.bmp", "exitrow-7.bmp"}) {
    std::ifstream in(dir / name);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "earlier") << name;
  }
  EXPECT_EQ(NextScreenshotFile(dir / "none-yet"), dir / "none-yet" / "exitrow-1.bmp");
}

// A screenshot asked for in the same burst of events as a resize: the window has its new size before
// the frame that handles the key has caught up with it. The picture is read whole at that size.
TEST_F(WindowTest, AScreenshotTakenWhileTheWindowIsResizedHasTheNewSize) {
  Frames(2);
  for (const auto& [width, height] :
       {std::pair{645 / 2, 998 / 2}, std::pair{1300 / 2, 1400 / 2}, std::pair{200, 300}}) {
    SDL_SetWindowSize(host->Window(), width, height);
    const std::filesystem::path file = NextScreenshotFile(host->Options().screenshotDir);
    ASSERT_TRUE(host->SaveScreenshot(file));
    SDL_Surface* picture = SDL_LoadBMP(file.c_str());
    ASSERT_NE(picture, nullptr) << SDL_GetError();
    int pixelWidth = 0;
    int pixelHeight = 0;
    SDL_GetRendererOutputSize(host->Renderer(), &pixelWidth, &pixelHeight);
    EXPECT_EQ(picture->w, pixelWidth);
    EXPECT_EQ(picture->h, pixelHeight);
    SDL_FreeSurface(picture);
    host->Frame();
  }
}

// The data folder cannot be made: the game runs, says progress cannot be saved, and plays.
class UnwritableDataWindowTest : public WindowTest {
  void SetUp() override {
    HostOptions options = Options();
    std::filesystem::create_directories(options.dataDir.parent_path());
    std::ofstream(options.dataDir) << "a file where the folder should be";
    options.dataDir /= "exitrow";
    StartHost(options);
  }
};

TEST_F(UnwritableDataWindowTest, TheGameRunsAndSaysProgressCannotBeSaved) {
  ASSERT_TRUE(FramesUntil([] { return PopupMessage::instance != nullptr && PopupMessage::instance->IsShowing(); }));
  EXPECT_THAT(LabelText(PopupMessage::instance->textLabel), ::testing::HasSubstr("Progress cannot be saved"));
  AnswerConsent();
  ClickObject("CloseButton");
  EXPECT_FALSE(PopupMessage::instance->IsShowing());
  OpenLevel(1);
  EXPECT_TRUE(FramesUntil(InputOpen));
}

// The title server's database is damaged: it is kept aside and the player is told.
class DamagedServerDataWindowTest : public WindowTest {
 protected:
  const std::string file = "title-" + server::LoadTitleConfig(server::DefaultTitleFile()).titleId + ".sqlite3";

 private:
  void SetUp() override {
    const HostOptions options = Options();
    std::filesystem::create_directories(options.dataDir / "server");
    std::ofstream(options.dataDir / "server" / file, std::ios::binary) << std::string(8192, '\x01');
    StartHost(options);
  }
};

TEST_F(DamagedServerDataWindowTest, TheGameStartsAfreshAndSaysSo) {
  ASSERT_TRUE(FramesUntil([] { return PopupMessage::instance != nullptr && PopupMessage::instance->IsShowing(); }));
  EXPECT_THAT(LabelText(PopupMessage::instance->textLabel), ::testing::HasSubstr("could not be read"));
  EXPECT_TRUE(std::filesystem::exists(host->Options().dataDir / "server" / (file + ".corrupt-1")));
}

// The device's store was written by a newer version of the game (the player went back to an older
// one): it is left as it was, and the player is told that this session's progress is not kept.
class NewerStoreWindowTest : public WindowTest {
 protected:
  std::string original;

 private:
  void SetUp() override {
    const HostOptions options = Options();
    std::filesystem::create_directories(options.dataDir);
    const std::filesystem::path file = options.dataDir / "game.sqlite";
    { platform::real::SqliteKeyValueStore(file).SetInt("Star_0_1", 3); }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA user_version=9", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::ifstream in(file, std::ios::binary);
    original.assign(std::istreambuf_iterator<char>(in), {});
    StartHost(options);
  }
};

TEST_F(NewerStoreWindowTest, TheStoreIsLeftInPlaceAndThePlayerIsTold) {
  ASSERT_TRUE(FramesUntil([] { return PopupMessage::instance != nullptr && PopupMessage::instance->IsShowing(); }));
  EXPECT_THAT(LabelText(PopupMessage::instance->textLabel), ::testing::HasSubstr("cannot be read by this version"));
  host.reset();
  std::ifstream in(Options().dataDir / "game.sqlite", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), original);
  EXPECT_FALSE(std::filesystem::exists(Options().dataDir / "game.sqlite.corrupt-1"));
}

TEST_F(WindowTest, AStillScreenIsNotRedrawnAndAResizeIsFollowedAtOnce) {
  OpenLevel(1);
  ASSERT_TRUE(FramesUntil(InputOpen));
  Frames(90);  // the board's blocks settle
  const uint64_t settled = host->PresentedFrames();
  Frames(60);
  EXPECT_EQ(host->PresentedFrames(), settled) << "a second with nothing moving drew frames";

  DragCells({4, 3}, {4, 1});
  EXPECT_GT(host->PresentedFrames(), settled + 10);

  // The player widens the window: the engine and the camera follow in the next frame.
  SDL_SetWindowSize(host->Window(), 360, 480);
  const uint64_t before = host->PresentedFrames();
  host->Frame();
  EXPECT_EQ(host->Engine().ScreenWidth(), 360);
  EXPECT_EQ(host->PresentedFrames(), before + 1);
}

// A phone's GL context goes with the app into the background, and every texture with it; SDL says so
// with these events, and the frame after shows what it showed before, texts included.
TEST_F(WindowTest, AfterTheRendererLosesItsTexturesTheFrameIsDrawnAgainWithItsTexts) {
  ASSERT_TRUE(FramesUntil(OnTitle));
  AnswerConsent();
  Frames(90);
  SDL_Surface* before = host->CaptureFrame();
  ASSERT_NE(before, nullptr);
  for (const Uint32 reset : {SDL_RENDER_DEVICE_RESET, SDL_RENDER_TARGETS_RESET}) {
    eng::LogCapture log;
    const uint64_t presented = host->PresentedFrames();
    SDL_Event event{};
    event.type = reset;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    host->Frame();
    EXPECT_EQ(host->PresentedFrames(), presented + 1) << "a still screen is drawn again after a reset";
    EXPECT_EQ(log.CountContaining("the text textures are made again"), 1u);
    SDL_Surface* after = host->CaptureFrame();
    ASSERT_NE(after, nullptr);
    ASSERT_EQ(after->h * after->pitch, before->h * before->pitch);
    EXPECT_EQ(std::memcmp(after->pixels, before->pixels, static_cast<size_t>(after->h * after->pitch)), 0)
        << "the frame after the reset differs from the one before";
    SDL_FreeSurface(after);
  }
  SDL_FreeSurface(before);
}

TEST_F(WindowTest, TheRewardedVideoOverlayEarnsAHint) {
  OpenLevel(1);
  ASSERT_TRUE(FramesUntil(InputOpen));
  const int hints = Account().GetCurrency("HT");
  // The hint popup's video button plays the video over the board.
  ASSERT_TRUE(eng::PopupManager::Instance()->Show("hint"));
  Frames(2);
  ClickObject("VideoButton");
  Frames(60);
  ExpectMatchesReference("window_rewarded_video");
  // A press on the board while the overlay is up reaches nothing.
  DragCells({4, 3}, {4, 1});
  EXPECT_EQ(PlayingManager::instance->blockObjsInGame.at(1)->GetIntPositionY(), 2);
  ASSERT_TRUE(FramesUntil([&] { return Account().GetCurrency("HT") == hints + 1; }, 2000))
      << "the video watched to its end pays a hint";
  EXPECT_FALSE(host->Ads().VideoPlaying());
}

// A player's whole road: the first level solved by dragging along its stored solution, its stars
// claimed through the rewarded video and seen on the level list, the game quit and started again,
// and everything still there.
TEST_F(WindowTest, SolvesLevelOneByItsSolutionClaimsTheStarsAndFindsThemAfterARestart) {
  OpenLevel(1);
  ASSERT_TRUE(FramesUntil(InputOpen));
  const Level* level = GameManager::instance->CurrentLevel;
  ASSERT_NE(level, nullptr);
  const std::vector<HintInfor> steps = level->hintContainer.hints;
  ASSERT_FALSE(steps.empty());
  for (const HintInfor& step : steps) {
    ASSERT_TRUE(FramesUntil(InputOpen, 120));
    const BlockObj* block = PlayingManager::instance->blockObjsInGame.at(static_cast<size_t>(step.blockIndex));
    const eng::Vec2 from{static_cast<float>(block->GetIntPositionX()), static_cast<float>(block->GetIntPositionY())};
    const float n = static_cast<float>(step.numberMove);
    DragCells(from, block->horizontal ? eng::Vec2{from.x + n, from.y} : eng::Vec2{from.x, from.y + n});
  }
  ASSERT_TRUE(FramesUntil([] { return eng::PopupManager::Instance()->IsShowing("win"); }, 180));
  auto* popup = dynamic_cast<PopupWin*>(eng::PopupManager::Instance()->Get("win"));
  ASSERT_NE(popup, nullptr);
  const int stars = popup->myStars;
  EXPECT_EQ(stars, 3) << "the stored solution is the shortest";
  Frames(90);  // the stars grow in
  ClickObject("ClaimButton");
  ASSERT_TRUE(FramesUntil([] { return Account().GetCurrency("DM") > 0; })) << "the stars were never added";
  EXPECT_EQ(Account().GetCurrency("DM"), stars);
  ClickObject("NextButton");
  Frames(30);

  const auto itemOf = [this](int stage) -> const LevelListItem* {
    for (const LevelListItem* item : host->Engine().FindObjectsOfType<LevelListItem>()) {
      if (item->dataObject != nullptr && item->dataObject->levelStage == stage) return item;
    }
    return nullptr;
  };
  const auto litStars = [](const LevelListItem& item) {
    return static_cast<int>(std::count_if(item.starsLight.begin(), item.starsLight.end(),
                                          [](const eng::GameObject* s) { return s != nullptr && s->activeSelf(); }));
  };
  const auto expectProgress = [&](const char* when) {
    SCOPED_TRACE(when);
    const LevelListItem* first = itemOf(1);
    const LevelListItem* second = itemOf(2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(litStars(*first), stars);
    EXPECT_FALSE(second->lockedObj->activeSelf()) << "the next level is open";
  };
  // The next button may go straight on to level 2; the list is one back key away then.
  if (eng::ScreenManager::Instance()->CurrentId() != "levels") eng::ScreenManager::Instance()->Show("levels");
  Frames(30);
  expectProgress("before quitting");

  // Quit as a player does, and start again on the same data folder.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(host->Frame());
  StartHost(Options());
  ASSERT_TRUE(FramesUntil(OnTitle));
  AnswerConsent();
  ClickObject("PlayButton");
  Frames(30);
  expectProgress("after a restart");
  EXPECT_EQ(Account().GetCurrency("DM"), stars);
  EXPECT_EQ(Account().GetCurrency("LV"), 2);
}

// A new player's first visit, as in the window: the title screen, a level won and its stars claimed
// through the rewarded video, the stars on the level list, the packs, hints spent until the hint
// popup comes, the daily bonus, and Escape back from every screen and popup until the game ends.
TEST_F(WindowTest, ANewPlayersFirstVisitAndEscapeBackFromEveryScreen) {
  const auto escape = [&] {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    host->Frame();
    key.type = SDL_KEYUP;
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    Frames(20);
  };
  const auto current = [] { return eng::ScreenManager::Instance()->CurrentId(); };
  const auto showing = [](const char* id) { return eng::PopupManager::Instance()->IsShowing(id); };

  OpenLevel(1);
  ASSERT_TRUE(FramesUntil(InputOpen));
  WinFirstLevel();
  Frames(150);  // the stars have come
  ClickObject("ClaimButton");
  Frames(10);
  ASSERT_FALSE(FramesUntil([] { return Account().GetCurrency("DM") == 3; }, 60)) << "paid before the video";
  ASSERT_TRUE(FramesUntil([] { return Account().GetCurrency("DM") == 3; })) << "the video never paid";
  ClickObject("NextButton");
  Frames(30);
  ASSERT_EQ(current(), "levels");
  int lit = 0;
  for (const LevelListItem* item : host->Engine().FindObjectsOfType<LevelListItem>()) {
    if (item->dataObject == nullptr || item->dataObject->levelStage != 1) continue;
    for (const eng::GameObject* star : item->starsLight) lit += star->activeInHierarchy() ? 1 : 0;
  }
  EXPECT_EQ(lit, 3) << "the claimed stars show on the list";
  escape();
  ASSERT_EQ(current(), "main");

  ClickObject("PacksButton");
  Frames(30);
  EXPECT_EQ(current(), "packs");
  escape();
  ASSERT_EQ(current(), "main");

  // Hints: the three owned ones are spent one by one, then the hint popup offers a video.
  ClickObject("PlayButton");
  OpenLevel(1, false);
  ASSERT_TRUE(FramesUntil(InputOpen));
  for (int owned = 3; owned > 0; --owned) {
    Frames(30);  // the board's buttons are shown
    ASSERT_EQ(Account().GetCurrency("HT"), owned);
    ClickObject("HintButton");
    ASSERT_TRUE(FramesUntil([&] { return Account().GetCurrency("HT") == owned - 1; }));
    Frames(200);  // the hint's step has been played
  }
  EXPECT_EQ(Account().GetCurrency("HU"), 3);
  ClickObject("HintButton");
  Frames(10);
  ASSERT_TRUE(showing("hint"));
  escape();
  EXPECT_FALSE(showing("hint"));
  ClickObject("PauseButton");
  Frames(10);
  ASSERT_TRUE(showing("pause"));
  escape();
  EXPECT_FALSE(showing("pause"));
  EXPECT_EQ(current(), "game") << "the first Escape closes the popup only";
  escape();
  EXPECT_EQ(current(), "levels");
  escape();
  ASSERT_EQ(current(), "main");

  ClickObject("DailyBonusButton");
  Frames(20);
  EXPECT_EQ(current(), "dailybonus");
  escape();
  ASSERT_EQ(current(), "main");
  for (const char* button : {"SettingsButton", "AchievementButton"}) {
    ClickObject(button);
    Frames(10);
    EXPECT_TRUE(eng::PopupManager::Instance()->AnyShowing()) << button;
    escape();
    EXPECT_FALSE(eng::PopupManager::Instance()->AnyShowing()) << button;
  }
  EXPECT_FALSE(host->Engine().GetApp().QuitRequested());
  escape();
  EXPECT_TRUE(host->Engine().GetApp().QuitRequested()) << "Escape on the title screen ends the game";
}

TEST_F(WindowTest, ClosingTheWindowEndsTheGame) {
  OpenLevel(1);
  ASSERT_TRUE(FramesUntil(InputOpen));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(host->Frame());
}

// The whole start-up against a title server of the test's own on loopback, as a player with a
// hosted backend runs it: the real connectivity probe, client and session.
class StartUpOverServerTest : public WindowTest {
 protected:
  void SetUp() override {
    // A free port, kept for the server's later starts.
    StartServer();
    port_ = server_->Port();
  }
  void TearDown() override {
    ReleaseHeldCalls();
    host.reset();
    server_.reset();
  }

  void StartServer() {
    server_.reset();
    server::ServerOptions options;
    options.port = port_;
    options.dataDir = serverDir_;
    options.title = server::LoadTitleConfig(server::DefaultTitleFile());
    if (adjustTitle_) adjustTitle_(options.title);
    options.clock = [this] {
      return std::chrono::system_clock::time_point(std::chrono::milliseconds(serverMillis_.load()));
    };
    options.faults = [this](const std::string& call) { return OnCall(call); };
    titleId_ = options.title.titleId;
    server_ = std::make_unique<server::TitleServer>(options);
    server_->Start();
  }
  std::string BackendUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  HostOptions GameOptions(const std::filesystem::path& dataDir) const {
    HostOptions options = Options();
    options.dataDir = dataDir;
    options.backendUrl = BackendUrl();
    options.titleId = titleId_;
    return options;
  }
  bool InGameScene() const { return host->Engine().ActiveScene().name() == "Game"; }

  // Calls of `holdCall` wait in the server until ReleaseHeldCalls, then fail without effect.
  server::Fault OnCall(const std::string& call) {
    std::unique_lock lock(holdMutex_);
    if (call != holdCall_) return {};
    ++held_;
    held_changed_.notify_all();
    held_changed_.wait(lock, [this] { return released_; });
    return server::Fault{server::Fault::Kind::DropReply};
  }
  bool WaitForHeldCall(std::chrono::seconds limit) {
    std::unique_lock lock(holdMutex_);
    return held_changed_.wait_for(lock, limit, [this] { return held_ > 0; });
  }
  void ReleaseHeldCalls() {
    std::lock_guard lock(holdMutex_);
    released_ = true;
    held_changed_.notify_all();
  }
  void HoldCalls(std::string call) {
    std::lock_guard lock(holdMutex_);
    holdCall_ = std::move(call);
  }

  std::string Status() const {
    const eng::Text* status =
        MainManager::instance != nullptr ? MainManager::instance->settings.statusText.Get() : nullptr;
    return status != nullptr ? status->text : std::string();
  }

  // Changes the shipped title before the server's next start.
  std::function<void(server::TitleConfig&)> adjustTitle_;
  eng::LogCapture log;
  // The server's clock, which FramesOnBothClocks moves with the game's.
  static constexpr int64_t kServerEpochMillis = 1'700'000'000'000;
  std::atomic<int64_t> serverMillis_{kServerEpochMillis};
  int64_t serverFrames_ = 0;
  bool FramesOnBothClocks(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) {
      if (!host->Frame()) return false;
      // Whole milliseconds lag the game's 16.67 ms frames unless the sum is rounded afresh.
      ++serverFrames_;
      serverMillis_ = kServerEpochMillis + std::llround(static_cast<double>(serverFrames_) * kFrame * 1000);
    }
    return done();
  }
  const std::filesystem::path serverDir_ = Options().dataDir / "server";
  int port_ = 0;
  std::string titleId_;
  std::unique_ptr<server::TitleServer> server_;
  std::string holdCall_;
  std::mutex holdMutex_;
  std::condition_variable held_changed_;
  int held_ = 0;
  bool released_ = false;
};

TEST_F(StartUpOverServerTest, AFirstStartReachesTheGameSceneWithTheCountrysTier) {
  StartHost(GameOptions(Options().dataDir / "game"));
  OpenLevel(1);
  ASSERT_TRUE(FramesUntil(InputOpen)) << "the first level never opened for input";
  EXPECT_TRUE(InGameScene());
  ASSERT_NE(MainManager::instance, nullptr);
  // A new player's first start knows the country: the tier of every later start.
  EXPECT_FALSE(MainManager::instance->playerCountryCode.empty());
  EXPECT_NE(MainManager::instance->playerTier, PlayerCountryTier::None);
  EXPECT_EQ(Account().GetCurrency("LV"), 1);
}

TEST_F(StartUpOverServerTest, AStoppedServerIsWaitedForAndTheStartUpGoesOnWhenItStarts) {
  server_.reset();
  StartHost(GameOptions(Options().dataDir / "game"));
  eng::GameObject* menu = MainManager::instance != nullptr ? MainManager::instance->networkMenu.Get() : nullptr;
  ASSERT_NE(menu, nullptr);
  // The failed check answers from a worker after real time, however few frames that takes.
  ASSERT_TRUE(FramesUntil([&] { return menu->activeSelf(); })) << "no sign of the missing server";
  Frames(400);  // a few re-checks, every 3 s
  EXPECT_FALSE(InGameScene());
  StartServer();
  ASSERT_TRUE(FramesUntil(OnTitle)) << "the start-up did not go on once the server was up";
  EXPECT_TRUE(InGameScene());
}

TEST_F(StartUpOverServerTest, ATitleWithoutTheLegacyEconomyStopsTheStartUpWithAPlainMessage) {
  adjustTitle_ = [](server::TitleConfig& title) { title.legacyEconomyDisabled = true; };
  StartServer();
  StartHost(GameOptions(Options().dataDir / "game"));
  ASSERT_TRUE(FramesUntil([&] { return Status() == "The game server does not keep this game's balances."; }))
      << Status();
  Frames(600);
  EXPECT_FALSE(InGameScene());
}

TEST_F(StartUpOverServerTest, AThrottledTitleIsWaitedForAndTheStartUpGoesOn) {
  // One call in five minutes: a new player's second login and the balances after the title data
  // come too soon and are answered 429 with the wait, which the game keeps to (the server's clock
  // moves with the game's frames here, however long the answers take in real time).
  adjustTitle_ = [](server::TitleConfig& title) {
    title.rateLimitCalls = 1;
    title.rateLimitWindow = std::chrono::seconds(300);
  };
  StartServer();
  StartHost(GameOptions(Options().dataDir / "game"));
  ASSERT_TRUE(FramesOnBothClocks([&] { return InGameScene(); }, 100000)) << Status();
  EXPECT_GE(log.CountContaining("Login: APIClientRequestRateLimitExceeded can pass later"), 1u);
}

// Run as a child process by the test below: wins level 1 against the given server, says so on the
// inherited pipe once the win is saved, and goes on running until it is killed.
TEST_F(WindowTest, DISABLED_ChildWinsTheFirstLevelAndRunsOn) {
  const char* backend = std::getenv("EXITROW_CHILD_BACKEND");
  const char* title = std::getenv("EXITROW_CHILD_TITLE");
  const char* data = std::getenv("EXITROW_CHILD_DATA");
  const char* pipe = std::getenv("EXITROW_CHILD_PIPE");
  if (backend == nullptr || title == nullptr || data == nullptr || pipe == nullptr) {
    GTEST_SKIP() << "run by the kill test only";
  }
  HostOptions options = Options();
  options.dataDir = data;
  options.backendUrl = backend;
  options.titleId = title;
  StartHost(options);
  OpenLevel(1);
  ASSERT_TRUE(FramesUntil(InputOpen));
  WinFirstLevel();
  Frames(2);  // the frame of the win has ended: its writes are committed
  ASSERT_EQ(write(std::atoi(pipe), "w", 1), 1);
  for (int i = 0; i < 1'000'000; ++i) host->Frame();
}

TEST_F(StartUpOverServerTest, AWinLostToAKillIsCountedAtTheNextStart) {
  const std::filesystem::path game = Options().dataDir / "game";
  std::filesystem::create_directories(game);
  // The game wins level 1 and is killed while its change of the level counter waits in the server.
  HoldCalls("AddUserVirtualCurrency");
  int won[2];
  ASSERT_EQ(pipe(won), 0);
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string filter = "--gtest_filter=WindowTest.DISABLED_ChildWinsTheFirstLevelAndRunsOn";
  setenv("EXITROW_CHILD_BACKEND", BackendUrl().c_str(), 1);
  setenv("EXITROW_CHILD_TITLE", titleId_.c_str(), 1);
  setenv("EXITROW_CHILD_DATA", game.c_str(), 1);
  setenv("EXITROW_CHILD_PIPE", std::to_string(won[1]).c_str(), 1);
  std::vector<std::string> args = {self, filter, "--gtest_also_run_disabled_tests"};
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  ASSERT_EQ(posix_spawn(&child, self.c_str(), nullptr, nullptr, argv.data(), environ), 0);
  unsetenv("EXITROW_CHILD_BACKEND");
  unsetenv("EXITROW_CHILD_TITLE");
  unsetenv("EXITROW_CHILD_DATA");
  unsetenv("EXITROW_CHILD_PIPE");
  close(won[1]);
  // The pipe says when the child's win is saved, or closes when the child ends without one.
  pollfd signal{won[0], POLLIN, 0};
  char said = 0;
  const bool winSaved = poll(&signal, 1, 120'000) == 1 && read(won[0], &said, 1) == 1;
  close(won[0]);
  // Its change went out in the frame of the win; it may still be on its way to the server.
  const bool changeSent = winSaved && WaitForHeldCall(std::chrono::seconds(30));
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  ReleaseHeldCalls();
  ASSERT_TRUE(changeSent) << "the child never sent its change of the level counter";
  ASSERT_TRUE(winSaved) << "the child never saved its win";
  ASSERT_TRUE(WIFSIGNALED(status));
  {
    platform::real::SqliteKeyValueStore saved(game / "game.sqlite");
    ASSERT_EQ(saved.GetInt("Mode_0", 0), 2) << "the device saved the next level";
  }

  // The next start finds level 2 open.
  HoldCalls("");
  StartHost(GameOptions(game));
  OpenLevel(2);
  ASSERT_TRUE(FramesUntil(InputOpen));
  GameManager* manager = GameManager::instance;
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(manager->CurrentLevel, nullptr);
  EXPECT_EQ(manager->CurrentLevel->levelStage, 2);
  EXPECT_EQ(Account().GetCurrency("LV"), 2);
  EXPECT_EQ(manager->GetLevelCompleteMode(0), 2);
}

// --- Boards beyond the packs, in the window, on the shipped content: a board built in the editor, its
// verdict, its play and its code; a public board pasted from another app and played; today's daily
// board. EXITROW_WINDOW_SHOTS=DIR keeps a screenshot of each step.
class BoardsWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    HostOptions options = Options();
    options.contentDir = SourceDir() / "content";
    options.width = 540;
    options.height = 960;
    StartHost(options);
    ASSERT_TRUE(FramesUntil(OnTitle));
    AnswerConsent();
  }
  void Shot(const std::string& name) {
    const char* dir = std::getenv("EXITROW_WINDOW_SHOTS");
    if (dir != nullptr && *dir != '\0') {
      EXPECT_TRUE(host->SaveScreenshot(std::filesystem::path(dir) / (name + ".png")));
    }
  }
  BoardEditorScreen& Editor() const {
    return dynamic_cast<BoardEditorScreen&>(*eng::ScreenManager::Instance()->Get(screen_ids::kEditor));
  }
  // The solver works on its own thread: frames until its verdict shows.
  const boards::Verdict& Judged() {
    EXPECT_TRUE(FramesUntil([this] { return Editor().CurrentVerdict().has_value(); }, 600));
    return *Editor().CurrentVerdict();
  }
  // A drag in screen pixels, as the mouse makes it.
  void DragScreen(eng::Vec2 from, eng::Vec2 to, int frames = 12) {
    PushMouse(SDL_MOUSEBUTTONDOWN, host->ScreenToWindow(from.x, from.y));
    host->Frame();
    for (int i = 1; i <= frames; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(frames);
      PushMouse(SDL_MOUSEMOTION, host->ScreenToWindow(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t));
      host->Frame();
    }
    PushMouse(SDL_MOUSEBUTTONUP, host->ScreenToWindow(to.x, to.y));
    host->Frame();
  }
  eng::Vec2 Cell(float x, float y) const {
    const auto rect = Editor().boardArea->GetComponent<eng::RectArea>()->ScreenRect();
    const float cell = rect->width / kBoardSize;
    return {rect->x + x * cell, rect->y + y * cell};
  }
  eng::Vec2 Tray(std::size_t piece) const { return CanvasLayout::BoxOf(*Editor().trayPieces[piece])->Center(); }
  // Plays the board's optimal solution by dragging each block by its origin cell, then waits for the
  // win popup.
  void PlaySolution() {
    ASSERT_TRUE(FramesUntil(InputOpen, 600));
    const Level& level = *GameManager::instance->CurrentLevel;
    const Board board = LevelText::Parse(level.data).board;
    for (const HintInfor& step : level.hintContainer.hints) {
      const eng::Vec3 at = PlayingManager::instance->blockObjsInGame.at(step.blockIndex)->gameObject()->Position();
      const bool alongX = board.blocks.at(static_cast<std::size_t>(step.blockIndex)).alongX;
      const float by = static_cast<float>(step.numberMove);
      DragCells({at.x, at.y}, {at.x + (alongX ? by : 0), at.y + (alongX ? 0 : by)});
      Frames(20);
    }
    ASSERT_TRUE(FramesUntil([] { return eng::PopupManager::Instance()->IsShowing("win"); }, 240));
  }
  static std::string Label(const std::string& name) {
    eng::GameObject* object = eng::ScreenManager::Instance()->Current()->gameObject()->Find(name);
    auto* text = object != nullptr ? object->GetComponentInChildren<eng::Text>(true) : nullptr;
    return text != nullptr ? text->text : "<none>";
  }
  static void NoCurrencyChanged(const std::map<std::string, int>& before) {
    for (const char* code : {"LV", "DM", "HT", "HU", "SL"}) {
      EXPECT_EQ(Account().GetCurrency(code), before.at(code)) << code;
    }
  }
};

TEST_F(BoardsWindowTest, BuildsPlaysAndSharesABoardPastesAPublicOneAndPlaysTheDailyBoard) {
  std::map<std::string, int> before;
  for (const char* code : {"LV", "DM", "HT", "HU", "SL"}) before[code] = Account().GetCurrency(code);
  Shot("1-title");
  ClickObject("EditorButton");
  Frames(30);
  EXPECT_EQ(Judged().moves, 1);

  // An upright block across the way out, then a row of three that only decorates.
  DragScreen(Tray(2), Cell(4.5f, 3));
  EXPECT_EQ(Judged().moves, 2);
  Shot("2-editor-one-block");
  DragScreen(Tray(1), Cell(1.5f, 0.5f));
  EXPECT_EQ(Judged().decoration, std::vector<int>{2});
  Shot("3-editor-decoration");
  // Under the upright block it holds it up, and a row above shuts the way up: three moves.
  DragScreen(Cell(0.5f, 0.5f), Cell(3.5f, 1.5f));
  DragScreen(Tray(1), Cell(4.5f, 4.5f));
  EXPECT_EQ(Judged().moves, 3);
  Shot("4-editor-three-moves");

  ClickObject("PlayBoardButton");
  PlaySolution();
  Frames(90);
  Shot("5-your-board-won");
  EXPECT_EQ(LabelText(dynamic_cast<PopupWin*>(eng::PopupManager::Instance()->Get("win"))->bestMoveText), "optimum:3");
  ClickObject("NextButton");
  Frames(30);
  EXPECT_EQ(eng::ScreenManager::Instance()->CurrentId(), screen_ids::kEditor);

  // Its code goes to the system's clipboard; the public table's hardest board comes from another app.
  const std::string code = boards::CodeOf(Editor().Draft().Current());
  ClickObject("CopyButton");
  EXPECT_EQ(platform::App().ClipboardText(), code);
  ASSERT_EQ(SDL_SetClipboardText("GBBoLoGHIoLMGHIAAMCCCKoMooJKDDEEJFFo"), 0) << SDL_GetError();
  ClickObject("PasteButton");
  EXPECT_EQ(Judged().moves, 51);
  Shot("6-editor-pasted-51");
  ClickObject("PlayBoardButton");
  PlaySolution();
  EXPECT_EQ(GameManager::instance->move, 51);
  Frames(90);
  Shot("7-pasted-board-won");
  ClickObject("NextButton");
  Frames(30);
  ClickObject("BackButton");
  Frames(30);
  ASSERT_TRUE(OnTitle());

  // Today's daily board, with its date; solving it starts a streak.
  ClickObject("DailyBoardButton");
  PlaySolution();
  Frames(90);
  Shot("8-daily-won");
  ClickObject("NextButton");
  Frames(30);
  ASSERT_TRUE(OnTitle());
  EXPECT_NE(Label("DailyBoardButton").find("Streak: 1 day, solved today"), std::string::npos)
      << Label("DailyBoardButton");
  Shot("9-title-after-daily");
  NoCurrencyChanged(before);
}

}  // namespace
}  // namespace exitrow::desktop
