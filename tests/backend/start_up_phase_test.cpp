/*
 * Compares the start-up rules with hand-written expectations. The phase machine is checked in
 * three ways: NextPhase against a full table of phase and event pairs, StartUp::Apply along sample
 * paths, and a search over the states that events can lead to. The loading bar's share is read
 * from the phase alone, so the paths and the search also pin how it grows. The remaining tests
 * feed small case tables to functions that take their inputs as arguments, so they need no scene,
 * backend or frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "backend/main_manager.h"
#include "backend/playfab_manager.h"
#include "backend/playfab_tier_achievements.h"
#include "backend/playfab_tier_blockers.h"
#include "backend/start_up.h"

namespace exitrow {
namespace {

using E = StartUpEvent;
using P = StartUpPhase;

// Every change of phase; any pair not listed leaves the phase where it is.
const std::map<std::pair<P, E>, P>& Changes() {
  // Built once, on the first call, and returned by reference. The table test relies on that: it
  // compares an iterator from one call with end() from another, which is valid only because both
  // belong to the same map.
  static const std::map<std::pair<P, E>, P> changes = [] {
    std::map<std::pair<P, E>, P> rows = {
        {{P::WaitingForConnection, E::ConnectionWorking}, P::LoggingIn},
        {{P::LoggingIn, E::LoggedIn}, P::LoadingBoth},
        {{P::LoggingIn, E::LoginRefused}, P::Stopped},
        {{P::LoadingBoth, E::TitleDataShare}, P::AwaitingBalances},
        {{P::LoadingBoth, E::BalancesShare}, P::AwaitingTitleData},
        {{P::LoadingBoth, E::CatchUpsSent}, P::CatchingUp},
        {{P::CatchingUp, E::TitleDataShare}, P::CatchingUpAfterTitleData},
        {{P::CatchingUp, E::CatchUpsAnswered}, P::AwaitingTitleData},
        {{P::CatchingUp, E::BalancesShare}, P::AwaitingTitleData},
        {{P::AwaitingTitleData, E::TitleDataShare}, P::LoadingScene},
        {{P::AwaitingBalances, E::BalancesShare}, P::LoadingScene},
        {{P::AwaitingBalances, E::CatchUpsSent}, P::CatchingUpAfterTitleData},
        {{P::CatchingUpAfterTitleData, E::CatchUpsAnswered}, P::LoadingScene},
        {{P::CatchingUpAfterTitleData, E::BalancesShare}, P::LoadingScene},
    };
    // The two rules that span many phases are added by loop, so a phase added to kStartUpPhases
    // gets them without a new row.
    for (const P phase : kStartUpPhases) {
      // A refused load stops the start-up only while something is loading. In LoggingIn, for
      // example, LoadRefused has no row and the phase must stay.
      if (IsLoading(phase)) rows[{phase, E::LoadRefused}] = P::Stopped;
      // A scene request wins from every other phase, Stopped included. LoadingScene is left out
      // because staying there is already what a missing row means.
      if (phase != P::LoadingScene) rows[{phase, E::SceneLoadRequested}] = P::LoadingScene;
    }
    return rows;
  }();
  return changes;
}

// Covers the full product of phases and events, so a transition that NextPhase makes without a row
// here fails just as a missing one does.
TEST(StartUpPhase, EveryPhaseAndEventFollowsTheTable) {
  for (const P phase : kStartUpPhases) {
    for (const E event : kStartUpEvents) {
      const auto row = Changes().find({phase, event});
      EXPECT_EQ(NextPhase(phase, event), row != Changes().end() ? row->second : phase)
          << ToString(phase) << " + " << ToString(event);
    }
  }
}

// Walks of the start-up as a player meets it, with what the loading bar shows after each step.
TEST(StartUpPhase, PathsThroughTheStartUp) {
  struct Path {
    const char* name;
    // The number is the running total and not the step's own gain: title data counts 30, balances
    // 60, both 90. A repeated share leaves the total alone, and a refused load takes it back to 0.
    std::vector<std::pair<E, int>> steps;  // event, loaded shares after it
    P end;
  };
  // In the catch-up path the phases run LoadingBoth, CatchingUp, CatchingUpAfterTitleData,
  // LoadingScene. Sending the catch-ups adds nothing to the bar; the 60 for the balances comes
  // only with CatchUpsAnswered, which lifts 30 to 90.
  const Path paths[] = {
      {"title data first",
       {{E::ConnectionWorking, 0}, {E::LoggedIn, 0}, {E::TitleDataShare, 30}, {E::BalancesShare, 90}},
       P::LoadingScene},
      {"balances first, with a catch-up",
       {{E::ConnectionWorking, 0},
        {E::LoggedIn, 0},
        {E::CatchUpsSent, 0},
        {E::TitleDataShare, 30},
        {E::CatchUpsAnswered, 90}},
       P::LoadingScene},
      {"offline at first, the login retried, a load retried, a share answered twice",
       {{E::ConnectionLost, 0},
        {E::ConnectionWorking, 0},
        {E::LoginFailed, 0},
        {E::LoginFailed, 0},
        {E::LoggedIn, 0},
        {E::LoadFailed, 0},
        {E::BalancesShare, 60},
        {E::ConnectionLost, 60},
        {E::ConnectionWorking, 60},
        {E::BalancesShare, 60},
        {E::LoadFailed, 60},
        {E::TitleDataShare, 90}},
       P::LoadingScene},
      {"a second login answer changes nothing",
       {{E::ConnectionWorking, 0}, {E::LoggedIn, 0}, {E::TitleDataShare, 30}, {E::LoggedIn, 30}},
       P::AwaitingBalances},
      {"the login refused", {{E::ConnectionWorking, 0}, {E::LoginFailed, 0}, {E::LoginRefused, 0}}, P::Stopped},
      {"a load refused after a share",
       {{E::ConnectionWorking, 0},
        {E::LoggedIn, 0},
        {E::TitleDataShare, 30},
        {E::LoadRefused, 0},
        {E::BalancesShare, 0}},
       P::Stopped},
      {"a load failure before the login is not the start-up's",
       {{E::ConnectionWorking, 0}, {E::LoadFailed, 0}, {E::TitleDataShare, 0}, {E::LoadRefused, 0}},
       P::LoggingIn},
      {"the game scene loaded: later answers are the game's",
       {{E::ConnectionWorking, 0},
        {E::LoggedIn, 0},
        {E::BalancesShare, 60},
        {E::TitleDataShare, 90},
        {E::LoadRefused, 90},
        {E::CatchUpsSent, 90},
        {E::ConnectionLost, 90}},
       P::LoadingScene},
  };
  for (const Path& path : paths) {
    // A fresh StartUp for each path, so that no phase carries over from the path before.
    StartUp startUp;
    for (const auto& [event, shares] : path.steps) {
      startUp.Apply(event);
      EXPECT_EQ(LoadedShares(startUp.phase), shares) << path.name << ": after " << ToString(event);
    }
    EXPECT_EQ(startUp.phase, path.end) << path.name;
  }
}

// Whatever the events' order, the shares' events alone never load the game scene before both the
// title data and the settled balances have come.
TEST(StartUpPhase, TheGameSceneWaitsForBothShares) {
  using State = std::tuple<P, bool, bool>;  // phase, title data heard, balances settled heard
  std::set<State> seen;
  // Depth-first search from the initial phase with nothing heard. The states are finite, at most
  // four flag pairs for each phase, and a state already seen is not expanded again, so the loop
  // ends.
  std::vector<State> open = {{P::WaitingForConnection, false, false}};
  while (!open.empty()) {
    const State state = open.back();
    open.pop_back();
    if (!seen.insert(state).second) continue;
    const auto [phase, title, balances] = state;
    for (const E event : kStartUpEvents) {
      // A scene request leads to LoadingScene without any share, so it would break the rule under
      // test by design.
      if (event == E::SceneLoadRequested) continue;
      const P next = NextPhase(phase, event);
      // Judged by the phase before the event: a share that arrives while nothing is loading, such
      // as title data during LoggingIn, must not count as heard.
      const bool heardTitle = title || (IsLoading(phase) && event == E::TitleDataShare);
      // Balances settle in two ways, directly or once the catch-ups are answered. CatchUpsSent is
      // not enough.
      const bool settled = event == E::BalancesShare || event == E::CatchUpsAnswered;
      const bool heardBalances = balances || (IsLoading(phase) && settled);
      // Checked again for events that stay in LoadingScene; the flags travel with the state, so
      // they still hold there.
      if (next == P::LoadingScene) {
        EXPECT_TRUE(heardTitle && heardBalances) << ToString(phase) << " + " << ToString(event);
      }
      // The bar may never move backwards, except on a stop, where it falls to 0.
      if (next != P::Stopped) {
        EXPECT_GE(LoadedShares(next), LoadedShares(phase)) << ToString(phase) << " + " << ToString(event);
      }
      open.emplace_back(next, heardTitle, heardBalances);
    }
  }
  // Guards against an empty proof: had the search missed a phase, the checks above would have said
  // nothing about it.
  for (const P phase : kStartUpPhases) {
    EXPECT_TRUE(std::ranges::any_of(seen, [phase](const State& s) { return std::get<0>(s) == phase; }))
        << ToString(phase) << " is reachable";
  }
}

TEST(StartUpRules, StarsMissingForABlockedLevel) {
  // Each pair is a level and the stars it needs. Level 25 appears twice to pin the order: the
  // first blocker in the list that isn't met decides.
  const std::vector<PlayfabBlocker> blockers = {{30, 40}, {25, 10}, {25, 50}};
  struct Case {
    int level;
    int stars;
    std::optional<int> missing;
  };
  // With 20 stars at level 25 the first blocker (10) is met and the second gives 50 - 20 = 30;
  // with 5 stars the first already holds, so the answer is 10 - 5 = 5 and not 45. Exactly enough
  // stars means nothing is missing, and a negative balance adds to the gap: 40 + 5 = 45.
  for (const Case& c : {Case{30, 40, std::nullopt}, Case{30, 25, 15}, Case{25, 20, 30}, Case{25, 5, 5},
                        Case{25, 50, std::nullopt}, Case{31, 0, std::nullopt}, Case{30, -5, 45}}) {
    EXPECT_EQ(StarsMissing(blockers, c.level, c.stars), c.missing) << c.level << " with " << c.stars;
  }
  EXPECT_EQ(StarsMissing({}, 30, 0), std::nullopt);
}

TEST(StartUpRules, RanksReachedByTheLevelCounter) {
  const std::vector<PlayfabAchievementsData> ranks = {{1, 10}, {2, 50}, {3, 100}};
  struct Case {
    int level;
    std::array<bool, 3> reached;
  };
  // Thresholds are inclusive: 10 reaches the first rank and 100 the third, while 99 stops at two.
  for (const Case& c : {Case{0, {false, false, false}}, Case{10, {true, false, false}}, Case{99, {true, true, false}},
                        Case{100, {true, true, true}}}) {
    EXPECT_EQ(RanksReached(ranks, c.level), c.reached) << c.level;
  }
  const std::vector<PlayfabAchievementsData> two(ranks.begin(), ranks.begin() + 2);
  EXPECT_EQ(RanksReached(two, 1000), (std::array{false, false, false})) << "fewer than three ranks mark none";
}

TEST(StartUpRules, LevelCounterCatchUp) {
  struct Case {
    bool settled;
    std::optional<int> backend;
    int saved;
    int raise;
  };
  // The raise is saved minus backend, 5 - 3 = 2, and never negative, so a backend that is ahead
  // keeps its value. With unsettled balances or no backend value nothing is raised, because the
  // gap can't be known yet.
  for (const Case& c : {Case{true, 3, 5, 2}, Case{true, 5, 5, 0}, Case{true, 7, 5, 0}, Case{false, 3, 5, 0},
                        Case{true, std::nullopt, 5, 0}, Case{true, 0, 0, 0}}) {
    EXPECT_EQ(MainManager::LevelCounterCatchUp(c.settled, c.backend, c.saved), c.raise)
        << c.settled << " " << c.backend.value_or(-1) << " " << c.saved;
  }
}

TEST(StartUpRules, LedgerCatchUp) {
  using Step = PlayFabManager::LedgerStep;
  struct Case {
    std::optional<int> ledger;
    int balance;
    Step step;
  };
  // The first number of the step is the larger of ledger and balance, the second what the balance
  // lacks: 12 against 9 gives 12 and 3. A ledger that is behind or absent takes the balance's 9,
  // with nothing to add.
  for (const Case& c : {Case{12, 9, {12, 3}}, Case{9, 9, {9, 0}}, Case{7, 9, {9, 0}}, Case{std::nullopt, 9, {9, 0}},
                        Case{0, 0, {0, 0}}}) {
    EXPECT_EQ(PlayFabManager::LedgerCatchUp(c.ledger, c.balance), c.step)
        << c.ledger.value_or(-1) << " against " << c.balance;
  }
}

}  // namespace
}  // namespace exitrow
