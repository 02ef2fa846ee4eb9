/*
 * Drives the game scene with taps, back keys and stepped frames, and checks the screens, labels
 * and popups that result, along with the requests waiting at the backend. Each test ships its mode
 * files before it calls Start, which sets the balances and loads the scene. A currency change
 * stays pending until AnswerCurrencies replies, so a test can look at the spending before the
 * reply and at the labels after it. Tests that need a playable board use PlayLevel, which waits
 * until input opens; two repeat its steps without the wait to look at the time in between. Where a
 * loop calls Start for several cases, the backend is replaced after each one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <optional>
#include <set>
#include <string>

#include "core/playing_manager.h"
#include "engine/button.h"
#include "engine/toggle.h"
#include "progression/booster_manager.h"
#include "scenes/play_popups/popup_win.h"
#include "scenes/screens/screen_fade.h"
#include "scenes/ui_table.h"
#include "screens_fixture.h"
#include "ui/popups/popup_message.h"
#include "ui/popups/popups.h"
#include "ui/ui_ids.h"

namespace exitrow::testing {
namespace {

TEST_F(ScreensTest, EveryRowOfTheTablesIsAScreenOrPopupOfTheSceneUnderItsIdAndTheSceneHasNoOthers) {
  ShipModes({40});
  Start(1);
  // One set serves both tables: insert reports false for an id it already holds, so a popup that
  // shares an id with a screen fails as well as two equal rows.
  std::set<std::string_view> ids;
  for (const ScreenRow& row : ScreenTable()) {
    EXPECT_TRUE(ids.insert(row.id).second) << "two screens are " << row.id;
    EXPECT_NE(Screens().Get(row.id), nullptr) << "screen " << row.id;
  }
  for (const PopupRow& row : PopupTable()) {
    EXPECT_TRUE(ids.insert(row.id).second) << "two are " << row.id;
    ASSERT_NE(Popups().Get(row.id), nullptr) << "popup " << row.id;
    EXPECT_FALSE(row.forms.empty()) << "popup " << row.id << " has no typed call";
    // Each form's typed call opens this popup and no other.
    for (const PopupForm& form : row.forms) {
      ASSERT_TRUE(form.show()) << form.name;
      EXPECT_TRUE(Popups().IsShowing(row.id)) << form.name;
      EXPECT_EQ(Popups().OpenPopups().size(), 1u) << form.name;
      // The next form must begin with nothing open, or the count of one open popup would prove
      // nothing about it.
      Popups::HideAll();
      StepFrame();
    }
  }
  // Every row was found above and the ids are distinct, so equal counts leave no room for a screen
  // or popup outside the tables.
  EXPECT_EQ(Screens().screens.size(), ScreenTable().size());
  EXPECT_EQ(Popups().popups.size(), PopupTable().size());
}

TEST_F(ScreensTest, TheGameOpensOnTheTitleScreenAndTheBackKeyThereEndsIt) {
  ShipModes({40});
  Start(1);
  EXPECT_EQ(Current(), screen_ids::kMain);
  EXPECT_FALSE(engine.GetApp().QuitRequested());
  // The mode has 40 levels by now, but none is selected: CurrentLevel stays null until a level is
  // picked, so code that runs on the title screen has to allow for that.
  EXPECT_EQ(game->CurrentLevel, nullptr) << "no level opens by itself";
  Back();
  EXPECT_TRUE(engine.GetApp().QuitRequested());
}

TEST_F(ScreensTest, AnotherScreenComesInUnderAVeilThatFadesAndNeverTakesThePointer) {
  ShipModes({40});
  Start(1);
  const eng::Image* veil = engine.Find("ScreenFade")->GetComponent<eng::Image>();
  EXPECT_EQ(veil->color.a, 0) << "the first screen comes in without one";
  // An image that is no raycast target lets taps through to the buttons beneath it, whatever its
  // alpha.
  EXPECT_FALSE(veil->raycastTarget);
  Tap("PacksButton");
  ASSERT_EQ(Current(), screen_ids::kPacks);
  EXPECT_GT(veil->color.a, 0);
  // The fade's own constant is the wait, so the test keeps step when the length changes.
  StepSeconds(ScreenFade::kSeconds);
  EXPECT_EQ(veil->color.a, 0);
  Tap("BackButton");  // reached through where the veil was
  EXPECT_EQ(Current(), screen_ids::kMain);
}

TEST_F(ScreensTest, TheBackKeyClosesTheTopPopupBeforeLeavingTheScreen) {
  ShipModes({40});
  Start(1);
  Tap("DailyBonusButton");
  ASSERT_EQ(Current(), screen_ids::kDailyBonus);
  // The offer wall is shown last and so lies on top. The three back presses take it, then the
  // settings, then the screen. The quit check at the end matters because a press too many would
  // reach the title screen, where the back key ends the game.
  Popups::ShowSettings();
  Popups::ShowOfferWall();
  Back();
  EXPECT_FALSE(Popups().IsShowing(popup_ids::kOfferWall));
  EXPECT_TRUE(Popups().IsShowing(popup_ids::kSettings));
  Back();
  EXPECT_FALSE(Popups().AnyShowing());
  EXPECT_EQ(Current(), screen_ids::kDailyBonus);
  Back();
  EXPECT_EQ(Current(), screen_ids::kMain);
  EXPECT_FALSE(engine.GetApp().QuitRequested());
}

TEST_F(ScreensTest, TheBackKeyLeavesEveryScreenForTheOneItCameFrom) {
  ShipModes({40});
  Start(1);
  // Title → levels → game, then back twice; title → packs and title → daily bonus, back once.
  Tap("PlayButton");
  ASSERT_EQ(Current(), screen_ids::kLevels);
  PlayLevel(1);
  ASSERT_EQ(Current(), screen_ids::kGame);
  Back();
  EXPECT_EQ(Current(), screen_ids::kLevels);
  // Leaving does not empty the block list: the six blocks of level 1 are still in it while the
  // board object is off.
  EXPECT_EQ(PlayingManager::instance->blockObjsInGame.size(), 6u);
  EXPECT_FALSE(Board()->activeSelf()) << "the board goes with the game screen";
  Back();
  EXPECT_EQ(Current(), screen_ids::kMain);
  for (const char* button : {"PacksButton", "DailyBonusButton"}) {
    Tap(button);
    EXPECT_NE(Current(), screen_ids::kMain) << button;
    Back();
    EXPECT_EQ(Current(), screen_ids::kMain) << button;
  }
  // The on-screen back button does the same.
  Tap("PacksButton");
  Tap("BackButton");
  EXPECT_EQ(Current(), screen_ids::kMain);
}

// Every popup over the title screen: the back key closes it, except those that wait for an answer
// (the win popup's claim or next, the connection check, the consent question, the update notice);
// then the back key leaves the screen alone.
TEST_F(ScreensTest, TheBackKeyClosesEveryPopupThatMayBeDismissed) {
  ShipModes({40});
  Start(1);
  // The popups open over the packs screen, where a back key that got past one would show as a
  // return to the title screen.
  Tap("PacksButton");
  ASSERT_EQ(Current(), screen_ids::kPacks);
  const auto expectBack = [&](std::string_view id, bool closes) {
    ASSERT_TRUE(Popups().IsShowing(id)) << id;
    Back();
    EXPECT_EQ(Popups().IsShowing(id), !closes) << id;
    // Holds in both cases: a press that closes a popup, or that a popup refuses, must not also
    // leave the screen.
    EXPECT_EQ(Current(), screen_ids::kPacks) << id;
    // Popups that refuse the back key are still open here and would otherwise stay under the next
    // one.
    Popups::HideAll();
    StepFrame();
  };
  // The update notice is not listed, since it has no id of its own: it is one form of the alert
  // and is checked after the loop.
  const std::vector<std::string_view> waiting = {popup_ids::kWin, popup_ids::kNoInternet, popup_ids::kGdpr};
  for (const PopupRow& row : PopupTable()) {
    const std::string_view id = row.id;
    if (id == popup_ids::kAlert) continue;  // shown in its forms below
    // Showing by id goes round the typed calls, so the win popup has to be handed its three
    // numbers here; the others get an empty list.
    Popups().Show(id,
                  id == popup_ids::kWin ? eng::PopupParams{std::any(3), std::any(2), std::any(2)} : eng::PopupParams{});
    expectBack(id, std::find(waiting.begin(), waiting.end(), id) == waiting.end());
  }
  // Whether the alert may be dismissed depends on its form, not its id: these two close on the
  // back key, while the update notice stays.
  Popups::ShowBlockedLevel();
  expectBack(popup_ids::kAlert, true);
  Popups::ShowNotice("Progress cannot be saved.");
  expectBack(popup_ids::kAlert, true);
  Popups::ShowUpdateNotice();
  expectBack(popup_ids::kAlert, false);
}

TEST_F(ScreensTest, TheTitleScreensBalancesCatchUpWithChangesMadeWhileItWasHidden) {
  ShipModes({40});
  Start(1, /*stars=*/0, /*hints=*/3);
  // The number is read from the pill's second child, so this lookup depends on the order of the
  // pill's children.
  const auto value = [&](const char* pill) { return engine.Find(pill)->Child(1)->GetComponent<eng::Text>()->text; };
  EXPECT_EQ(value("StarsPill"), "0");
  EXPECT_EQ(value("HintsPill"), "3");
  Tap("PlayButton");
  // Both changes are made while the level list covers the title screen. The replies carry 0 + 3 =
  // 3 stars and 3 - 1 = 2 hints.
  Account().AddCurrency("DM", 3);
  Account().SubCurrency("HT", 1);
  AnswerCurrencies();
  Back();
  ASSERT_EQ(Current(), screen_ids::kMain);
  EXPECT_EQ(value("StarsPill"), "3");
  EXPECT_EQ(value("HintsPill"), "2");
  // While it shows, it follows at once.
  Account().AddCurrency("DM", 2);
  // The reply builds on the balance that the first round left in the account: 3 + 2 = 5.
  AnswerCurrencies();
  EXPECT_EQ(value("StarsPill"), "5");
}

