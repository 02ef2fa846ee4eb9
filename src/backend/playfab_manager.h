#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "backend/root.h"
#include "engine/signal.h"
#include "platform/backend_client.h"

namespace exitrow {

// The game's facade over the backend client: title data, the balance table, player data and the
// account. Process-wide state, no instances. Every operation sends one request and returns at once;
// its answer is handled on the main thread in a later frame. Failures are logged, never retried.
class PlayFabManager {
 public:
  PlayFabManager() = delete;

  // The client every operation goes through, set by the host or the scene before the first call.
  // Without one, an operation logs an error line and sends nothing.
  static void SetClient(platform::BackendClient* client);
  static platform::BackendClient* Client();

  // Back to the state of a process that has not used the facade yet (client, tables, flags and
  // subscribers); for tests and host teardown.
  static void Reset();

  // --- Title data.
  static inline bool IsTitleDataLoaded = false;
  static inline Root rootData;

  static void LoadTitleData();
  static std::optional<std::string> GetTitleDataValue(std::string_view key);
  // The value as a decimal integer; -1 when the key is absent or its value is not one.
  static int GetTitleDataValueInInt(std::string_view key);

  // --- Balances. CurrencyData is empty until the first LoadCurrency answer.
  static inline bool IsLoggedIn = false;
  static inline std::map<std::string, int> CurrencyData;
  static inline eng::Signal<> OnCurrencyUpdate;
  // A new level counter "LV" added on the backend, raised before the table takes it. The progression
  // controller listens for as long as it lives, so Reset leaves its listener in place.
  static inline eng::Signal<int> OnLevelBalance;

  // The balance of a code from the table; 0 with a warning line when the table lacks it.
  static int GetCurrency(std::string_view code);

  // Raised when a title-data or balance load fails, so the start-up can try again or say why not.
  static inline eng::Signal<const platform::BackendError&> OnLoadFailed;

  static void LoadCurrency();
  static void AddCurrency(const std::string& currency, int amount);
  // As above; `onAnswered` runs after the answer was handled, success or failure.
  static void AddCurrency(const std::string& currency, int amount, std::function<void()> onAnswered);
  static void SubCurrency(const std::string& currency, int amount);

  // True while a balance answer is being handled whose table already holds the outcome of every
  // change of `code` sent so far: no change of it is unanswered, and the read was sent after the last
  // one was answered. (Reads may be answered out of order, so an earlier read can come back after a
  // change and still show the balance from before it.) Only then may a change be computed from the
  // table's balance without counting something twice.
  static bool BalanceSettled(const std::string& code);

  // --- Ledger. For the balances the game pays into ("DM", "HT", "HU"), the device keeps the balance
  // the backend holds once every change it sent has been applied: "Ledger_{0}" with the code. Each
  // change moves it and saves the store before the request leaves, together with whatever the same
  // action wrote before it (a level's stars, a day marked collected). A kill can then leave the
  // backend behind the device, never ahead of it, and the next start pays what it lacks
  // (ReconcileLedger). A change the backend refused for good is taken back out.
  static bool Ledgered(std::string_view code);
  // On a balance answer that holds every change of a ledgered code sent (BalanceSettled): raises each
  // code the backend holds less of than the ledger by the difference, without moving the ledger; a
  // ledger below the backend's balance (another device, a grant, a lost subtraction) takes the
  // balance. `onAnswered` runs once per change sent; returns how many were sent.
  static int ReconcileLedger(const std::function<void()>& onAnswered);
  // One code's part of it: from the ledger the device keeps (nothing when it has none) and the
  // settled balance, the ledger to keep and the raise to send (0: none).
  struct LedgerStep {
    int ledger = 0;
    int raise = 0;
    bool operator==(const LedgerStep&) const = default;
  };
  static LedgerStep LedgerCatchUp(std::optional<int> ledger, int balance);

  // --- Player data.
  static inline bool IsUserDataLoaded = false;
  static inline int currentStage = 0;

  static void LoadUserData();
  // Sends the default entries the loaded player data lacks. Before player data has loaded it sends
  // nothing: defaults must never overwrite what the backend holds.
  static void StoreUserData();
  static void UpdateUserData(const std::string& key, const std::string& val);
  static std::optional<std::string> GetUserDataValue(std::string_view key);

  // --- Account.
  static inline std::optional<std::string> UserDisplayName;
  static inline bool IsAccountInfoLoaded = false;

  static void LoadAccountData();
  static void SetUserDisplayName(const std::string& name);

 private:
  static void OnTitleData(const platform::GetTitleDataResult& result);
  static void OnUserData(const platform::GetUserDataResult& result);
  static void SendUserData(std::map<std::string, std::string> data);

  static inline platform::BackendClient* client_ = nullptr;
  // Balance reads sent, and the number of the read whose answer is being handled (0: none).
  static inline int64_t balanceReadsSent_ = 0;
  static inline int64_t balanceReadAnswering_ = 0;
  struct ChangesOf {
    int unanswered = 0;
    int64_t readsSentWhenAnswered = 0;
  };
  static inline std::map<std::string, ChangesOf, std::less<>> changes_;
  template <platform::Call C>
  static void ChangeCurrency(const std::string& currency, int amount, std::function<void()> onAnswered,
                             bool ledgered = true);
  static inline std::map<std::string, std::string, std::less<>> TitleData;
  static inline std::optional<std::map<std::string, platform::UserDataRecord, std::less<>>> UserData;
};

}  // namespace exitrow
