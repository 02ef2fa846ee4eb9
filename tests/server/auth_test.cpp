// Session tickets: who they let in, and for how long.
#include "server/player_store.h"
#include "server_fixture.h"

#include <iterator>
#include <set>
#include <string_view>

#include "platform/backend_api.h"

namespace exitrow::server::testing {
namespace {

using AuthTest = ServerTest;

TEST_F(AuthTest, CallsWithoutAUsableTicketAreNotAuthenticated) {
  const std::string valid = Login("device-auth");
  const std::string tickets[] = {"", "garbage", valid + "x", valid.substr(1), std::string(5000, 'A')};
  const char* calls[] = {"GetTitleData", "GetUserInventory", "AddUserVirtualCurrency", "SubtractUserVirtualCurrency",
                         "GetUserData",  "UpdateUserData",   "GetAccountInfo",         "UpdateUserTitleDisplayName"};
  // Written out here rather than read from the list of calls, so a call marked there as needing no
  // ticket by mistake is caught; the two must name the same calls.
  std::set<std::string_view> listed;
  for (const platform::backend_api::CallInfo& info : platform::backend_api::kCalls) {
    if (info.needsTicket) listed.insert(info.name);
  }
  EXPECT_EQ(std::set<std::string_view>(std::begin(calls), std::end(calls)), listed);
  for (const auto& ticket : tickets) {
    for (const char* call : calls) {
      const Answer answer = Call(call, {{"VirtualCurrency", "DM"}, {"Amount", 1}, {"DisplayName", "Somebody"}}, ticket);
      EXPECT_EQ(answer.httpStatus, 401) << call << " with " << ticket.substr(0, 20);
      EXPECT_EQ(answer.Error(), "NotAuthenticated") << call;
      EXPECT_EQ(answer.ErrorCode(), 1074) << call;
    }
  }
  // Nothing was changed by the refused calls.
  EXPECT_EQ(Call("GetUserInventory", json::object(), valid).Data()["VirtualCurrency"]["DM"], 0);
}

TEST_F(AuthTest, TicketsExpireAfterTheirLifetime) {
  const std::string ticket = Login("device-expiry");
  clock_.Advance(title_.ticketLifetime - std::chrono::seconds(1));
  EXPECT_EQ(Call("GetUserInventory", json::object(), ticket).httpStatus, 200);
  clock_.Advance(std::chrono::seconds(1));
  const Answer expired = Call("GetUserInventory", json::object(), ticket);
  EXPECT_EQ(expired.httpStatus, 401);
  EXPECT_EQ(expired.Error(), "NotAuthenticated");
  // Logging in again gives a fresh ticket to the same account.
  const json again = LoginData("device-expiry");
  EXPECT_FALSE(again["NewlyCreated"].get<bool>());
  EXPECT_EQ(Call("GetUserInventory", json::object(), again["SessionTicket"]).httpStatus, 200);
}

TEST_F(AuthTest, ATicketReachesOnlyItsOwnPlayer) {
  const std::string first = Login("device-first");
  const std::string second = Login("device-second");
  ASSERT_EQ(Call("AddUserVirtualCurrency", {{"VirtualCurrency", "DM"}, {"Amount", 40}}, first).httpStatus, 200);
  ASSERT_EQ(Call("UpdateUserData", {{"Data", {{"Level", "7"}}}}, first).httpStatus, 200);

  EXPECT_EQ(Call("GetUserInventory", json::object(), second).Data()["VirtualCurrency"]["DM"], 0);
  const Answer own = Call("GetUserData", json::object(), second);
  EXPECT_TRUE(own.Data()["Data"].empty());
  const std::string first_id = Call("GetAccountInfo", json::object(), first).Data()["AccountInfo"]["PlayFabId"];
  // Naming the first player reaches none of its private data.
  const Answer named = Call("GetUserData", {{"PlayFabId", first_id}}, second);
  EXPECT_EQ(named.httpStatus, 200);
  EXPECT_TRUE(named.Data()["Data"].empty());
  // The second player's changes land on the second player only.
  ASSERT_EQ(
      Call("SubtractUserVirtualCurrency", {{"VirtualCurrency", "DM"}, {"Amount", 5}, {"PlayFabId", first_id}}, second)
          .httpStatus,
      200);
  EXPECT_EQ(Call("GetUserInventory", json::object(), first).Data()["VirtualCurrency"]["DM"], 40);
  EXPECT_EQ(Call("GetUserInventory", json::object(), second).Data()["VirtualCurrency"]["DM"], -5);
}

TEST_F(AuthTest, TicketsAreFreshOpaqueAndOfVaryingLength) {
  std::vector<std::string> tickets;
  std::set<size_t> lengths;
  for (int i = 0; i < 40; ++i) {
    const std::string ticket = Login("device-tickets");
    tickets.push_back(ticket);
    lengths.insert(ticket.size());
    EXPECT_GE(ticket.size(), 43u);
    clock_.Advance(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(std::set<std::string>(tickets.begin(), tickets.end()).size(), 40u);
  EXPECT_GT(lengths.size(), 1u);
  // An earlier ticket stays valid after later logins, as many as a player keeps.
  for (size_t i = tickets.size() - PlayerStore::kMaxSessionsPerPlayer; i < tickets.size(); ++i) {
    EXPECT_EQ(Call("GetUserInventory", json::object(), tickets[i]).httpStatus, 200);
  }
}

TEST_F(AuthTest, TicketsSurviveARestartButNotTheirExpiry) {
  const std::string ticket = Login("device-restart");
  Restart();
  EXPECT_EQ(Call("GetUserInventory", json::object(), ticket).httpStatus, 200);
  clock_.Advance(title_.ticketLifetime);
  Restart();
  EXPECT_EQ(Call("GetUserInventory", json::object(), ticket).httpStatus, 401);
}

TEST_F(AuthTest, AShorterConfiguredLifetimeApplies) {
  TitleConfig title = ShippedTitle();
  title.ticketLifetime = std::chrono::seconds(60);
  Restart(title);
  const std::string ticket = Login("device-short");
  clock_.Advance(std::chrono::seconds(59));
  EXPECT_EQ(Call("GetUserInventory", json::object(), ticket).httpStatus, 200);
  clock_.Advance(std::chrono::seconds(1));
  EXPECT_EQ(Call("GetUserInventory", json::object(), ticket).httpStatus, 401);
}

}  // namespace
}  // namespace exitrow::server::testing