// --- Boosters.

struct HintCase {
  const char* name;
  int hints;
  // The starting "HU" balance. At 1000 a tap neither spends a hint nor offers the video, even with
  // 50 hints owned.
  int used;
  int taps;
  std::vector<int> spent;  // pending "HT" changes after the taps
  bool popup;
};

TEST_F(ScreensTest, HintButtonSpendsOwnedHintsOffersTheVideoWhenNoneAreLeftAndStopsAtTheUseLimit) {
  const HintCase cases[] = {
      {"no hints: the popup, nothing spent", 0, 0, 1, {}, true},
      {"two hints: both spent before any reply, the third tap offers the video", 2, 0, 3, {-1, -1}, true},
      {"1000 used: nothing at all", 50, 1000, 1, {}, false},
  };
  ShipModes({40});
  for (const HintCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Loads the scene again for each case, with that case's balances.
    Start(1, 0, c.hints, 0, c.used);
    Tap("PlayButton");
    PlayLevel(1);
    // The first tap by the button; the others straight to the booster, since a running hint holds
    // the button.
    Tap("HintButton");
    for (int i = 1; i < c.taps; ++i) BoosterManager::instance->OnEventHint();
    // In the second case no reply has come when the third tap is made, so a hint has to count as
    // gone once its request is sent; otherwise a third -1 would be pending here.
    EXPECT_EQ(PendingChanges("HT"), c.spent);
    // Each hint spent also sends one "HU" change, so two spent hints leave two of each code
    // pending.
    EXPECT_EQ(PendingChanges("HU").size(), c.spent.size());
    EXPECT_EQ(Popups().IsShowing(popup_ids::kHint), c.popup);
    // Drops the unanswered requests, which would otherwise be counted among the next case's
    // changes.
    platform.backend = {};
  }
}

