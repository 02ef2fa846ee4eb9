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
  std::string id;             // PlayFabId
  std::string titlePlayerId;  // the title player entity's id
  int64_t createdMs = 0;
  std::optional<int64_t> lastLoginMs;
  std::optional<std::string> displayName;
};

struct LoginOutcome {
  enum class Status { LoggedIn, AccountNotFound, CreationDisabled };
  Status status = Status::LoggedIn;
  PlayerAccount account;
  bool newlyCreated = false;
  std::optional<int64_t> previousLoginMs;
};

struct RechargeState {
  int32_t secondsToRecharge = 0;
  int64_t rechargeTimeMs = 0;
  int32_t rechargeMax = 0;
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
  int64_t updatedMs = 0;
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
  PlayerStore(const std::filesystem::path& dataDir, const TitleConfig& title);

  // The database file of a title in a data folder.
  static std::filesystem::path FileFor(const std::filesystem::path& dataDir, const TitleConfig& title);

  // A player's sessions kept at most: each login adds one, and past these the oldest goes.
  static constexpr int kMaxSessionsPerPlayer = 10;

  // Logs in (and, if asked and allowed, creates) the account linked to a device, and records a new
  // session that expires at expiresMs; the player's oldest session goes past kMaxSessionsPerPlayer.
  LoginOutcome LoginWithDevice(const std::string& deviceDigest, bool createAccount, int64_t nowMs,
                               const std::string& ticketDigest, int64_t expiresMs);

  // The player a session ticket belongs to, if the ticket is known and not expired.
  std::optional<std::string> PlayerForTicket(const std::string& ticketDigest, int64_t nowMs);

  std::optional<PlayerAccount> FindPlayer(const std::string& playerId);
  std::optional<PlayerAccount> FindPlayerByDisplayName(const std::string& name);

  // Every configured currency's balance; one the player never held reads as its initial deposit.
  std::map<std::string, CurrencyBalance> Balances(const std::string& playerId, int64_t nowMs);

  // Adds delta (negative to subtract) in one transaction; the result is clamped to int32.
  BalanceChange ChangeBalance(const std::string& playerId, const CurrencyConfig& currency, int64_t delta,
                              int64_t nowMs);

  // The player's records under the given keys (all when keys is empty); only "Public" ones when
  // publicOnly.
  UserDataSnapshot ReadUserData(const std::string& playerId, const std::vector<std::string>& keys, bool publicOnly);
  // Applies the changes and raises the data version by exactly one; returns the new version.
  uint32_t WriteUserData(const std::string& playerId, const UserDataUpdate& update, int64_t nowMs);

  enum class NameChange { Changed, Taken };
  NameChange SetDisplayName(const std::string& playerId, const std::string& name, bool unique);

 private:
  const TitleConfig& title_;
  Database db_;
};

// Lazy recharge: the balance a recharging currency has reached at nowMs, and the moment from
// which the next unit accrues. Nothing accrues while the balance is at or above the maximum.
struct RechargeResult {
  int64_t balance;
  int64_t anchorMs;
};
RechargeResult ApplyRecharge(int64_t balance, int64_t anchorMs, int64_t nowMs, const CurrencyConfig& currency);

}  // namespace exitrow::server
