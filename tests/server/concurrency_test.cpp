// Many requests for the same players at once: no change may be lost or applied twice.
#include "server_fixture.h"

#include <thread>

namespace exitrow::server::testing {
namespace {

using ConcurrencyTest = ServerTest;

// Sixteen threads send 8000 changes over real connections, two threads to a player. The expected
// totals come from replaying the same change sequence in a plain loop, so a lost or doubled change
// shows as a wrong balance.
TEST_F(ConcurrencyTest, EightPlayersTimesAThousandChangesEndAtExactBalances) {
  constexpr int kPlayers = 8;
  constexpr int kThreadsPerPlayer = 2;  // each with its own session ticket
  constexpr int kChangesPerThread = 500;
  // Filled in player order, two tickets in a row for each, so player p's first ticket is at p *
  // kThreadsPerPlayer. The final check relies on this layout.
  std::vector<std::string> tickets;
  for (int p = 0; p < kPlayers; ++p)
    for (int t = 0; t < kThreadsPerPlayer; ++t) tickets.push_back(Login("device-busy-" + std::to_string(p)));

  // One thread's sequence: stars up by 3, stars down by 1, hints used up by 1.
  const auto change = [](int i) -> std::tuple<const char*, const char*, int> {
    // Four steps come to -1 + 3 + 3 = 5 DM and 1 HU. The 500 steps of a thread are 125 such
    // rounds, 625 DM and 125 HU, so each player ends at 1250 and 250, far from any clamping.
    switch (i % 4) {
      case 0:
        return {"SubtractUserVirtualCurrency", "DM", 1};
      case 1:
        return {"AddUserVirtualCurrency", "HU", 1};
      default:
        return {"AddUserVirtualCurrency", "DM", 3};
    }
  };
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (const auto& ticket : tickets) {
    // The ticket is copied into the thread. The rest is captured by reference, which holds because
    // all threads are joined before those variables go out of scope.
    threads.emplace_back([&, ticket] {
      // With a client of its own each thread keeps one connection open, so requests overlap
      // between threads but stay in order within one.
      httplib::Client client = NewClient(server_->BaseUrl());
      client.set_keep_alive(true);
      for (int i = 0; i < kChangesPerThread; ++i) {
        const auto [call, code, amount] = change(i);
        const auto result = client.Post((std::string("/Client/") + call).c_str(), {{"X-Authorization", ticket}},
                                        json{{"VirtualCurrency", code}, {"Amount", amount}}.dump(), "application/json");
        // A request that got no answer has no status to read, so the empty result is tested first.
        if (!result || result->status != 200) ++failures;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures, 0);

  int stars = 0;
  int hints_used = 0;
  for (int i = 0; i < kChangesPerThread; ++i) {
    const auto [call, code, amount] = change(i);
    // Searching backwards from position 0 is a prefix test: "Add" is found at 0, while the
    // subtract call gives npos and so a negative amount.
    const int signed_amount = std::string(call).rfind("Add", 0) == 0 ? amount : -amount;
    (std::string(code) == "DM" ? stars : hints_used) += signed_amount * kThreadsPerPlayer;
  }
  for (int p = 0; p < kPlayers; ++p) {
    const json balances =
        Call("GetUserInventory", json::object(), tickets[p * kThreadsPerPlayer]).Data()["VirtualCurrency"];
    EXPECT_EQ(balances["DM"], stars) << "player " << p;
    EXPECT_EQ(balances["HU"], hints_used) << "player " << p;
  }
}

// Eight threads share one ticket and write 50 times each, every thread to its own key. Each update
// must raise DataVersion by exactly one, so the 400 versions handed out are 1 to 400 without a gap
// or a repeat.
TEST_F(ConcurrencyTest, ConcurrentUserDataUpdatesEachGetTheirOwnVersion) {
  constexpr int kThreads = 8;
  constexpr int kUpdates = 50;
  const std::string ticket = Login("device-versions");
  // One list per thread, written by that thread alone, so no lock is needed. They are merged after
  // the joins.
  std::vector<std::vector<int>> versions(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      httplib::Client client = NewClient(server_->BaseUrl());
      client.set_keep_alive(true);
      for (int i = 0; i < kUpdates; ++i) {
        const auto result =
            client.Post("/Client/UpdateUserData", {{"X-Authorization", ticket}},
                        json{{"Data", {{"t" + std::to_string(t), std::to_string(i)}}}}.dump(), "application/json");
        if (result && result->status == 200) versions[t].push_back(json::parse(result->body)["data"]["DataVersion"]);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  std::vector<int> all;
  for (const auto& list : versions) all.insert(all.end(), list.begin(), list.end());
  std::sort(all.begin(), all.end());
  // A failed update records no version and shows up here as a count below 400.
  ASSERT_EQ(all.size(), size_t{kThreads * kUpdates});
  for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i], static_cast<int>(i) + 1);
  const json data = Call("GetUserData", json::object(), ticket).Data();
  EXPECT_EQ(data["DataVersion"], kThreads * kUpdates);
  // A thread sends its updates one after another, so its key must end at its last value, 49,
  // whatever the other threads wrote meanwhile.
  for (int t = 0; t < kThreads; ++t)
    EXPECT_EQ(data["Data"]["t" + std::to_string(t)]["Value"], std::to_string(kUpdates - 1));
}

}  // namespace
}  // namespace exitrow::server::testing
