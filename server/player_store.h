#pragma once

#include "server/database.h"
#include "server/title_config.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace exitrow::server {

struct PlayerAccount {
  std::string id;               // PlayFabId
  std::string title_player_id;  // the title player entity's id
  int64_t created_ms = 0;
  std::optional<int64_t> last_login_ms;
  std::optional<std::string> display_name;
};

struct LoginOutcome {
  enum class Status { LoggedIn, AccountNotFound, CreationDisabled };
  Status status = Status::LoggedIn;
  PlayerAccount account;
  bool newly_created = false;
  std::optional<int64_t> previous_login_ms;
};

struct RechargeState {
  int32_t seconds_to_recharge = 0;
  int64_t recharge_time_ms = 0;
  int32_t recharge_max = 0;
};

struct CurrencyBalance {
  int32_t balance = 0;
  std::optional<RechargeState> recharge;  // only for currencies that recharge
};

struct BalanceChange {
  int32_t balance = 0;
  int32_t change = 0;  // what was actually applied, after clamping to int32
};

struct UserDataRecord {
  std::string value;
  std::string permission;  // "Private" or "Public"
  int64_t updated_ms = 0;
};

struct UserDataSnapshot {
  uint32_t version = 0;
  std::map<std::string, UserDataRecord> data;
};

// One UpdateUserData call, already checked: keys to write (a missing value removes the key).
struct UserDataUpdate {
  std::map<std::string, std::optional<std::string>> changes;
  std::string permission = "Private";
};

// Players, sessions, balances and user data of one title, in SQLite under the data folder. Each
// operation is one transaction, committed before it returns. Login secrets (session tickets and
// device ids) arrive here already digested and are stored only as digests.
class PlayerStore {
 public:
  // Throws StoreDamaged when the file is not a usable database, StoreUnwritable when the folder or
  // file cannot be written, StoreBusy when another program holds it locked.
  PlayerStore(const std::filesystem::path& data_dir, const TitleConfig& title);

  // The database file of a title in a data folder.
  static std::filesystem::path FileFor(const std::filesystem::path& data_dir, const TitleConfig& title);

  // A player's sessions kept at most: each login adds one, and past these the oldest goes.
  static constexpr int kMaxSessionsPerPlayer = 10;

  // Logs in (and, if asked and allowed, creates) the account linked to a device, and records a new
  // session that expires at expires_ms; the player's oldest session goes past kMaxSessionsPerPlayer.
  LoginOutcome LoginWithDevice(const std::string& device_digest, bool create_account, int64_t now_ms,
                               const std::string& ticket_digest, int64_t expires_ms);

  // The player a session ticket belongs to, if the ticket is known and not expired.
  std::optional<std::string> PlayerForTicket(const std::string& ticket_digest, int64_t now_ms);

  std::optional<PlayerAccount> FindPlayer(const std::string& player_id);
  std::optional<PlayerAccount> FindPlayerByDisplayName(const std::string& name);

  // Every configured currency's balance; one the player never held reads as its initial deposit.
  std::map<std::string, CurrencyBalance> Balances(const std::string& player_id, int64_t now_ms);

  // Adds delta (negative to subtract) in one transaction; the result is clamped to int32.
  BalanceChange ChangeBalance(const std::string& player_id, const CurrencyConfig& currency, int64_t delta,
                              int64_t now_ms);

  // The player's records under the given keys (all when keys is empty); only "Public" ones when
  // public_only.
  UserDataSnapshot ReadUserData(const std::string& player_id, const std::vector<std::string>& keys, bool public_only);
  // Applies the changes and raises the data version by exactly one; returns the new version.
  uint32_t WriteUserData(const std::string& player_id, const UserDataUpdate& update, int64_t now_ms);

  enum class NameChange { Changed, Taken };
  NameChange SetDisplayName(const std::string& player_id, const std::string& name, bool unique);

 private:
  const TitleConfig& title_;
  Database db_;
};

// Lazy recharge: the balance a recharging currency has reached at now_ms, and the moment from
// which the next unit accrues. Nothing accrues while the balance is at or above the maximum.
struct RechargeResult {
  int64_t balance;
  int64_t anchor_ms;
};
RechargeResult ApplyRecharge(int64_t balance, int64_t anchor_ms, int64_t now_ms, const CurrencyConfig& currency);

}  // namespace exitrow::server
