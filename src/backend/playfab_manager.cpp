/*
 * Sends the account's requests through the backend client and folds the answers into in-memory
 * tables for title data, balances, player data and the display name. Loads return at once; the
 * title-data, balance and player-data answers also report a share through
 * MainManager::OnDataLoaded. Balance changes all pass through ChangeCurrency, which moves a
 * per-code ledger in the device's store and saves it before sending. ReconcileLedger then compares
 * that ledger with a fresh balance read and sends what the backend lacks. It has an effect only
 * while a LoadCurrency answer is being handled, since BalanceSettled is false at other times.
 */
#include "backend/playfab_manager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "backend/country_codes.h"
#include "backend/main_manager.h"
#include "backend/playfab_tier_achievements.h"
#include "backend/playfab_tier_blockers.h"
#include "backend/playfab_tiers.h"
#include "backend/title_data_format_error.h"
#include "base/log.h"
#include "platform/backend_retry.h"
#include "platform/key_value_store.h"
#include "platform/services.h"

namespace exitrow {
namespace {

using platform::BackendError;

const std::vector<std::string> kTitleDataKeys = {"Version", "Noob",        "Pro",   "Master",           "StarsRequired",
                                                 "Stage",   "LevelBlocks", "Tiers", "TierAchievements", "TierBlockers"};
const std::vector<std::string> kUserDataKeys = {"Level", "Starter", "Better", "SuperPro"};

// The two error lines of a failed call: what failed, then the backend's report.
platform::ErrorCallback LogFailure(std::string failedLine) {
  return [failedLine = std::move(failedLine)](const BackendError& error) {
    eng::Log::Error(failedLine);
    eng::Log::Error(error.GenerateErrorReport());
  };
}

// A decimal integer, optionally signed and surrounded by spaces; nothing when the text is not one.
std::optional<int> ParseDecimal(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up: " +12 " gives 12, while "12a" stops early and "99999999999" is
  // out of range, so both give nothing.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Parses one title-data record; a bad value logs one line and gives nothing.
template <typename Record>
std::optional<Record> ParseRecord(const std::string& key, const std::string& value) {
  try {
    // Only TitleDataFormatError is turned into "nothing"; an exception of another type passes on
    // to the caller.
    return Record::FromJson(value);
  } catch (const TitleDataFormatError& error) {
    eng::Log::Error("Title data \"{}\" cannot be read ({}); the previous value is kept.", key, error.what());
    return std::nullopt;
  }
}

platform::Services WithAccount(PlayFabManager& account) {
  // Starts from a copy of the current set, so the other facilities stay reachable while the
  // account is installed.
  platform::Services services = platform::Services::Current();
  services.account = &account;
  return services;
}

// The client for a call, or nothing (with an error line) when the host installed none.
platform::BackendClient* ClientFor(const PlayFabManager& account, std::string_view call) {
  platform::BackendClient* client = account.Client();
  if (client == nullptr) eng::Log::Error("PlayFabManager: no backend client is set; {} was not sent.", call);
  return client;
}

}  // namespace

PlayFabManager& Account() {
  PlayFabManager* account = platform::Services::Current().account;
  if (account == nullptr) throw std::logic_error("no account is installed in the services");
  return *account;
}

ScopedAccount::ScopedAccount(PlayFabManager& account) : installed_(WithAccount(account)) {}

void PlayFabManager::SetClient(platform::BackendClient* client) { client_ = client; }

platform::BackendClient* PlayFabManager::Client() const {
  // Looked up on each call, so a client installed in the services later is picked up, and
  // SetClient(nullptr) returns to that one.
  return client_ != nullptr ? client_ : platform::Services::Current().backendClient;
}

// --- Title data ---------------------------------------------------------------------------------

void PlayFabManager::LoadTitleData() {
  platform::BackendClient* client = ClientFor(*this, "GetTitleData");
  if (client == nullptr) return;
  client->GetTitleData(
      platform::GetTitleDataRequest{kTitleDataKeys},
      [this](const platform::GetTitleDataResult& result) { OnTitleData(result); },
      [this, logged = LogFailure("GetTitleData failed.")](const BackendError& error) {
        logged(error);
        if (OnLoadFailed.HasListeners()) OnLoadFailed.Invoke(error);
      });
}

// Stores the raw values first, then parses the known records one by one. A record that fails to
// parse does not stop the others, and the share is still reported, so one bad value cannot hold up
// the start-up.
void PlayFabManager::OnTitleData(const platform::GetTitleDataResult& result) {
  for (const auto& [key, value] : result.Data) {
    // Merges into the table: a key from an earlier answer that this one lacks keeps its old value.
    TitleData.insert_or_assign(key, value);
    eng::Log::Info("GetTitleData completed." + value);
  }

  // Searches this answer and not the merged table, so a value left from an earlier load is not
  // parsed again.
  const auto find = [&result](const char* key) -> const std::string* {
    const auto it = result.Data.find(key);
    return it != result.Data.end() ? &it->second : nullptr;
  };

  if (const std::string* levelBlocks = find("LevelBlocks")) {
    if (auto root = ParseRecord<Root>("LevelBlocks", *levelBlocks)) rootData = std::move(*root);
  } else {
    eng::Log::Warning("Title data has no \"LevelBlocks\"; the level blocks are left as they were.");
  }

  MainManager* main = MainManager::instance;
  const std::string* tiers = find("Tiers");
  const std::string* blockers = find("TierBlockers");
  const std::string* achievements = find("TierAchievements");
  if (main == nullptr && (tiers || blockers || achievements)) {
    eng::Log::Warning("Title data: there is no MainManager, so the tiers, blockers and achievements are not applied.");
  } else if (main != nullptr) {
    // The tiers go first because the blockers and achievements below are picked through
    // MainManager::CurrentPlayerTier(). Handled later, they would leave both picked for the
    // previous tier.
    if (tiers != nullptr) {
      if (auto parsed = ParseRecord<PlayfabTiers>("Tiers", *tiers)) {
        main->playfabTiers = std::move(*parsed);
        main->playerTier = CountryCodes::GetPlayerTier(main->playerCountryCode);
      }
    }
    if (blockers != nullptr) {
      if (auto parsed = ParseRecord<PlayfabTierBlockers>("TierBlockers", *blockers)) {
        main->playfabBlocker = std::move(*parsed);
        main->currentBlockers = main->playfabBlocker.GetBlockersByTier();
      }
    }
    if (achievements != nullptr) {
      if (auto parsed = ParseRecord<PlayfabTierAchievements>("TierAchievements", *achievements)) {
        main->playfabAchievements = std::move(*parsed);
        main->currentAchievements = main->playfabAchievements.GetAchievementByTier();
      }
    }
  }

  // Listeners run before the flag is set, so during the first load they still see
  // IsTitleDataLoaded as false.
  if (MainManager::OnDataLoaded.HasListeners()) MainManager::OnDataLoaded.Invoke(30);
  IsTitleDataLoaded = true;
}

std::optional<std::string> PlayFabManager::GetTitleDataValue(std::string_view key) const {
  const auto it = TitleData.find(key);
  if (it == TitleData.end()) return std::nullopt;
  return it->second;
}

int PlayFabManager::GetTitleDataValueInInt(std::string_view key) const {
  const auto it = TitleData.find(key);
  if (it == TitleData.end()) return -1;
  // An absent key gives -1 silently and a malformed value gives -1 with a warning. A stored "-1"
  // reads the same, so callers that must tell them apart need GetTitleDataValue.
  if (const auto number = ParseDecimal(it->second)) return *number;
  eng::Log::Warning("Title data \"{}\" is not a whole number; reading -1.", key);
  return -1;
}

// --- Balances -----------------------------------------------------------------------------------

int PlayFabManager::GetCurrency(std::string_view code) const {
  // This map has no transparent comparator, unlike TitleData, so the lookup needs a real string.
  const auto it = CurrencyData.find(std::string(code));
  if (it != CurrencyData.end()) return it->second;
  eng::Log::Warning("Balance \"{}\" is not in the balance table; reading 0.", code);
  return 0;
}

void PlayFabManager::LoadCurrency() {
  platform::BackendClient* client = ClientFor(*this, "GetUserInventory");
  if (client == nullptr) return;
  // A failure is not logged: the start-up simply does not get this share.
  const int64_t read = ++balanceReadsSent_;
  client->GetUserInventory(
      platform::GetUserInventoryRequest{},
      [this, read](const platform::GetUserInventoryResult& result) {
        // Replaces the whole table, so a code missing from the answer disappears; ApplyBalance, by
        // contrast, touches one code.
        CurrencyData = result.VirtualCurrency;
        // Marks which read is being handled for the length of the two signals below.
        // BalanceSettled can be true only in that window, so ReconcileLedger has to run from one
        // of their listeners.
        balanceReadAnswering_ = read;
        if (OnCurrencyUpdate.HasListeners()) OnCurrencyUpdate.Invoke();
        if (MainManager::OnDataLoaded.HasListeners()) MainManager::OnDataLoaded.Invoke(60);
        balanceReadAnswering_ = 0;
      },
      [this](const BackendError& error) {
        if (OnLoadFailed.HasListeners()) OnLoadFailed.Invoke(error);
      });
}

void PlayFabManager::ApplyBalance(const std::string& code, int balance, bool added) {
  eng::Log::Info("{}", balance);
  // Raised while the table still holds the old counter, so a listener can compare the two; a
  // subtraction does not raise it.
  if (added && code == "LV") onLevelBalance.Invoke(balance);
  CurrencyData.insert_or_assign(code, balance);
  if (OnCurrencyUpdate.HasListeners()) OnCurrencyUpdate.Invoke();
}

namespace {

void LogChangeFailure(const BackendError& error) {
  eng::Log::Info(error.errorMessage.empty() ? error.GenerateErrorReport() : error.errorMessage);
}

// A code added here needs no other setup: its ledger starts from the table's balance, at its first
// change or its first settled read.
constexpr std::string_view kLedgered[] = {"DM", "HT", "HU"};

std::string LedgerKey(std::string_view code) { return fmt::format("Ledger_{0}", code); }

platform::KeyValueStore* InstalledStore() { return platform::Services::Current().keyValueStore; }

}  // namespace

// Moves a code's ledger by `change`; from the table's balance when the device has none yet.
void PlayFabManager::MoveLedger(std::string_view code, int change) const {
  platform::KeyValueStore* store = InstalledStore();
  if (store == nullptr) return;
  const std::string key = LedgerKey(code);
  // With no stored ledger, a table balance of 40 and a change of 5 give 45. With no table entry
  // either, the base is 0 and the ledger becomes 5; a later settled read lifts it to the backend's
  // balance if that is higher.
  int base = 0;
  if (store->HasKey(key)) {
    base = store->GetInt(key, 0);
  } else if (const auto known = CurrencyData.find(std::string(code)); known != CurrencyData.end()) {
    base = known->second;
  }
  store->SetInt(key, base + change);
}

bool PlayFabManager::Ledgered(std::string_view code) {
  return std::find(std::begin(kLedgered), std::end(kLedgered), code) != std::end(kLedgered);
}

// One body for both changes: the answer's balance goes into the table, a failure is only logged.
template <platform::Call C>
void PlayFabManager::ChangeCurrency(const std::string& currency, int amount, std::function<void()> onAnswered,
                                    bool ledgered) {
  // Checked before the ledger moves: without a client nothing is sent, so nothing may be recorded
  // as sent. In that case onAnswered does not run.
  platform::BackendClient* client = ClientFor(*this, platform::backend_api::Describe(C).name);
  if (client == nullptr) return;
  // The request names its direction by the call, but the ledger needs a sign: subtracting 3 gives
  // -3.
  const int change = C == platform::Call::AddUserVirtualCurrency ? amount : -amount;
  ledgered = ledgered && Ledgered(currency);
  if (ledgered) MoveLedger(currency, change);
  // What the device wrote for this change is durable before the backend can apply it.
  if (platform::KeyValueStore* store = InstalledStore(); store != nullptr && store->HasUnsavedWrites()) store->Save();
  // From here until the answer BalanceSettled is false for this code, so no catch-up is computed
  // from a balance that may lack the change.
  ++changes_[currency].unanswered;
  const auto answered = [this, currency] {
    ChangesOf& changes = changes_[currency];
    --changes.unanswered;
    // Reads numbered up to this one left before the answer came and may show the balance from
    // before the change, so only later ones count as settled.
    changes.readsSentWhenAnswered = balanceReadsSent_;
  };
  // The callbacks hold copies of the code and of onAnswered, because the answer comes in a later
  // frame, when the caller's arguments may be gone.
  client->Request<C>(
      platform::ModifyUserVirtualCurrencyRequest{currency, amount},
      [this, currency, onAnswered, answered](const platform::ModifyUserVirtualCurrencyResult& result) {
        // Runs first so that the listeners raised by ApplyBalance, and onAnswered, already see
        // this change as answered.
        answered();
        ApplyBalance(currency, result.Balance, C == platform::Call::AddUserVirtualCurrency);
        if (onAnswered) onAnswered();
      },
      [this, currency, change, ledgered, onAnswered, answered](const BackendError& error) {
        answered();
        // A failure that is not permanent leaves the ledger moved. If an addition of 5 to 40 was
        // lost, the ledger says 45, and the next settled read of 40 leads to a raise of 5. If a
        // subtraction of 3 was lost, the ledger says 37 and takes the backend's 40 instead.
        LogChangeFailure(error);
        // Refused for good: it was not applied and never will be.
        if (ledgered && platform::ClassifyFailure(error) == platform::FailureKind::Permanent) {
          MoveLedger(currency, -change);
        }
        if (onAnswered) onAnswered();
      });
}

int PlayFabManager::ReconcileLedger(const std::function<void()>& onAnswered) {
  platform::KeyValueStore* store = InstalledStore();
  if (store == nullptr) return 0;
  int sent = 0;
  for (const std::string_view code : kLedgered) {
    const std::string name(code);
    // A code with a change still open is passed over and waits for a later read; the other codes
    // go on.
    if (!BalanceSettled(name)) continue;
    const auto known = CurrencyData.find(name);
    if (known == CurrencyData.end()) continue;
    const std::string key = LedgerKey(code);
    // Kept optional so that a stored 0 differs from having no ledger.
    const std::optional<int> ledger = store->HasKey(key) ? std::optional(store->GetInt(key, 0)) : std::nullopt;
    const LedgerStep step = LedgerCatchUp(ledger, known->second);
    // An empty optional differs from every int, so a first ledger is written even for a balance of
    // 0. When the ledger changes the raise is 0, so skipping the rest loses nothing.
    if (ledger != step.ledger) {
      store->SetInt(key, step.ledger);
      continue;
    }
    if (step.raise == 0) continue;
    eng::Log::Warning("Balances: the device has sent changes of \"{}\" up to {} but the backend holds {}; adding {}.",
                      code, step.ledger, known->second, step.raise);
    // The ledger already counts this amount. Moving it again would turn 45 into 50 and make the
    // next read ask for another 5. Sending also makes the code unsettled, so a second call during
    // the same answer does not raise it twice.
    ChangeCurrency<platform::Call::AddUserVirtualCurrency>(name, step.raise, onAnswered, /*ledgered=*/false);
    ++sent;
  }
  return sent;
}

PlayFabManager::LedgerStep PlayFabManager::LedgerCatchUp(std::optional<int> ledger, int balance) {
  // A ledger below the balance (another device, a grant, a lost subtraction) takes the balance.
  if (!ledger || *ledger < balance) return {balance, 0};
  // A ledger of 45 against a balance of 40 gives a raise of 5; equal values give 0, which means
  // nothing to send.
  return {*ledger, *ledger - balance};
}

bool PlayFabManager::BalanceSettled(const std::string& code) const {
  if (balanceReadAnswering_ == 0) return false;
  const auto found = changes_.find(code);
  // No change of this code was sent by this object, so the read being handled cannot miss one.
  if (found == changes_.end()) return true;
  // If read 1 was the latest sent when a change was answered, read 1 fails the test (1 > 1) and
  // read 2 passes (2 > 1).
  return found->second.unanswered == 0 && balanceReadAnswering_ > found->second.readsSentWhenAnswered;
}

void PlayFabManager::AddCurrency(const std::string& currency, int amount) {
  ChangeCurrency<platform::Call::AddUserVirtualCurrency>(currency, amount, {});
}

void PlayFabManager::AddCurrency(const std::string& currency, int amount, std::function<void()> onAnswered) {
  ChangeCurrency<platform::Call::AddUserVirtualCurrency>(currency, amount, std::move(onAnswered));
}

void PlayFabManager::SubCurrency(const std::string& currency, int amount) {
  ChangeCurrency<platform::Call::SubtractUserVirtualCurrency>(currency, amount, {});
}

// --- Player data --------------------------------------------------------------------------------

void PlayFabManager::LoadUserData() {
  platform::BackendClient* client = ClientFor(*this, "GetUserData");
  if (client == nullptr) return;
  // Only the keys in kUserDataKeys are requested. A failure is logged but does not raise
  // OnLoadFailed, unlike the title-data and balance loads.
  client->GetUserData(
      platform::GetUserDataRequest{kUserDataKeys},
      [this](const platform::GetUserDataResult& result) { OnUserData(result); }, LogFailure("GetUserData failed."));
}

void PlayFabManager::OnUserData(const platform::GetUserDataResult& result) {
  eng::Log::Info("GetUserData completed.");
  UserData.emplace(result.Data.begin(), result.Data.end());
  // Has to be set before the next line, since StoreUserData sends nothing while it is false.
  IsUserDataLoaded = true;
  if (!UserData->contains("Level") || !UserData->contains("Starter")) StoreUserData();
  if (MainManager::OnDataLoaded.HasListeners()) MainManager::OnDataLoaded.Invoke(30);
  // at() finds the key even for a new player: StoreUserData has put "Level" = "1" into the table
  // by now, so the stage becomes 1.
  const std::string& level = UserData->at("Level").Value;
  if (const auto stage = ParseDecimal(level)) {
    currentStage = *stage;
  } else {
    eng::Log::Warning("Player data \"Level\" is not a whole number; the stage stays {}.", currentStage);
  }
}

void PlayFabManager::StoreUserData() {
  if (!IsUserDataLoaded || !UserData) {
    eng::Log::Warning("StoreUserData: player data has not been loaded yet, so no defaults were sent.");
    return;
  }
  const bool hasLevel = UserData->contains("Level");
  if (hasLevel && UserData->contains("Starter")) return;
  std::map<std::string, std::string> defaults;
  if (!hasLevel) defaults["Level"] = "1";
  for (const char* flag : {"Starter", "Better", "SuperPro"}) defaults[flag] = "0";
  // The defaults go into the local table before the request, so they can be read at once without
  // waiting for an answer.
  for (const auto& [key, value] : defaults) UserData->insert_or_assign(key, platform::UserDataRecord{value});
  SendUserData(std::move(defaults));
}

void PlayFabManager::UpdateUserData(const std::string& key, const std::string& val) {
  // Allows a write before the first load. IsUserDataLoaded stays false, so StoreUserData still
  // holds its defaults back.
  if (!UserData) UserData.emplace();
  UserData->insert_or_assign(key, platform::UserDataRecord{val});
  SendUserData({{key, val}});
}

void PlayFabManager::SendUserData(std::map<std::string, std::string> data) {
  platform::BackendClient* client = ClientFor(*this, "UpdateUserData");
  if (client == nullptr) return;
  client->UpdateUserData(
      platform::UpdateUserDataRequest{std::move(data)},
      [](const platform::UpdateUserDataResult&) { eng::Log::Info("UpdateUserData completed."); },
      LogFailure("UpdateUserData failed."));
}

std::optional<std::string> PlayFabManager::GetUserDataValue(std::string_view key) const {
  // Not loaded and not present look the same to the caller; IsUserDataLoaded tells them apart.
  if (!UserData) return std::nullopt;
  const auto it = UserData->find(key);
  if (it == UserData->end()) return std::nullopt;
  return it->second.Value;
}

// --- Account ------------------------------------------------------------------------------------

void PlayFabManager::LoadAccountData() {
  platform::BackendClient* client = ClientFor(*this, "GetAccountInfo");
  if (client == nullptr) return;
  client->GetAccountInfo(
      platform::GetAccountInfoRequest{},
      [this](const platform::GetAccountInfoResult& result) {
        eng::Log::Info("GetAccountInfo completed.");
        // Cleared first, so an answer without title info leaves no name instead of the previous
        // one.
        UserDisplayName.reset();
        if (result.AccountInfo && result.AccountInfo->TitleInfo) {
          UserDisplayName = result.AccountInfo->TitleInfo->DisplayName;
        }
        IsAccountInfoLoaded = true;
      },
      LogFailure("GetAccountInfo failed."));
}

void PlayFabManager::SetUserDisplayName(const std::string& name) {
  // Takes effect locally at once and is not undone when the request fails or there is no client.
  UserDisplayName = name;
  platform::BackendClient* client = ClientFor(*this, "UpdateUserTitleDisplayName");
  if (client == nullptr) return;
  client->UpdateUserTitleDisplayName(
      platform::UpdateUserTitleDisplayNameRequest{name},
      [](const platform::UpdateUserTitleDisplayNameResult&) {
        eng::Log::Info("UpdateUserTitleDisplayName completed.");
      },
      LogFailure("UpdateUserTitleDisplayName failed."));
}

}  // namespace exitrow