TEST_F(ScreensTest, AHintPressedWhileTheBoardIsBeingLaidOutSpendsNothing) {
  ShipModes({40});
  Start(1, 0, 2);
  Tap("PlayButton");
  // The steps of PlayLevel without its wait, so the hint is asked for before input opens.
  Screens().Show("game");
  game->CurrentLevel = &(*game->CurrentLevelsInGameMode)[0];
  game->CurrentLevel->Load();
  game->PlayGame();
  BoosterManager::instance->OnEventHint();  // the board is not up yet
  EXPECT_TRUE(PendingChanges("HT").empty());
  EXPECT_FALSE(PlayingManager::instance->IsHint());
  ASSERT_TRUE(FramesUntil(InputOpen));
  BoosterManager::instance->OnEventHint();
  // A single -1 also shows that the early press was not kept and carried out later.
  EXPECT_EQ(PendingChanges("HT"), (std::vector<int>{-1}));
}

TEST_F(ScreensTest, AWatchedVideoEarnsAHintThatTheCountShowsOnceTheBackendAnswers) {
  ShipModes({40});
  Start(1, 0, 0);
  Tap("PlayButton");
  PlayLevel(1);
  EXPECT_EQ(TextOf("HintCount"), "0");
  Tap("HintButton");
  ASSERT_TRUE(Popups().IsShowing(popup_ids::kHint));
  Tap("VideoButton");
  EXPECT_FALSE(Popups().IsShowing(popup_ids::kHint));
  EXPECT_TRUE(log.Contains("Video Started"));
  // The argument tells how the video ends: true for watched to the end, false for closed early.
  ASSERT_TRUE(platform.ads.FinishNextVideo(true));
  EXPECT_TRUE(log.Contains("Video Completed"));
  EXPECT_EQ(PendingChanges("HT"), std::vector<int>{1});
  AnswerCurrencies();
  EXPECT_EQ(TextOf("HintCount"), "1");

  // A video closed early earns nothing.
  Tap("HintButton");  // spends the hint
  // Takes the -1 of the spent hint out of the queue, so the empty check at the end would catch a
  // hint credited for the closed video.
  AnswerCurrencies();
  // The count is back at 0, so this opens the popup whose video button is tapped next.
  BoosterManager::instance->OnEventHint();
  Tap("VideoButton");
  ASSERT_TRUE(platform.ads.FinishNextVideo(false));
  EXPECT_TRUE(PendingChanges("HT").empty());
}

