// GetUserInventory, AddUserVirtualCurrency and SubtractUserVirtualCurrency.
#include "server_fixture.h"

#include <limits>

namespace exitrow::server::testing {
namespace {

// Checks how virtual currency balances move: by adding and subtracting, at the ends of the int32
// range, after refused requests, under title switches and as time passes. The fixture logs a
// player in; Add and Sub build request bodies for Change, and Balances reads the outcome back with
// a separate call, so a test compares what a change reported with what was stored. The limits are
// held as int64_t so that kMax + 1 can be formed without overflow.
constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
constexpr int64_t kMin = std::numeric_limits<int32_t>::min();

class CurrencyTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    ticket_ = Login("device-currency");
  }
  // Takes the body as it is, so tests of bad input can leave a field out or give it the wrong
  // type, which Add and Sub cannot do.
  Answer Change(const char* call, const json& body) { return Call(call, body, ticket_); }
  Answer Add(const std::string& code, int64_t amount) {
    return Change("AddUserVirtualCurrency", {{"VirtualCurrency", code}, {"Amount", amount}});
  }
  Answer Sub(const std::string& code, int64_t amount) {
    return Change("SubtractUserVirtualCurrency", {{"VirtualCurrency", code}, {"Amount", amount}});
  }
  json Balances() { return Call("GetUserInventory", json::object(), ticket_).Data()["VirtualCurrency"]; }

  // Every helper reads this at the time of the call, so assigning another login's ticket switches
  // the player for all of them.
  std::string ticket_;
};

// Balances may go negative, and a change that would leave the int32 range stops at its end instead
// of failing. The call still answers 200.
TEST_F(CurrencyTest, ChangesReportWhatWasAppliedAndClampAtInt32) {
  const struct {
    const char* name;
    std::vector<std::pair<bool, int64_t>> before;  // (add?, amount) applied first
    bool add;
    int64_t amount;
    int64_t balance;
    // What was really applied, signed, which differs from the amount asked for when clamped. From
    // kMax - 5, adding 10 gives balance kMax and change 5. From -2147483647, subtracting kMax
    // reaches kMin, -2147483648, so the change is -1.
    int64_t change;
  } cases[] = {
      {"add", {}, true, 5, 5, 5},
      {"add zero", {{true, 3}}, true, 0, 3, 0},
      {"subtract below zero", {{true, 3}}, false, 10, -7, -10},
      {"add back from negative", {{false, 4}}, true, 6, 2, 6},
      {"add up to the top", {{true, kMax - 5}}, true, 5, kMax, 5},
      {"add past the top is clamped", {{true, kMax - 5}}, true, 10, kMax, 5},
      {"add at the top changes nothing", {{true, kMax}}, true, 1, kMax, 0},
      {"subtract from the top", {{true, kMax}, {true, 9}}, false, kMax, 0, -kMax},
      {"subtract to the bottom is clamped", {{false, kMax}}, false, kMax, kMin, -1},
  };
  int player = 0;
  for (const auto& c : cases) {
    // A new device for each case gives a new player whose DM starts at 0, so no case depends on
    // the one before.
    ticket_ = Login("device-case-" + std::to_string(++player));
    for (const auto& [add, amount] : c.before) ASSERT_EQ((add ? Add("DM", amount) : Sub("DM", amount)).httpStatus, 200);
    const Answer answer = c.add ? Add("DM", c.amount) : Sub("DM", c.amount);
    ASSERT_EQ(answer.httpStatus, 200) << c.name << answer.body.dump();
    EXPECT_EQ(answer.Data()["Balance"], c.balance) << c.name;
    EXPECT_EQ(answer.Data()["BalanceChange"], c.change) << c.name;
    EXPECT_EQ(answer.Data()["VirtualCurrency"], "DM") << c.name;
    EXPECT_TRUE(answer.Data()["PlayFabId"].is_string()) << c.name;
    // Reading the balance again checks the stored value, not just the one in the answer.
    EXPECT_EQ(Balances()["DM"], c.balance) << c.name;
  }
}

