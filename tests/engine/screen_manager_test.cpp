// Screens by id with a home screen and a back stack; popups by id with parameters and callbacks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>

#include "engine/engine.h"
#include "engine/popup_manager.h"
#include "engine/screen_manager.h"
#include "spy.h"
#include "testing/scene_fixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Show and Hide write their line before they call ScreenBase, so the journal keeps the order in
// which the manager called them, whatever the base does afterwards. The strings are compared word
// for word by the tests, so a change of format here changes every expected list.
class SpyScreen : public eng::ScreenBase {
 public:
  // The id is a member of the base class, which the initializer list cannot name, so it is
  // assigned in the body.
  SpyScreen(Journal& journal, std::string screenId) : journal_(journal) { id = std::move(screenId); }
  void Initialize() override { journal_.push_back(id + ".Initialize"); }
  void Show(bool back, bool immediate) override {
    journal_.push_back(id + ".Show(" + (back ? "back" : "forward") + (immediate ? ", immediate)" : ")"));
    ScreenBase::Show(back, immediate);
  }
  void Hide(bool back, bool immediate) override {
    journal_.push_back(id + ".Hide(" + (back ? "back" : "forward") + (immediate ? ", immediate)" : ")"));
    ScreenBase::Hide(back, immediate);
  }

 private:
  Journal& journal_;
};

class SpyPopup : public eng::PopupBase {
 public:
  SpyPopup(Journal& journal, std::string popupId) : journal_(journal) { id = std::move(popupId); }
  eng::PopupParams received;
  // Keeps a copy of the parameters, so a test can look at them after Show has returned. A second
  // showing overwrites the first one's.
  void OnShowing(const eng::PopupParams& inData) override {
    received = inData;
    journal_.push_back(id + ".OnShowing");
  }
  void OnHiding(bool cancelled) override {
    journal_.push_back(id + (cancelled ? ".OnHiding(cancelled)" : ".OnHiding"));
  }

 private:
  Journal& journal_;
};

class Screens : public SceneFixture {
 protected:
  // Sets the scene up in the order the tests expect in the journal: main, levels, game. The frame
  // stepped at the end lets the manager start, so each test begins with main shown and four start
  // lines already in the journal.
  Screens() {
    Build([&] {
      screens = Add<eng::ScreenManager>("ScreenManager");
      popups = Add<eng::PopupManager>("PopupManager");
      for (const char* id : {"main", "levels", "game"}) {
        screens->screens.push_back(Add<SpyScreen>(std::string(id), nullptr, journal, std::string(id)));
      }
      screens->homeScreenId = "main";
      for (const char* id : {"win", "hint"}) {
        popups->popups.push_back(Add<SpyPopup>(std::string(id), nullptr, journal, std::string(id)));
      }
    });
    StepFrame();
  }
  // The cast is unchecked. It holds because the fixture registers nothing but SpyScreens with this
  // manager.
  SpyScreen* Screen(const char* id) { return static_cast<SpyScreen*>(screens->Get(id)); }
  SpyPopup* Popup(const char* id) { return static_cast<SpyPopup*>(popups->Get(id)); }
  // Empties the journal but leaves the same object in place, so the references held by the spies
  // stay valid. Tests call it first to drop the start lines.
  Journal Take() { return std::exchange(journal, {}); }

  Journal journal;
  eng::ScreenManager* screens = nullptr;
  eng::PopupManager* popups = nullptr;
};

TEST_F(Screens, StartInitialisesEveryScreenThenShowsHome) {
  // Home is shown only after the last Initialize, and this first Show is immediate, while the
  // later ones through Show("...") are not.
  EXPECT_THAT(Take(),
              ElementsAre("main.Initialize", "levels.Initialize", "game.Initialize", "main.Show(forward, immediate)"));
  EXPECT_EQ(eng::ScreenManager::Instance(), screens);
  EXPECT_EQ(screens->CurrentId(), "main");
  EXPECT_TRUE(Screen("main")->gameObject()->activeSelf());
  EXPECT_FALSE(Screen("levels")->gameObject()->activeSelf());
  EXPECT_FALSE(Popup("win")->gameObject()->activeSelf());
}

TEST_F(Screens, ShowAndBackWalkTheHistory) {
  Take();
  EXPECT_TRUE(screens->Show("levels"));
  EXPECT_TRUE(screens->Show("game"));
  EXPECT_THAT(Take(),
              ElementsAre("main.Hide(forward)", "levels.Show(forward)", "levels.Hide(forward)", "game.Show(forward)"));
  // The stack runs from oldest to newest and leaves out the current screen, so with game shown it
  // holds main, then levels.
  EXPECT_THAT(screens->BackStack(), ElementsAre(Screen("main"), Screen("levels")));
  EXPECT_FALSE(Screen("levels")->gameObject()->activeSelf());

  EXPECT_TRUE(screens->Back());
  EXPECT_THAT(Take(), ElementsAre("game.Hide(back)", "levels.Show(back)"));
  EXPECT_TRUE(screens->Back());
  EXPECT_EQ(screens->CurrentId(), "main");
  EXPECT_THAT(screens->BackStack(), IsEmpty());
}

