/*
 * Puts the real client and the in-process server under load from several threads, then checks the
 * result twice. Each thread logs its own player in, queues all its changes without waiting, and
 * drains its own queue until the answers are in. The main thread joins them, checks what they
 * recorded, and finally logs in as each player again to read the balance the server holds.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "client_fixture.h"
#include "engine/main_thread_queue.h"

namespace {

using platform::real::CurlBackendClient;

// Eight players change their balances at once, each from a thread of its own with its own client and
// queue (each thread stands for one device's main thread). Every answer must come back in order and
// the final balances must be exact.
TEST_F(ClientTest, EightPlayersChangingAtOnceEndAtExactBalances) {
  constexpr int kPlayers = 8;
  constexpr int kChanges = 1000;
  struct Report {
    bool loggedIn = false;
    int answered = 0;
    int failures = 0;
    int outOfOrder = 0;
    int lastBalance = 0;
  };
  // Sized before the threads start and never resized, so references to its elements stay valid.
  // Each thread writes only its own element and the main thread reads after join, so no lock is
  // needed.
  std::vector<Report> reports(kPlayers);
  const auto settings = Settings();
  const int start = Title().FindCurrency("DM")->initialDeposit;

  std::vector<std::thread> devices;
  for (int p = 0; p < kPlayers; ++p) {
    devices.emplace_back([&, p] {
      Report& report = reports[static_cast<size_t>(p)];
      // Declared before the client so that it is destroyed after it, because the client posts its
      // answers here.
      eng::MainThreadQueue queue;
      CurlBackendClient client(settings, queue);
      auto drainUntil = [&](const std::function<bool()>& done) {
        while (!done()) {
          // Waits only when the drain ran nothing, since a callback that just ran may already have
          // satisfied done.
          if (queue.Drain() == 0 && !queue.WaitForPending(kCompletionWait)) {
            ADD_FAILURE() << "device " << p << ": no completion came";
            return;
          }
        }
      };
      bool answered = false;
      platform::LoginWithAndroidDeviceIDRequest login;
      login.AndroidDeviceId = "crowd-" + std::to_string(p);
      login.CreateAccount = true;
      client.LoginWithAndroidDeviceID(
          login,
          [&](const auto&) {
            report.loggedIn = true;
            answered = true;
          },
          [&](const auto&) { answered = true; });
      drainUntil([&] { return answered; });
      if (!report.loggedIn) return;

      // Adds of 3 and subtracts of 1, alternating: the expected balance after each answer is known.
      int expected = start;
      for (int i = 0; i < kChanges; ++i) {
        const bool add = i % 2 == 0;
        // Callbacks run on this thread inside drainUntil, so expected needs no lock. It advances
        // per answer, not per call, which makes an answer out of turn show up as a wrong balance.
        auto onAnswer = [&report, &expected, add](const platform::ModifyUserVirtualCurrencyResult& r) {
          expected += add ? 3 : -1;
          if (r.Balance != expected) ++report.outOfOrder;
          report.lastBalance = r.Balance;
          ++report.answered;
        };
        auto onError = [&report](const platform::BackendError&) {
          ++report.failures;
          ++report.answered;
        };
        if (add) {
          client.AddUserVirtualCurrency({"DM", 3}, onAnswer, onError);
        } else {
          client.SubtractUserVirtualCurrency({"DM", 1}, onAnswer, onError);
        }
      }
      drainUntil([&] { return report.answered == kChanges; });
      client.Shutdown();
    });
  }
  for (auto& device : devices) device.join();

  // With 1000 changes this is start + 500 * 3 - 500, so start + 1000.
  const int finalBalance = start + (kChanges / 2) * 3 - (kChanges / 2);
  for (int p = 0; p < kPlayers; ++p) {
    const Report& report = reports[static_cast<size_t>(p)];
    ASSERT_TRUE(report.loggedIn) << p;
    EXPECT_EQ(report.failures, 0) << p;
    EXPECT_EQ(report.outOfOrder, 0) << p;
    EXPECT_EQ(report.lastBalance, finalBalance) << p;
  }

  // What the server holds, read afresh.
  for (int p = 0; p < kPlayers; ++p) {
    CurlBackendClient& reader = NewClient();
    ASSERT_TRUE(Login(reader, "crowd-" + std::to_string(p), false).result.has_value());
    const auto balances = Call<platform::GetUserInventoryResult>(
        [&](auto ok, auto fail) { reader.GetUserInventory({}, std::move(ok), std::move(fail)); });
    ASSERT_TRUE(balances.result.has_value());
    EXPECT_EQ(balances.result->VirtualCurrency.at("DM"), finalBalance) << p;
  }
}

}  // namespace
