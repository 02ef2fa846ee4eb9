/*
 * Keeps a title's player accounts, login sessions, currency balances and user data in one SQLite
 * file, reached by passing lambdas to db_.Read or db_.Write. The constructor prepares the folder,
 * checks the file and lays down the schema before any other method can run. LoginWithDevice finds
 * or creates the player and stores a ticket digest; PlayerForTicket later turns that digest into
 * the player id the other methods take. Recharging needs no timer: a balance is stored with an
 * anchor time, and ApplyRecharge works out what has accrued when it is read or changed. The time
 * always comes from the caller as nowMs, in milliseconds.
 */
#include "server/player_store.h"

#include "server/secrets.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <set>
#include <system_error>

namespace exitrow::server {
namespace {

constexpr int64_t kDayMs = 24LL * 60 * 60 * 1000;
// Written to the file's user_version on opening; a file carrying a higher number is refused.
constexpr int kSchemaVersion = 1;

// Run on each opening, so each statement must be harmless when repeated. IF NOT EXISTS also means
// that editing a table here does not alter one already in a file. The display name index is not
// UNIQUE, because SetDisplayName enforces uniqueness only when asked, and its NOCASE collation
// matches the one in the name queries.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players (
  id TEXT PRIMARY KEY,
  device_digest TEXT NOT NULL UNIQUE,
  title_player_id TEXT NOT NULL UNIQUE,
  created_ms INTEGER NOT NULL,
  last_login_ms INTEGER,
  display_name TEXT,
  data_version INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS players_display_name ON players(display_name COLLATE NOCASE);
CREATE TABLE IF NOT EXISTS sessions (
  ticket_digest TEXT PRIMARY KEY,
  player_id TEXT NOT NULL REFERENCES players(id),
  expires_ms INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS sessions_expiry ON sessions(expires_ms);
CREATE INDEX IF NOT EXISTS sessions_player ON sessions(player_id, expires_ms);
CREATE TABLE IF NOT EXISTS balances (
  player_id TEXT NOT NULL REFERENCES players(id),
  code TEXT NOT NULL,
  balance INTEGER NOT NULL,
  recharge_from_ms INTEGER NOT NULL,
  PRIMARY KEY (player_id, code)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS user_data (
  player_id TEXT NOT NULL REFERENCES players(id),
  key TEXT NOT NULL,
  value TEXT NOT NULL,
  permission TEXT NOT NULL,
  updated_ms INTEGER NOT NULL,
  PRIMARY KEY (player_id, key)
) WITHOUT ROWID;
)sql";

// ReadAccount reads these by position, so the order here and the indexes there must change
// together.
constexpr const char* kAccountColumns = "id, title_player_id, created_ms, last_login_ms, display_name";

// The row must come from a select of kAccountColumns. The last login and the display name may be
// NULL, and the account's fields then keep their defaults.
PlayerAccount ReadAccount(const Statement& row) {
  PlayerAccount account;
  account.id = row.Text(0);
  account.titlePlayerId = row.Text(1);
  account.createdMs = row.Int(2);
  if (!row.IsNull(3)) account.lastLoginMs = row.Int(3);
  if (!row.IsNull(4)) account.displayName = row.Text(4);
  return account;
}

// Saturates instead of wrapping: 3,000,000,000 becomes 2,147,483,647.
int32_t ClampToInt32(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

bool Recharges(const CurrencyConfig& currency) { return currency.rechargeRate > 0 && currency.rechargeMax > 0; }

// Spreads the daily rate evenly: a rate of 24 gives 3,600,000 ms, one unit an hour. Check
// Recharges first, since a rate of zero would divide by zero. The floor of 1 ms keeps very high
// rates from giving a period of zero, by which ApplyRecharge divides.
int64_t RechargePeriodMs(const CurrencyConfig& currency) {
  return std::max<int64_t>(1, kDayMs / currency.rechargeRate);
}

// The SQL must select kAccountColumns and take its one value as ?1. Just the first matching row is
// read.
std::optional<PlayerAccount> FindBy(Connection& c, const std::string& sql, const std::string& value) {
  Statement find = c.Prepare(sql);
  find.Bind(1, value);
  if (!find.Step()) return std::nullopt;
  return ReadAccount(find);
}

}  // namespace

// Adds the whole periods elapsed since the anchor and moves the anchor on by exactly those, so a
// part period still counts next time. With a rate of 24, a cap of 10, a balance of 3 and an anchor
// of 0, at 9,000,000 ms two units have accrued: the result is 5 with the anchor at 7,200,000,
// leaving half an hour in hand.
RechargeResult ApplyRecharge(int64_t balance, int64_t anchorMs, int64_t nowMs, const CurrencyConfig& currency) {
  if (!Recharges(currency)) return {balance, anchorMs};
  // A balance above the cap, from a deposit say, is kept and not cut down. Moving the anchor to
  // now means time spent full earns nothing.
  if (balance >= currency.rechargeMax) return {balance, nowMs};
  // A clock that stepped back must neither take units away nor move the anchor.
  if (nowMs <= anchorMs) return {balance, anchorMs};
  const int64_t period = RechargePeriodMs(currency);
  const int64_t units = (nowMs - anchorMs) / period;
  if (balance + units >= currency.rechargeMax) return {currency.rechargeMax, nowMs};
  return {balance + units, anchorMs + units * period};
}

// The folder is made inside the initializer of db_, because it has to exist before the database
// file in it is opened. A folder that already exists keeps its permissions.
PlayerStore::PlayerStore(const std::filesystem::path& dataDir, const TitleConfig& title)
    : title_(title), db_([&] {
        std::error_code error;
        if (!std::filesystem::exists(dataDir, error)) {
          std::filesystem::create_directories(dataDir, error);
          if (error) throw StoreUnwritable(fmt::format("cannot create {}: {}", dataDir.string(), error.message()));
          // Only its owner needs to read the players' data.
          std::filesystem::permissions(dataDir, std::filesystem::perms::owner_all, error);
        }
        return FileFor(dataDir, title);
      }()) {
  db_.Write([](Connection& c) {
    // Done before anything is written, so a damaged file is reported and not built upon.
    if (const std::string verdict = c.QueryText("PRAGMA quick_check"); verdict != "ok") {
      throw StoreDamaged("the database is damaged: " + verdict);
    }
    // SQLite reports 0 for a file that never had a version set, so a new file passes. The check
    // comes ahead of the schema so that a newer server's tables are not touched.
    Statement readVersion = c.Prepare("PRAGMA user_version");
    const int64_t version = readVersion.Step() ? readVersion.Int(0) : 0;
    if (version > kSchemaVersion) {
      throw StoreError(fmt::format("the data folder was written by a newer server (schema {})", version));
    }
    c.Exec(kSchema);
    c.Exec(fmt::format("PRAGMA user_version={}", kSchemaVersion).c_str());
  });
}

// The title id is part of the name, so titles sharing a data folder get separate files: id AB12
// gives title-AB12.sqlite3.
std::filesystem::path PlayerStore::FileFor(const std::filesystem::path& dataDir, const TitleConfig& title) {
  return dataDir / fmt::format("title-{}.sqlite3", title.titleId);
}

// Lookup, creation and the new session share one Write call. Both refusals return before the first
// change, so a refused login leaves no trace in the tables.
LoginOutcome PlayerStore::LoginWithDevice(const std::string& deviceDigest, bool createAccount, int64_t nowMs,
                                          const std::string& ticketDigest, int64_t expiresMs) {
  return db_.Write([&](Connection& c) {
    LoginOutcome outcome;
    if (auto found =
            FindBy(c, fmt::format("SELECT {} FROM players WHERE device_digest = ?1", kAccountColumns), deviceDigest)) {
      outcome.account = std::move(*found);
    } else {
      if (!createAccount) {
        outcome.status = LoginOutcome::Status::AccountNotFound;
        return outcome;
      }
      if (title_.disablePlayerCreation) {
        outcome.status = LoginOutcome::Status::CreationDisabled;
        return outcome;
      }
      PlayerAccount& account = outcome.account;
      // 64 random bits each; a clash is astronomically unlikely, but cheap to rule out.
      do {
        account.id = RandomHex(8);
        account.titlePlayerId = RandomHex(8);
        Statement clash = c.Prepare("SELECT 1 FROM players WHERE id = ?1 OR title_player_id = ?2");
        clash.Bind(1, account.id).Bind(2, account.titlePlayerId);
        if (!clash.Step()) break;
      } while (true);
      account.createdMs = nowMs;
      c.Prepare("INSERT INTO players (id, device_digest, title_player_id, created_ms) VALUES (?1, ?2, ?3, ?4)")
          .Bind(1, account.id)
          .Bind(2, deviceDigest)
          .Bind(3, account.titlePlayerId)
          .Bind(4, nowMs)
          .Run();
      // Follows the player's insert because balances refers to players(id). A currency added to
      // the title later has no row for existing players; Balances and ChangeBalance then start
      // from its initial deposit.
      for (const auto& currency : title_.currencies) {
        c.Prepare("INSERT INTO balances (player_id, code, balance, recharge_from_ms) VALUES (?1, ?2, ?3, ?4)")
            .Bind(1, account.id)
            .Bind(2, currency.code)
            .Bind(3, int64_t{currency.initialDeposit})
            .Bind(4, nowMs)
            .Run();
      }
      outcome.newlyCreated = true;
    }
    // Taken before the next line overwrites it, or the caller would be told the time of this very
    // login. For a new player it stays unset.
    outcome.previousLoginMs = outcome.account.lastLoginMs;
    outcome.account.lastLoginMs = nowMs;
    c.Prepare("UPDATE players SET last_login_ms = ?2 WHERE id = ?1").Bind(1, outcome.account.id).Bind(2, nowMs).Run();
    // Clears expired sessions of all players, not just this one. The bound agrees with
    // PlayerForTicket: a session expiring at 5000 is already over at 5000.
    c.Prepare("DELETE FROM sessions WHERE expires_ms <= ?1").Bind(1, nowMs).Run();
    // The digest is the primary key, so it must not match a stored one. The delete after this
    // insert trims the player's sessions: were kMaxSessionsPerPlayer 3, the new one and the two
    // others expiring last would remain.
    c.Prepare("INSERT INTO sessions (ticket_digest, player_id, expires_ms) VALUES (?1, ?2, ?3)")
        .Bind(1, ticketDigest)
        .Bind(2, outcome.account.id)
        .Bind(3, expiresMs)
        .Run();
    // The new session stays whatever the clock says; of the rest, those that expire last.
    c.Prepare(
         "DELETE FROM sessions WHERE player_id = ?1 AND ticket_digest <> ?2 AND ticket_digest NOT IN "
         "(SELECT ticket_digest FROM sessions WHERE player_id = ?1 AND ticket_digest <> ?2 "
         "ORDER BY expires_ms DESC LIMIT ?3)")
        .Bind(1, outcome.account.id)
        .Bind(2, ticketDigest)
        .Bind(3, int64_t{kMaxSessionsPerPlayer - 1})
        .Run();
    return outcome;
  });
}

// Expired sessions count as absent even while their rows remain, since they are deleted only at a
// login.
std::optional<std::string> PlayerStore::PlayerForTicket(const std::string& ticketDigest, int64_t nowMs) {
  return db_.Read([&](Connection& c) -> std::optional<std::string> {
    Statement find = c.Prepare("SELECT player_id FROM sessions WHERE ticket_digest = ?1 AND expires_ms > ?2");
    find.Bind(1, ticketDigest).Bind(2, nowMs);
    if (!find.Step()) return std::nullopt;
    return find.Text(0);
  });
}

std::optional<PlayerAccount> PlayerStore::FindPlayer(const std::string& playerId) {
  return db_.Read([&](Connection& c) {
    return FindBy(c, fmt::format("SELECT {} FROM players WHERE id = ?1", kAccountColumns), playerId);
  });
}

// NOCASE folds ASCII letters only, so names that differ in the case of an accented letter do not
// match.
std::optional<PlayerAccount> PlayerStore::FindPlayerByDisplayName(const std::string& name) {
  return db_.Read([&](Connection& c) {
    return FindBy(c, fmt::format("SELECT {} FROM players WHERE display_name = ?1 COLLATE NOCASE", kAccountColumns),
                  name);
  });
}

// Computes the balances as of nowMs without storing them; the accrued units reach the table when
// ChangeBalance next writes. Calling it repeatedly therefore changes nothing.
std::map<std::string, CurrencyBalance> PlayerStore::Balances(const std::string& playerId, int64_t nowMs) {
  struct Stored {
    int64_t balance;
    int64_t anchorMs;
  };
  const auto stored = db_.Read([&](Connection& c) {
    std::map<std::string, Stored> rows;
    Statement select = c.Prepare("SELECT code, balance, recharge_from_ms FROM balances WHERE player_id = ?1");
    select.Bind(1, playerId);
    while (select.Step()) rows[select.Text(0)] = Stored{select.Int(1), select.Int(2)};
    return rows;
  });
  std::map<std::string, CurrencyBalance> balances;
  // Goes by the title's currencies, not the stored rows, so a stored code the title no longer has
  // is left out.
  for (const auto& currency : title_.currencies) {
    const auto it = stored.find(currency.code);
    const Stored row = it != stored.end() ? it->second : Stored{currency.initialDeposit, nowMs};
    const RechargeResult now = ApplyRecharge(row.balance, row.anchorMs, nowMs, currency);
    CurrencyBalance& balance = balances[currency.code];
    balance.balance = ClampToInt32(now.balance);
    if (Recharges(currency)) {
      RechargeState state;
      state.rechargeMax = currency.rechargeMax;
      if (now.balance >= currency.rechargeMax) {
        state.rechargeTimeMs = nowMs;
      } else {
        state.rechargeTimeMs = now.anchorMs + RechargePeriodMs(currency);
        // Adding 999 rounds up, so the wait is not reported as over too soon: 1 ms left gives 1
        // second, 1,001 ms gives 2. An anchor of 7,200,000 with an hourly period, seen at
        // 9,000,000, gives 1,800 seconds.
        state.secondsToRecharge = static_cast<int32_t>((state.rechargeTimeMs - nowMs + 999) / 1000);
      }
      balance.recharge = state;
    }
  }
  return balances;
}

// Applies a positive or negative delta and returns the new balance with the change that took
// effect. Nothing here stops the balance from going below zero, so a caller that needs enough
// funds has to check for itself.
BalanceChange PlayerStore::ChangeBalance(const std::string& playerId, const CurrencyConfig& currency, int64_t delta,
                                         int64_t nowMs) {
  return db_.Write([&](Connection& c) {
    int64_t balance = currency.initialDeposit;
    int64_t anchorMs = nowMs;
    {
      Statement select = c.Prepare("SELECT balance, recharge_from_ms FROM balances WHERE player_id = ?1 AND code = ?2");
      select.Bind(1, playerId).Bind(2, currency.code);
      if (select.Step()) {
        balance = select.Int(0);
        anchorMs = select.Int(1);
      }
    }
    // Accrued units are settled before the delta, so they can be spent and are not lost when the
    // row is overwritten. Spending from a full balance finds the anchor at now, so the next unit
    // comes a whole period later.
    const RechargeResult recharged = ApplyRecharge(balance, anchorMs, nowMs, currency);
    const int32_t before = ClampToInt32(recharged.balance);
    const int32_t after = ClampToInt32(int64_t{before} + delta);
    // A balance that reaches the recharge cap starts accruing again only once it drops below it.
    const int64_t anchor = Recharges(currency) && after >= currency.rechargeMax ? nowMs : recharged.anchorMs;
    c.Prepare(
         "INSERT INTO balances (player_id, code, balance, recharge_from_ms) VALUES (?1, ?2, ?3, ?4) "
         "ON CONFLICT (player_id, code) DO UPDATE SET balance = excluded.balance, "
         "recharge_from_ms = excluded.recharge_from_ms")
        .Bind(1, playerId)
        .Bind(2, currency.code)
        .Bind(3, int64_t{after})
        .Bind(4, anchor)
        .Run();
    // The difference is taken after clamping, so it can be smaller than delta: adding 100 to
    // 2,147,483,600 stops at 2,147,483,647 and reports 47.
    return BalanceChange{after, static_cast<int32_t>(int64_t{after} - before)};
  });
}

// An empty key list means all keys. Under publicOnly, records with another permission are dropped
// silently, so the caller cannot tell them from keys that do not exist.
UserDataSnapshot PlayerStore::ReadUserData(const std::string& playerId, const std::vector<std::string>& keys,
                                           bool publicOnly) {
  const std::set<std::string> wanted(keys.begin(), keys.end());
  return db_.Read([&](Connection& c) {
    UserDataSnapshot snapshot;
    {
      Statement version = c.Prepare("SELECT data_version FROM players WHERE id = ?1");
      version.Bind(1, playerId);
      if (version.Step()) snapshot.version = static_cast<uint32_t>(version.Int(0));
    }
    Statement select = c.Prepare("SELECT key, value, permission, updated_ms FROM user_data WHERE player_id = ?1");
    select.Bind(1, playerId);
    while (select.Step()) {
      std::string key = select.Text(0);
      if (!wanted.empty() && wanted.count(key) == 0) continue;
      UserDataRecord record{select.Text(1), select.Text(2), select.Int(3)};
      if (publicOnly && record.permission != "Public") continue;
      snapshot.data.emplace(std::move(key), std::move(record));
    }
    return snapshot;
  });
}

// A key with a value is inserted or replaced, and one without is deleted; an empty string is still
// a value and is stored. The one permission in the update applies to each key written, replacing
// what the key had before.
uint32_t PlayerStore::WriteUserData(const std::string& playerId, const UserDataUpdate& update, int64_t nowMs) {
  return db_.Write([&](Connection& c) {
    for (const auto& [key, value] : update.changes) {
      if (value) {
        c.Prepare(
             "INSERT INTO user_data (player_id, key, value, permission, updated_ms) VALUES (?1, ?2, ?3, ?4, ?5) "
             "ON CONFLICT (player_id, key) DO UPDATE SET value = excluded.value, permission = excluded.permission, "
             "updated_ms = excluded.updated_ms")
            .Bind(1, playerId)
            .Bind(2, key)
            .Bind(3, *value)
            .Bind(4, update.permission)
            .Bind(5, nowMs)
            .Run();
      } else {
        c.Prepare("DELETE FROM user_data WHERE player_id = ?1 AND key = ?2").Bind(1, playerId).Bind(2, key).Run();
      }
    }
    // Goes up once per call however many keys changed: three changes at version 4 give 5. An empty
    // update or the deletion of a missing key raises it too.
    Statement bump =
        c.Prepare("UPDATE players SET data_version = data_version + 1 WHERE id = ?1 RETURNING data_version");
    bump.Bind(1, playerId);
    // RETURNING yields no row when the UPDATE matched no player, which is how an unknown id is
    // noticed.
    if (!bump.Step()) throw StoreError("user data written for an unknown player");
    return static_cast<uint32_t>(bump.Int(0));
  });
}

// The check and the update share one Write call. Without unique, the name is set even if another
// player has it.
PlayerStore::NameChange PlayerStore::SetDisplayName(const std::string& playerId, const std::string& name, bool unique) {
  return db_.Write([&](Connection& c) {
    if (unique) {
      // Leaving out the player's own row lets them keep their name or change only its letter case,
      // such as "ann" to "Ann".
      Statement taken = c.Prepare("SELECT 1 FROM players WHERE display_name = ?1 COLLATE NOCASE AND id <> ?2 LIMIT 1");
      taken.Bind(1, name).Bind(2, playerId);
      if (taken.Step()) return NameChange::Taken;
    }
    c.Prepare("UPDATE players SET display_name = ?2 WHERE id = ?1").Bind(1, playerId).Bind(2, name).Run();
    return NameChange::Changed;
  });
}

}  // namespace exitrow::server