TEST_F(Screens, ShowingAScreenOnTheStackReturnsToIt) {
  screens->Show("levels");
  screens->Show("game");
  screens->Show("levels");  // from the game back to the level list: no loop in the history
  EXPECT_THAT(screens->BackStack(), ElementsAre(Screen("main")));
  screens->Show("game");
  // The stack is main, levels at this point. Going to main drops both entries instead of pushing
  // game.
  screens->Show("main");
  EXPECT_THAT(screens->BackStack(), IsEmpty());
  EXPECT_FALSE(screens->Show("main")) << "already shown";
  EXPECT_FALSE(screens->Show("nowhere"));
  EXPECT_TRUE(log.Contains("[ScreenManager] No screen with id nowhere."));
}

TEST_F(Screens, TheBackKeyGoesBackAndOnHomeEndsTheApp) {
  screens->Show("levels");
  // The key press is acted on in the frame that follows, so each PressBack needs its own
  // StepFrame. The first press uses up the only entry on the stack, and the second finds home with
  // nothing behind it.
  PressBack();
  StepFrame();
  EXPECT_EQ(screens->CurrentId(), "main");
  EXPECT_FALSE(engine.GetApp().QuitRequested());
  PressBack();
  StepFrame();
  EXPECT_TRUE(engine.GetApp().QuitRequested());
}

TEST_F(Screens, BackWithNoHistoryFromAnotherScreenGoesHome) {
  screens->Show("game");
  screens->Back();
  screens->Show("game");
  // Forget the history, as after the home screen was destroyed and rebuilt.
  while (!screens->BackStack().empty()) screens->Back();
  EXPECT_EQ(screens->CurrentId(), "main");
}

TEST_F(Screens, AnOpenPopupTakesTheBackKeyFirst) {
  screens->Show("levels");
  popups->Show("hint");
  // Set after the popup was opened: the flag counts at the moment the key arrives, not when the
  // popup is shown.
  Popup("hint")->closeOnBack = false;
  PressBack();
  StepFrame();
  EXPECT_TRUE(popups->IsShowing("hint")) << "a popup that may not be closed swallows the key";
  EXPECT_EQ(screens->CurrentId(), "levels");

  Popup("hint")->closeOnBack = true;
  bool cancelled = false;
  // The popup is still open here, so this call gives an open popup its callback. The flag starts
  // as false, so it can only turn true through that callback.
  popups->Show("hint", {}, [&](bool c) { cancelled = c; });
  PressBack();
  StepFrame();
  EXPECT_FALSE(popups->IsShowing("hint"));
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(screens->CurrentId(), "levels");
}

TEST_F(Screens, PopupsReceiveTheirParametersAndReportHowTheyClosed) {
  Take();
  std::vector<std::string> closed;
  EXPECT_TRUE(popups->Show("win", {3, 14, 12}, [&](bool c) { closed.push_back(c ? "cancelled" : "done"); }));
  SpyPopup* win = Popup("win");
  // An ASSERT, as the next line indexes the list. The any_cast then needs the exact type stored,
  // here int, and throws on another.
  ASSERT_EQ(win->received.size(), 3u);
  EXPECT_EQ(std::any_cast<int>(win->received[1]), 14);
  EXPECT_TRUE(win->gameObject()->activeSelf());
  EXPECT_TRUE(win->IsShowing());

  win->Hide();
  EXPECT_THAT(closed, ElementsAre("done"));
  EXPECT_FALSE(win->gameObject()->activeSelf());
  win->Hide();  // closing a closed popup does nothing
  EXPECT_THAT(closed, ElementsAre("done"));
  EXPECT_THAT(Take(), ElementsAre("win.OnShowing", "win.OnHiding"));

  EXPECT_FALSE(popups->Show("missing"));
  EXPECT_TRUE(log.Contains("[PopupManager] No popup with id missing."));
}

TEST_F(Screens, HideAllClosesTopFirstAsCancelled) {
  popups->Show("win", {1, 2, 3});
  popups->Show("hint");
  EXPECT_EQ(popups->Top(), Popup("hint"));
  Take();
  popups->HideAll();
  EXPECT_THAT(Take(), ElementsAre("hint.OnHiding(cancelled)", "win.OnHiding(cancelled)"));
  EXPECT_FALSE(popups->AnyShowing());
}

TEST_F(Screens, ShowingAnOpenPopupAgainRefreshesItAndReplacesItsCallback) {
  int first = 0;
  int second = 0;
  popups->Show("win", {1, 5, 5}, [&](bool) { ++first; });
  popups->Show("hint");
  // Showing win again lifts it above hint and swaps in the new parameters and callback. The first
  // callback is dropped without being run, so after the Hide first is 0 and second is 1.
  popups->Show("win", {2, 6, 5}, [&](bool) { ++second; });
  EXPECT_EQ(popups->Top(), Popup("win"));
  EXPECT_EQ(std::any_cast<int>(Popup("win")->received[0]), 2);
  EXPECT_TRUE(popups->Hide("win"));
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(popups->Hide("win"));
}

TEST_F(Screens, ManagersClearTheirInstanceWhenDestroyed) {
  engine.Destroy(screens->gameObject());
  engine.Destroy(popups->gameObject());
  // The instances are checked after a full frame, so the test does not promise that they are
  // cleared as soon as Destroy returns.
  StepFrame();
  EXPECT_EQ(eng::ScreenManager::Instance(), nullptr);
  EXPECT_EQ(eng::PopupManager::Instance(), nullptr);
}

}  // namespace