// --- The win popup.

TEST_F(ScreensTest, WinPopupStarsAppearOneByOneEachFollowedByItsSound) {
  ShipModes({40});
  Start(1);
  auto* win = dynamic_cast<PopupWin*>(Popups().Get(popup_ids::kWin));
  ASSERT_NE(win, nullptr);
  const auto starSounds = [&] {
    size_t n = 0;
    // The comparison adds 1 or 0. The sum covers every sound since the test began, which is why
    // the three-star part below subtracts an earlier count.
    for (const auto& played : platform.audio.Played()) n += played.clip.name == "sounds/star.wav";
    return n;
  };
  Popups::ShowWin(1, 14, 12);
  EXPECT_EQ(TextOf("WinMoves"), "move:14");
  EXPECT_EQ(TextOf("WinBest"), "best:12");
  // The first star is due at 0.35 s and its sound at 0.60 s. The checks fall at 0.33 and 0.37 s,
  // close on either side of the star, and at 0.62 s, just after the sound.
  StepSeconds(0.33);
  EXPECT_FALSE(win->stars[0]->activeSelf());
  StepSeconds(0.04);
  EXPECT_TRUE(win->stars[0]->activeSelf());
  EXPECT_EQ(starSounds(), 0u);
  StepSeconds(0.25);
  EXPECT_EQ(starSounds(), 1u);
  // Long enough for the star to finish growing, and for the other two to have appeared if the
  // rating of 1 were ignored.
  StepSeconds(2);
  EXPECT_EQ(win->stars[0]->LocalScale(), eng::Vec3::One(1));
  for (size_t i : {1u, 2u}) {
    EXPECT_FALSE(win->stars[i]->activeSelf());
    EXPECT_EQ(win->stars[i]->LocalScale(), eng::Vec3::One(0));
  }
  EXPECT_EQ(starSounds(), 1u);

  // Three stars: at 0.35, 0.70 and 1.05 s, their sounds at 0.60, 1.20 and 1.80 s.
  Popups::ShowWin(3, 5, 5);
  const size_t before = starSounds();
  // The checks fall at 1.07, 1.22 and 1.82 s. At the first, all three stars are out, the last
  // since 1.05 s, but the second sound is not due until 1.20 s, so one has played.
  StepSeconds(1.07);
  for (eng::GameObject* star : win->stars) EXPECT_TRUE(star->activeSelf());
  EXPECT_EQ(starSounds() - before, 1u);
  StepSeconds(0.15);
  EXPECT_EQ(starSounds() - before, 2u);
  StepSeconds(0.60);
  EXPECT_EQ(starSounds() - before, 3u);
}

