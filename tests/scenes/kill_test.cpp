// The game killed at any moment of a win, a star claim or a daily bonus: what the device had saved
// and any part of what the backend had been sent are carried into a new run, whose start-up must
// leave both stores holding the progress, once.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "scenes/screens/level_list_item.h"
#include "screens_fixture.h"

namespace exitrow::testing {
namespace {

using Balances = std::map<std::string, int>;
using Saved = std::map<std::string, platform::headless::MemoryKeyValueStore::Value, std::less<>>;

// What a kill leaves: the device's saved values, the backend's balances, and the changes on their way
// to it (each of which the backend may or may not have applied).
struct Kill {
  double afterSeconds = 0;
  Saved saved;
  Balances backend;
  std::vector<std::pair<std::string, int>> sent;
};

// The backend after a kill: the balances plus the changes of `applied` (a bit per change sent).
Balances Apply(const Kill& kill, unsigned applied) {
  Balances balances = kill.backend;
  for (size_t i = 0; i < kill.sent.size(); ++i) {
    if ((applied >> i) & 1U) balances[kill.sent[i].first] += kill.sent[i].second;
  }
  return balances;
}

int IntOf(const Saved& saved, const std::string& key) {
  const auto found = saved.find(key);
  const int* value = found != saved.end() ? std::get_if<int>(&found->second) : nullptr;
  return value != nullptr ? *value : 0;
}

// One run of the game on one device. (A test object only for the fixture's helpers: it runs no body.)
class Session : public ScreensTest {
 public:
  void TestBody() override {}

  // The first run: the game scene on fresh data, the two-level mode.
  void FirstStart(int hints = 3) {
    ShipModes({2});
    Start(1, 0, hints);
    backend_ = Account().CurrencyData;
  }

  // Answers every change sent, as the backend applies them.
  void Answer() {
    while (platform.backend.Pending() > 0) {
      const std::string name = platform.backend.PendingNames().front();
      platform::ModifyUserVirtualCurrencyResult result;
      if (name == "AddUserVirtualCurrency") {
        const auto& request = platform.backend.PendingRequest<platform::AddUserVirtualCurrencyRequest>(0);
        result.VirtualCurrency = request.VirtualCurrency;
        result.Balance = backend_[request.VirtualCurrency] += request.Amount;
      } else if (name == "SubtractUserVirtualCurrency") {
        const auto& request = platform.backend.PendingRequest<platform::SubtractUserVirtualCurrencyRequest>(0);
        result.VirtualCurrency = request.VirtualCurrency;
        result.Balance = backend_[request.VirtualCurrency] -= request.Amount;
      } else {
        return;
      }
      platform.backend.ReleaseNext(result);
      StepFrame();
    }
  }

  // Level 1 won by its two moves; `kills` gets a kill at each of `moments` after the winning release.
  void WinLevelOne(const std::vector<double>& moments, std::vector<Kill>& kills) {
    OpenFromList(1);
    DragCells({4, 3}, {4, 1});
    Answer();
    DragCells({1, 3}, {3.6f, 3});
    ASSERT_TRUE(PlayingManager::instance->IsWinGame());
    KillsAt(moments, kills);
  }

  // Claims the win's stars; the video ends at once and `kills` gets one at each of `moments`.
  void ClaimStars(const std::vector<double>& moments, std::vector<Kill>& kills) {
    ASSERT_TRUE(FramesUntil([this] { return Popups().IsShowing("win"); }));
    Answer();
    Tap("ClaimButton");
    ASSERT_TRUE(platform.ads.FinishNextVideo(true));
    KillsAt(moments, kills);
  }

  // Collects the first day's hints plainly; `kills` gets one at each of `moments` after the press.
  void CollectDailyBonus(const std::vector<double>& moments, std::vector<Kill>& kills) {
    // The screen opens at 15 stars.
    backend_["DM"] = Account().CurrencyData["DM"] = 15;
    game->totalStarEarnAllMode = 15;
    Tap("DailyBonusButton");
    StepFrame();
    Tap("CollectButton");
    KillsAt(moments, kills);
  }

  // The next run after `kill`, with the backend holding `backend`: the start-up is answered until the
  // game scene runs, every change it sends applied.
  void StartAfter(const Kill& kill, const Balances& backend) {
    ShipModes({2});
    for (const auto& [key, value] : kill.saved) {
      if (const int* number = std::get_if<int>(&value)) {
        platform.store.SetInt(key, *number);
      } else {
        platform.store.SetString(key, std::get<std::string>(value));
      }
    }
    backend_ = backend;
    platform.ads.SetConsent(true);
    ASSERT_TRUE(engine.LoadScene(StartScene::kBuildIndex));
    StepFrame();
    ASSERT_TRUE(platform.internet.AnswerNext(platform::ConnectionResult::Working));
    StepFrame();
    platform::LoginResult login;
    login.PlayFabId = "ABC123";
    platform.backend.Release("LoginWithAndroidDeviceID", login);
    StepFrame();
    platform.backend.Release("GetTitleData", platform::GetTitleDataResult{{{"Version", "1.0"}}});
    platform.backend.Release("GetUserInventory", platform::GetUserInventoryResult{backend_});
    StepFrame();
    ASSERT_TRUE(FramesUntil([this] {
      Answer();
      return engine.ActiveScene().name() == "Game";
    })) << "the game scene never loaded";
    StepFrames(2);
    Answer();
    game = GameManager::instance;
  }