TEST_F(CurrencyTest, EveryCodeKeepsItsOwnBalance) {
  ASSERT_EQ(Add("HT", 2).httpStatus, 200);
  ASSERT_EQ(Sub("SL", 1).httpStatus, 200);
  ASSERT_EQ(Add("LV", 1).httpStatus, 200);
  const json balances = Balances();
  // New players do not start at zero everywhere: 5 after adding 2 means a start of 3, SL goes from
  // 2 to 1 and LV from 1 to 2. DM is untouched and still listed.
  EXPECT_EQ(balances["HT"], 5);
  EXPECT_EQ(balances["SL"], 1);
  EXPECT_EQ(balances["LV"], 2);
  EXPECT_EQ(balances["DM"], 0);
  EXPECT_EQ(balances.size(), title_.currencies.size());
  const Answer inventory = Call("GetUserInventory", json::object(), ticket_);
  // Empty lists are present as an empty array and an empty object, not as null or a missing key.
  EXPECT_EQ(inventory.Data()["Inventory"], json::array());
  EXPECT_EQ(inventory.Data()["VirtualCurrencyRechargeTimes"], json::object());
}

// The largest amount, 18446744073709551615, is 2^64 - 1 and would turn into -1 if squeezed into a
// signed 64-bit integer. The code "dm" shows that currency codes are case-sensitive.
TEST_F(CurrencyTest, BadChangesAreRefusedAndChangeNothing) {
  const struct {
    json body;
    const char* error;
    // The field errorDetails has to name, or null for a well-formed but unknown currency code,
    // where no detail is checked.
    const char* detail;
  } cases[] = {
      {{{"Amount", 1}}, "InvalidParams", "VirtualCurrency"},
      {{{"VirtualCurrency", "DM"}}, "InvalidParams", "Amount"},
      {{{"VirtualCurrency", "DM"}, {"Amount", -1}}, "InvalidParams", "Amount"},
      {{{"VirtualCurrency", "DM"}, {"Amount", "5"}}, "InvalidParams", "Amount"},
      {{{"VirtualCurrency", "DM"}, {"Amount", 1.5}}, "InvalidParams", "Amount"},
      {{{"VirtualCurrency", "DM"}, {"Amount", kMax + 1}}, "InvalidParams", "Amount"},
      {{{"VirtualCurrency", "DM"}, {"Amount", 18446744073709551615ULL}}, "InvalidParams", "Amount"},
      {{{"VirtualCurrency", 7}, {"Amount", 1}}, "InvalidParams", "VirtualCurrency"},
      {{{"VirtualCurrency", "XX"}, {"Amount", 1}}, "InvalidVirtualCurrency", nullptr},
      {{{"VirtualCurrency", "dm"}, {"Amount", 1}}, "InvalidVirtualCurrency", nullptr},
      {{{"VirtualCurrency", "RM"}, {"Amount", 1}}, "InvalidVirtualCurrency", nullptr},
  };
  for (const char* call : {"AddUserVirtualCurrency", "SubtractUserVirtualCurrency"}) {
    for (const auto& c : cases) {
      const Answer answer = Change(call, c.body);
      EXPECT_EQ(answer.httpStatus, 400) << call << c.body.dump();
      EXPECT_EQ(answer.Error(), c.error) << call << c.body.dump();
      if (c.detail != nullptr) {
        EXPECT_TRUE(answer.body["errorDetails"].contains(c.detail)) << answer.body.dump();
      }
    }
    // A key given twice: whichever value a check read, the other must not be applied.
    const Answer twice = Raw(std::string("/Client/") + call, R"({"VirtualCurrency":"DM","Amount":7,"Amount":1000000})",
                             "application/json", {{"X-Authorization", ticket_}});
    // The body above is written as raw text because a json object keeps one value per key and
    // could not carry the duplicate. It fails as bad JSON, before any parameter error.
    EXPECT_EQ(twice.httpStatus, 400) << call;
    EXPECT_EQ(twice.Error(), "InvalidJSONContent") << call;
  }
  EXPECT_EQ(Balances()["DM"], 0);
}