// Each star grows past its size where the eye can see it, then settles at it; only three stars
// burst, and the burst is gone when it ends.
TEST_F(ScreensTest, WinPopupStarsOvershootAndSettleAndOnlyThreeStarsCelebrate) {
  ShipModes({40});
  Start(1);
  auto* win = dynamic_cast<PopupWin*>(Popups().Get(popup_ids::kWin));
  ASSERT_NE(win, nullptr);
  ASSERT_NE(win->celebration, nullptr);
  // Three comes before two on purpose of the checks: the second pass fails if the burst or the
  // third star's size is left over from the first.
  for (int rating : {3, 2}) {
    SCOPED_TRACE(rating);
    Popups::ShowWin(rating, 5, 5);
    float largest = 0;
    int framesAboveSize = 0;
    bool celebrated = false;
    // 60 steps of 0.05 s make 3 s, well past the last star, which appears at 1.05 s.
    for (int step = 0; step < 60; ++step) {
      StepSeconds(0.05);
      const float scale = win->stars[0]->LocalScale().x;
      largest = std::max(largest, scale);
      // Counts the samples in which the star is clearly above its size. Three in a row span 0.10
      // s, so a peak that lasts a single sample does not pass.
      framesAboveSize += scale > 1.1f;
      // Remembers the burst once seen, since it is off again by the time the loop ends.
      celebrated = celebrated || win->celebration->activeInHierarchy();
    }
    EXPECT_GE(largest, 1.25f);
    EXPECT_GE(framesAboveSize, 3) << "an overshoot seen in 0.05 s steps";
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(win->stars[static_cast<size_t>(i)]->LocalScale(), eng::Vec3::One(i < rating ? 1.0f : 0.0f)) << i;
    }
    EXPECT_EQ(celebrated, rating == 3);
    EXPECT_FALSE(win->celebration->activeSelf());
    EXPECT_EQ(win->celebration->LocalScale(), eng::Vec3::One(0));
  }
}

TEST_F(ScreensTest, ClaimingPlaysAVideoThenRecordsTheStarsAndCreditsTheFullRating) {
  ShipModes({40});
  Start(3, 10);
  Tap("PlayButton");
  PlayLevel(2);
  Popups::ShowWin(2, 3, 3);
  auto* claim = engine.Find("ClaimButton")->GetComponent<eng::Button>();
  EXPECT_EQ(TextOf("ClaimButton"), "CLAIM STARS");
  Tap("ClaimButton");
  EXPECT_TRUE(PendingChanges("DM").empty()) << "nothing before the video ends";
  // Even a video closed early claims the stars.
  ASSERT_TRUE(platform.ads.FinishNextVideo(false));
  EXPECT_TRUE(log.Contains("stars : 2"));
  EXPECT_EQ(PendingChanges("DM"), std::vector<int>{2});
  EXPECT_EQ(game->CurrentLevel->GetStar(), 2);
  // Shut after the claim, so the same win cannot be credited twice. The next ShowWin has to open
  // this same button again.
  EXPECT_FALSE(claim->interactable);
  EXPECT_EQ(TextOf("ClaimButton"), "you collected the stars");

  // The next win is claimable again; Next goes back to the level list without claiming.
  Popups::ShowWin(3, 3, 3);
  EXPECT_TRUE(claim->interactable);
  EXPECT_EQ(TextOf("ClaimButton"), "CLAIM STARS");
  Tap("NextButton");
  EXPECT_FALSE(Popups().AnyShowing());
  EXPECT_EQ(Current(), screen_ids::kLevels);
  // Still the 2 claimed before: the 3 of the second win was not claimed and so not recorded.
  EXPECT_EQ(game->CurrentLevel->GetStar(), 2);
}

// --- The message popup.

