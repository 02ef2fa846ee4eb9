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
#include "platform/services.h"

namespace exitrow {

// The game's facade over the backend client: title data, the balance table, player data and the
// account. One per app: the host (or a test's fixture) makes it with the other facilities and puts it
// in the services, where the game reaches it through Account(); it lives as long as they do, so a
// new app (a new test) starts with a new one. Every operation sends one request and returns at once;
// its answer is handled on the main thread in a later frame. Failures are logged, never retried.
class PlayFabManager {
 public:
  PlayFabManager() = default;
  // The answers in flight call back into it: it outlives the client's deliveries (the host drops it
  // after the engine, whose queue runs them).
  PlayFabManager(const PlayFabManager&) = delete;
  PlayFabManager& operator=(const PlayFabManager&) = delete;

  // The client every operation goes through: the one set here, else the installed services' one.
  // Without either, an operation logs an error line and sends nothing.
  void SetClient(platform::BackendClient* client);
  platform::BackendClient* Client() const;

  // --- Title data.
  bool IsTitleDataLoaded = false;
  Root rootData;

  void LoadTitleData();
  std::optional<std::string> GetTitleDataValue(std::string_view key) const;
  // The value as a decimal integer; -1 when the key is absent or its value is not one.
  int GetTitleDataValueInInt(std::string_view key) const;

  // --- Balances. CurrencyData is empty until the first LoadCurrency answer.
  bool IsLoggedIn = false;
  std::map<std::string, int> CurrencyData;
  eng::Signal<> OnCurrencyUpdate;
  // A new level counter "LV" added on the backend, raised before the table takes it. The progression
  // controller listens for as long as it lives.
  eng::Signal<int> onLevelBalance;

  // The balance of a code from the table; 0 with a warning line when the table lacks it.
  int GetCurrency(std::string_view code) const;

  // Raised when a title-data or balance load fails, so the start-up can try again or say why not.
  eng::Signal<const platform::BackendError&> OnLoadFailed;

  void LoadCurrency();
  void AddCurrency(const std::string& currency, int amount);
  // As above; `onAnswered` runs after the answer was handled, success or failure.
  void AddCurrency(const std::string& currency, int amount, std::function<void()> onAnswered);
  void SubCurrency(const std::string& currency, int amount);

  // True while a balance answer is being handled whose table already holds the outcome of every
  // change of `code` sent so far: no change of it is unanswered, and the read was sent after the last
  // one was answered. (Reads may be answered out of order, so an earlier read can come back after a
  // change and still show the balance from before it.) Only then may a change be computed from the
  // table's balance without counting something twice.
  bool BalanceSettled(const std::string& code) const;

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
  int ReconcileLedger(const std::function<void()>& onAnswered);
  // One code's part of it: from the ledger the device keeps (nothing when it has none) and the
  // settled balance, the ledger to keep and the raise to send (0: none).
  struct LedgerStep {
    int ledger = 0;
    int raise = 0;
    bool operator==(const LedgerStep&) const = default;
  };
  static LedgerStep LedgerCatchUp(std::optional<int> ledger, int balance);

  // --- Player data.
  bool IsUserDataLoaded = false;
  int currentStage = 0;

  void LoadUserData();
  // Sends the default entries the loaded player data lacks. Before player data has loaded it sends
  // nothing: defaults must never overwrite what the backend holds.
  void StoreUserData();
  void UpdateUserData(const std::string& key, const std::string& val);
  std::optional<std::string> GetUserDataValue(std::string_view key) const;

  // --- Account.
  std::optional<std::string> UserDisplayName;
  bool IsAccountInfoLoaded = false;

  void LoadAccountData();
  void SetUserDisplayName(const std::string& name);

 private:
  void OnTitleData(const platform::GetTitleDataResult& result);
  void OnUserData(const platform::GetUserDataResult& result);
  void SendUserData(std::map<std::string, std::string> data);
  // A change's answer: the new balance into the table (and, for "LV" raised, the current mode).
  void ApplyBalance(const std::string& code, int balance, bool added);
  void MoveLedger(std::string_view code, int change) const;

  platform::BackendClient* client_ = nullptr;
  // Balance reads sent, and the number of the read whose answer is being handled (0: none).
  int64_t balanceReadsSent_ = 0;
  int64_t balanceReadAnswering_ = 0;
  struct ChangesOf {
    int unanswered = 0;
    int64_t readsSentWhenAnswered = 0;
  };
  std::map<std::string, ChangesOf, std::less<>> changes_;
  template <platform::Call C>
  void ChangeCurrency(const std::string& currency, int amount, std::function<void()> onAnswered, bool ledgered = true);
  std::map<std::string, std::string, std::less<>> TitleData;
  std::optional<std::map<std::string, platform::UserDataRecord, std::less<>>> UserData;
};

// The account of the installed services. Using it before one was installed is a wiring fault of the
// host or the test: it throws std::logic_error, as the platform's facilities do.
PlayFabManager& Account();

// Installs `account` into the current services for its own lifetime and puts the previous set back
// when it ends, as platform::ScopedServices does: for a test's fixture, whose headless platform
// installs every facility but the game's account.
class ScopedAccount {
 public:
  explicit ScopedAccount(PlayFabManager& account);

 private:
  platform::ScopedServices installed_;
};

}  // namespace exitrow