TEST_F(CurrencyTest, ClientChangesCanBeSwitchedOffPerCall) {
  TitleConfig title = ShippedTitle();
  title.allowClientAddCurrency = false;
  Restart(title);
  const Answer add = Add("DM", 5);
  EXPECT_EQ(add.httpStatus, 400);
  EXPECT_EQ(add.Error(), "APINotEnabledForGameClientAccess");
  EXPECT_EQ(add.ErrorCode(), 1082);
  // The refused add left no trace: 0 - 2 is -2, where an applied one would have given 3.
  EXPECT_EQ(Sub("DM", 2).Data()["Balance"], -2);

  title.allowClientAddCurrency = true;
  title.allowClientSubtractCurrency = false;
  Restart(title);
  EXPECT_EQ(Sub("DM", 2).Error(), "APINotEnabledForGameClientAccess");
  // The balance outlives the restart, so -2 + 5 gives 3.
  EXPECT_EQ(Add("DM", 5).Data()["Balance"], 3);
}

TEST_F(CurrencyTest, ACurrencyAddedToTheTitleLaterStartsAtItsDeposit) {
  TitleConfig title = ShippedTitle();
  title.currencies.push_back({"GM", "Gems", 25, 0, 0});
  Restart(title);
  // This player logged in before the currency existed and still gets the deposit of 25. It counts
  // once: after adding 5 the balance stays 30 on the next read.
  EXPECT_EQ(Balances()["GM"], 25);
  EXPECT_EQ(Add("GM", 5).Data()["Balance"], 30);
  EXPECT_EQ(Balances()["GM"], 30);
}

TEST_F(CurrencyTest, RechargingCurrenciesAccrueLazilyUpToTheirMaximum) {
  TitleConfig title = ShippedTitle();
  title.currencies.push_back({"EN", "Energy", 2, 24, 5});  // one unit an hour, up to 5
  Restart(title);
  // A new player created after the restart has its deposit of 2 and its recharge starting at the
  // current test time.
  ticket_ = Login("device-energy");
  const auto recharge = [&] {
    return Call("GetUserInventory", json::object(), ticket_).Data()["VirtualCurrencyRechargeTimes"]["EN"];
  };
  EXPECT_EQ(Balances()["EN"], 2);
  // A day of 86400 seconds divided by 24 units is 3600 seconds a unit.
  EXPECT_EQ(recharge()["SecondsToRecharge"], 3600);
  EXPECT_EQ(recharge()["RechargeMax"], 5);
  clock_.Advance(std::chrono::minutes(150));
  // 150 minutes hold two whole units, so 2 becomes 4. The 30 minutes left over are not lost: they
  // count toward the next unit, leaving 1800 seconds to wait.
  EXPECT_EQ(Balances()["EN"], 4);
  EXPECT_EQ(recharge()["SecondsToRecharge"], 1800);
  clock_.Advance(std::chrono::hours(10));
  EXPECT_EQ(Balances()["EN"], 5);
  // Above the maximum by an add, it stays there and does not accrue.
  EXPECT_EQ(Add("EN", 3).Data()["Balance"], 8);
  clock_.Advance(std::chrono::hours(5));
  EXPECT_EQ(Balances()["EN"], 8);
  // Spent below it, it accrues again from that moment.
  EXPECT_EQ(Sub("EN", 6).Data()["Balance"], 2);
  // The five hours spent above the maximum earn nothing, so a full hour has to pass after the
  // spending: still 2 at 59 minutes, 3 at 60.
  clock_.Advance(std::chrono::minutes(59));
  EXPECT_EQ(Balances()["EN"], 2);
  clock_.Advance(std::chrono::minutes(1));
  EXPECT_EQ(Balances()["EN"], 3);
  // Adding zero reports the accrued balance without altering it.
  EXPECT_EQ(Add("EN", 0).Data()["Balance"], 3);
}

}  // namespace
}  // namespace exitrow::server::testing