TEST_F(ScreensTest, TheUpdateNoticeOnlyLeadsToTheStoreAndStaysOpen) {
  ShipModes({40});
  // The address the button opens comes from this setting.
  platform.settings.Set("STORE_URL", "https://store.example/exitrow");
  Start(1);
  Popups::ShowUpdateNotice();
  PopupMessage* message = PopupMessage::instance;
  EXPECT_EQ(message->textLabel->text, "A new update is available, Please Download From Store!");
  EXPECT_FALSE(message->_closeButton->activeSelf());
  EXPECT_FALSE(message->offerWallBtn->activeSelf());
  Tap("MessageButton");
  Tap("MessageButton");
  // Two taps open the address twice, so the first neither closes the notice nor shuts its button.
  EXPECT_EQ(platform.app.OpenedUrls(),
            (std::vector<std::string>{"https://store.example/exitrow", "https://store.example/exitrow"}));
  EXPECT_TRUE(Popups().IsShowing(popup_ids::kAlert));
}

TEST_F(ScreensTest, TheBlockedLevelNoticeNamesTheMissingStarsAndItsButtonCloses) {
  ShipModes({40});
  Start(1);
  // The notice takes its number from here, so it has to be set before the popup is shown.
  MainManager::instance->diamondRequired = 15;
  Popups::ShowBlockedLevel();
  PopupMessage* message = PopupMessage::instance;
  EXPECT_EQ(message->textLabel->text, "You need 15 stars to proceed further!");
  EXPECT_TRUE(message->_closeButton->activeSelf());
  EXPECT_TRUE(message->offerWallBtn->activeSelf());
  Tap("MessageButton");
  EXPECT_FALSE(Popups().IsShowing(popup_ids::kAlert));
  // The update notice uses this same button to open the store; here it must close the popup and
  // open nothing.
  EXPECT_TRUE(platform.app.OpenedUrls().empty());
}

// --- The game screen.

TEST_F(ScreensTest, ShowingTheGameScreenTurnsTheBoardOnAndLaysItOutAfterTheTwoDelays) {
  ShipModes({40});
  Start(1);
  Tap("PlayButton");
  Screens().Show("game");
  game->CurrentLevel = &(*game->CurrentLevelsInGameMode)[0];
  game->CurrentLevel->Load();
  game->PlayGame();
  eng::GameObject* board = Board();
  EXPECT_EQ(platform.ads.HideBannerCalls(), 1);
  // The board is still off at 0.03 s, on but without blocks at 0.05 s, and has its six blocks by
  // 0.12 s. Code that runs as soon as the board turns on cannot count on finding blocks.
  StepSeconds(0.03);
  EXPECT_FALSE(board->activeSelf());
  StepSeconds(0.02);
  EXPECT_TRUE(board->activeSelf());
  EXPECT_TRUE(PlayingManager::instance->blockObjsInGame.empty());
  StepSeconds(0.07);
  EXPECT_EQ(PlayingManager::instance->blockObjsInGame.size(), 6u);

  // Leaving with the win popup open closes it and asks for the banner again.
  Popups::ShowWin(3, 2, 2);
  Screens().Show("levels");
  EXPECT_FALSE(Popups().AnyShowing());
  // The count runs from the start of the test, so this is a lower bound and not an exact number.
  EXPECT_GE(platform.ads.ShowBannerCalls(), 1);
  EXPECT_FALSE(board->activeSelf());
}

// One way of asking for a skip. A row with the video button needs a value in `video`, or its video
// would never be finished; `skipped` chooses which group of checks runs.
struct SkipCase {
  const char* name;
  const char* button;
  int skips;
  std::optional<bool> video;  // how the video ends, for the video button
  bool skipped;
};