  const Balances& Backend() const { return backend_; }
  platform::headless::MemoryKeyValueStore& Store() { return platform.store; }
  bool LevelOpenOnTheList(int stage) {
    Tap("PlayButton");
    StepFrames(3);
    eng::GameObject* item = LevelItemOf(stage);
    return item != nullptr && !item->GetComponent<LevelListItem>()->lockedObj->activeSelf();
  }

 private:
  // Steps the game a millisecond at a time, noting a kill at each of `moments` (seconds from now).
  void KillsAt(const std::vector<double>& moments, std::vector<Kill>& kills) {
    double now = 0;
    for (const double moment : moments) {
      for (; now + 1e-9 < moment; now += 0.001) engine.Step(0.001);
      Kill kill{moment, platform.store.Saved(), backend_, {}};
      const std::vector<std::string> names = platform.backend.PendingNames();
      for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == "AddUserVirtualCurrency") {
          const auto& request = platform.backend.PendingRequest<platform::AddUserVirtualCurrencyRequest>(i);
          kill.sent.emplace_back(request.VirtualCurrency, request.Amount);
        } else if (names[i] == "SubtractUserVirtualCurrency") {
          const auto& request = platform.backend.PendingRequest<platform::SubtractUserVirtualCurrencyRequest>(i);
          kill.sent.emplace_back(request.VirtualCurrency, -request.Amount);
        }
      }
      kills.push_back(std::move(kill));
    }
  }

  Balances backend_;
};

std::vector<double> EveryMillisecond(int last) {
  std::vector<double> moments;
  for (int ms = 0; ms <= last; ++ms) moments.push_back(ms / 1000.0);
  return moments;
}

// Runs `check` on the start after every kill, with every subset of its sent changes applied.
template <typename Check>
void AfterEveryKill(const std::vector<Kill>& kills, Check check) {
  for (const Kill& kill : kills) {
    for (unsigned applied = 0; applied < (1U << kill.sent.size()); ++applied) {
      SCOPED_TRACE(::testing::Message() << "killed " << kill.afterSeconds * 1000
                                        << " ms in, changes applied: " << applied << " of " << kill.sent.size());
      Session next;
      next.StartAfter(kill, Apply(kill, applied));
      check(kill, next);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

TEST(KillTest, AWinIsKeptWhateverMomentOfTheSlideOutTheGameIsKilledAt) {
  std::vector<Kill> kills;
  {
    Session first;
    first.FirstStart();
    first.WinLevelOne({0, 0.010, 0.100, 0.500}, kills);
  }
  AfterEveryKill(kills, [](const Kill& kill, Session& next) {
    EXPECT_EQ(IntOf(kill.saved, "Move_0_1"), 2) << "the best move count";
    EXPECT_EQ(IntOf(kill.saved, "Mode_0"), 2) << "the level reached";
    EXPECT_EQ(next.Backend().at("LV"), 2);
    EXPECT_TRUE(next.LevelOpenOnTheList(2));
  });
}

TEST(KillTest, AClaimKilledAtAnyMillisecondLeavesTheStarBalanceEqualToTheClaimedStars) {
  std::vector<Kill> kills;
  {
    Session first;
    first.FirstStart();
    first.WinLevelOne({0}, kills);
    kills.clear();
    first.ClaimStars(EveryMillisecond(50), kills);
  }
  AfterEveryKill(kills, [](const Kill& kill, Session& next) {
    const int claimed = IntOf(kill.saved, "Star_0_1") + IntOf(kill.saved, "Star_0_2");
    EXPECT_EQ(next.Backend().at("DM"), claimed);
    EXPECT_EQ(Account().CurrencyData.at("DM"), claimed);
  });
  // From the moment the claim is saved on, it is the win's three stars.
  EXPECT_EQ(IntOf(kills.back().saved, "Star_0_1"), 3);
}

TEST(KillTest, ADailyBonusKilledAtAnyMomentIsPaidOnceAndOnlyWhenTheDayIsMarkedCollected) {
  std::vector<Kill> kills;
  {
    Session first;
    first.FirstStart(3);
    first.CollectDailyBonus(EveryMillisecond(50), kills);
  }
  AfterEveryKill(kills, [](const Kill& kill, Session& next) {
    const bool collected = IntOf(kill.saved, "GetReward") == 1;
    // The first day pays one hint.
    EXPECT_EQ(next.Backend().at("HT"), collected ? 4 : 3);
  });
  EXPECT_EQ(IntOf(kills.back().saved, "GetReward"), 1);
}

// A change that was applied but whose answer was lost is not paid again by the next start, nor by
// the one after it.
TEST(KillTest, TheCatchUpNeverPaysTwice) {
  std::vector<Kill> kills;
  {
    Session first;
    first.FirstStart();
    first.WinLevelOne({0}, kills);
    kills.clear();
    first.ClaimStars({0.05}, kills);
  }
  ASSERT_EQ(kills.size(), 1U);
  Kill afterCatchUp;
  {
    Session second;
    second.StartAfter(kills[0], Apply(kills[0], 0));
    EXPECT_EQ(second.Backend().at("DM"), 3);
    afterCatchUp = Kill{0, second.Store().Saved(), second.Backend(), {}};
  }
  Session third;
  third.StartAfter(afterCatchUp, afterCatchUp.backend);
  EXPECT_EQ(third.Backend().at("DM"), 3);
}

}  // namespace
}  // namespace exitrow::testing