TEST_F(ScreensTest, SkipsRaiseTheCounterSelectTheFirstModeAndReturnToTheLevelList) {
  const SkipCase cases[] = {
      {"no skip owned: nothing", "SkipButton", 0, std::nullopt, false},
      {"one skip spent", "SkipButton", 3, std::nullopt, true},
      {"a watched video", "SkipVideoButton", 0, true, true},
      {"a video closed early: nothing", "SkipVideoButton", 3, false, false},
  };
  ShipModes({40, 40});
  for (const SkipCase& c : cases) {
    SCOPED_TRACE(c.name);
    Start(12, 0, 3, c.skips);
    // Starts from the second mode, so that the return to the first after a skip shows as a change
    // from 1 to 0.
    GameManager::GAME_MODE = "Mode1";
    game->SelectedGameMode(1);
    PlayLevel(12);
    Tap(c.button);
    // Asks whether the case has a video at all, not how it ended: one closed early holds false but
    // still counts as present here.
    if (c.video) {
      ASSERT_TRUE(platform.ads.FinishNextVideo(*c.video));
    }
    StepFrame();
    if (!c.skipped) {
      // In the last case three skips are owned, yet a video closed early must not fall back on
      // spending one.
      EXPECT_TRUE(platform.backend.PendingNames().empty());
      EXPECT_EQ(Current(), screen_ids::kGame);
      EXPECT_EQ(game->gameModeInfors[1].currentLevel, 12);
    } else {
      EXPECT_EQ(PendingChanges("LV"), std::vector<int>{1});
      // A watched video pays for the skip itself, so only the skip button takes one from the
      // balance.
      EXPECT_EQ(PendingChanges("SL"), c.video ? std::vector<int>{} : std::vector<int>{-1});
      // The "LV" request is still unanswered, so the mode's level goes from 12 to 13 without
      // waiting for the backend.
      EXPECT_EQ(game->gameModeInfors[1].currentLevel, 13);
      EXPECT_EQ(game->levelGameMode, 0);
      EXPECT_EQ(Current(), screen_ids::kLevels);
    }
    // Clears the "LV" and "SL" requests of this case, so the next one starts with an empty queue.
    platform.backend = {};
  }
}

// The skip for a skip says what it costs and what is left, and is shut while nothing is: the player
// sees why it does nothing before pressing it. A skip that arrives while the level is open opens it.
TEST_F(ScreensTest, TheSkipButtonShowsTheSkipsLeftAndShutsWithoutOne) {
  ShipModes({40});
  const auto skipButton = [&] { return engine.Find("SkipButton")->GetComponent<eng::Button>(); };
  Start(12, 0, 3, /*skips=*/2);
  game->SelectedGameMode(0);
  PlayLevel(12);
  EXPECT_EQ(TextOf("SkipCount"), "2");
  EXPECT_EQ(TextOf("SkipButton"), "Skip (1 skip)");
  EXPECT_TRUE(skipButton()->interactable);

  // The balance is changed in the table and announced by the event, with no request sent, so the
  // empty queue checked below speaks for the tap alone.
  Account().CurrencyData["SL"] = 0;
  Account().OnCurrencyUpdate.Invoke();
  StepFrame();
  EXPECT_EQ(TextOf("SkipCount"), "0");
  EXPECT_EQ(TextOf("SkipButton"), "No skips left");
  EXPECT_FALSE(skipButton()->interactable);
  EXPECT_TRUE(engine.Find("SkipVideoButton")->GetComponent<eng::Button>()->interactable) << "the video still skips";
  Tap("SkipButton");
  EXPECT_TRUE(platform.backend.PendingNames().empty());
  EXPECT_EQ(Current(), screen_ids::kGame);

  // A new level keeps it shut; a skip bought meanwhile opens it.
  Tap("ReplayButton");
  ASSERT_TRUE(FramesUntil(InputOpen));
  EXPECT_FALSE(skipButton()->interactable);
  Account().CurrencyData["SL"] = 1;
  Account().OnCurrencyUpdate.Invoke();
  StepFrame();
  EXPECT_TRUE(skipButton()->interactable);
  EXPECT_EQ(TextOf("SkipCount"), "1");
  EXPECT_EQ(TextOf("SkipButton"), "Skip (1 skip)");
}

// --- The title screen and its popups.

TEST_F(ScreensTest, PlayAlwaysOpensTheFirstModeCalledEasy) {
  ShipModes({40, 40});
  Start(1);
  // Selects the second mode first, so that Play has something to change.
  GameManager::GAME_MODE = "Mode1";
  game->SelectedGameMode(1);
  Tap("PlayButton");
  EXPECT_EQ(Current(), screen_ids::kLevels);
  EXPECT_EQ(game->levelGameMode, 0);
  // The mode file names this mode "Mode0", so the title does not come from there.
  EXPECT_EQ(TextOf("LevelTitle"), "Easy");
  EXPECT_EQ(engine.GetApp().targetFrameRate, 60);
}

TEST_F(ScreensTest, TheAchievementPopupMarksEveryRankTheCounterHasReached) {
  ShipModes({40});
  // The title data brought them before the game scene loaded.
  Main().currentAchievements = std::vector<PlayfabAchievementsData>{{1, 10}, {2, 50}, {3, 100}};
  // Level 50 equals the second rank's requirement exactly, which checks that reaching the number
  // is enough; 10 is passed and 100 is not.
  Start(50);
  Tap("AchievementButton");
  ASSERT_TRUE(Popups().IsShowing(popup_ids::kAchievement));
  StepFrame();
  EXPECT_EQ(TextOf("MasterText"), "Clear 50 Levels to become Master!");
  EXPECT_EQ(TextOf("ProText"), "Clear 100 Levels to become Pro!");
  const auto on = [&](const char* name) { return engine.Find(name)->GetComponent<eng::Toggle>()->isOn(); };
  EXPECT_TRUE(on("NoobToggle"));
  EXPECT_TRUE(on("MasterToggle"));
  EXPECT_FALSE(on("ProToggle"));
}

// The mark is what the player reads: a rank not reached shows its star unlit, also after the counter
// has moved on and the popup opens again.
TEST_F(ScreensTest, AnAchievementsStarIsLitOnlyForARankReached) {
  ShipModes({40});
  Main().currentAchievements = std::vector<PlayfabAchievementsData>{{1, 10}, {2, 50}, {3, 100}};
  Start(50);
  const auto color = [&](const char* name) { return engine.Find(name)->GetComponent<eng::Image>()->color; };
  Tap("AchievementButton");
  StepFrame();
  // The first rank needs 10 and is reached at 50, so its colour serves as the lit one to compare
  // with.
  EXPECT_EQ(color("MasterToggle"), color("NoobToggle"));
  EXPECT_NE(color("ProToggle"), color("NoobToggle"));
  Back();
  // Set without the update event, so the popup has to read the counter afresh when it opens. 100
  // just meets the third rank.
  Account().CurrencyData["LV"] = 100;
  Tap("AchievementButton");
  StepFrame();
  EXPECT_EQ(color("ProToggle"), color("NoobToggle"));
}

TEST_F(ScreensTest, TheConsentQuestionWaitsForAnAnswerWithGameTimeStopped) {
  ShipModes({40});
  // Has to come before Start, which otherwise gives consent itself.
  keepConsentOpen = true;
  Start(1);
  StepSeconds(0.3);
  ASSERT_TRUE(Popups().IsShowing(popup_ids::kGdpr));
  EXPECT_EQ(engine.TimeScale(), 0);
  Back();
  EXPECT_TRUE(Popups().IsShowing(popup_ids::kGdpr)) << "the back key cannot dismiss it";
  // Declining is an answer like any other: it closes the question and lets game time run again.
  Tap("DeclineButton");
  EXPECT_FALSE(Popups().IsShowing(popup_ids::kGdpr));
  EXPECT_EQ(platform.ads.Consent(), false);
  EXPECT_EQ(engine.TimeScale(), 1);
}

TEST_F(ScreensTest, TheFreeStarsButtonPulsesBetweenItsTwoScales) {
  ShipModes({40});
  Start(1);
  Tap("OfferWallButton");
  eng::GameObject* button = engine.Find("OffersButton");
  // One beat takes 1.2 s: 0.6 s up to 1.08 and 0.6 s back to 1.
  StepSeconds(0.6);
  EXPECT_NEAR(button->LocalScale().x, 1.08f, 0.005f);
  StepSeconds(0.6);
  EXPECT_NEAR(button->LocalScale().x, 1.0f, 0.005f);
  // Two whole beats, so the scale must be back at 1 after 3.6 s in all. The tolerance of 0.005 is
  // small against the swing of 0.08, so a beat that drifts would show here or at the next peak.
  StepSeconds(2.4);
  EXPECT_NEAR(button->LocalScale().x, 1.0f, 0.005f) << "still pulsing on the same beat";
  StepSeconds(0.6);
  EXPECT_NEAR(button->LocalScale().x, 1.08f, 0.005f);
}

}  // namespace
}  // namespace exitrow::testing
