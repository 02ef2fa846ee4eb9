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
constexpr int kSchemaVersion = 1;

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

constexpr const char* kAccountColumns = "id, title_player_id, created_ms, last_login_ms, display_name";

PlayerAccount ReadAccount(const Statement& row) {
  PlayerAccount account;
  account.id = row.Text(0);
  account.title_player_id = row.Text(1);
  account.created_ms = row.Int(2);
  if (!row.IsNull(3)) account.last_login_ms = row.Int(3);
  if (!row.IsNull(4)) account.display_name = row.Text(4);
  return account;
}

int32_t ClampToInt32(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

bool Recharges(const CurrencyConfig& currency) { return currency.recharge_rate > 0 && currency.recharge_max > 0; }

int64_t RechargePeriodMs(const CurrencyConfig& currency) {
  return std::max<int64_t>(1, kDayMs / currency.recharge_rate);
}

std::optional<PlayerAccount> FindBy(Connection& c, const std::string& sql, const std::string& value) {
  Statement find = c.Prepare(sql);
  find.Bind(1, value);
  if (!find.Step()) return std::nullopt;
  return ReadAccount(find);
}

}  // namespace

RechargeResult ApplyRecharge(int64_t balance, int64_t anchor_ms, int64_t now_ms, const CurrencyConfig& currency) {
  if (!Recharges(currency)) return {balance, anchor_ms};
  if (balance >= currency.recharge_max) return {balance, now_ms};
  if (now_ms <= anchor_ms) return {balance, anchor_ms};
  const int64_t period = RechargePeriodMs(currency);
  const int64_t units = (now_ms - anchor_ms) / period;
  if (balance + units >= currency.recharge_max) return {currency.recharge_max, now_ms};
  return {balance + units, anchor_ms + units * period};
}

PlayerStore::PlayerStore(const std::filesystem::path& data_dir, const TitleConfig& title)
    : title_(title), db_([&] {
        std::error_code error;
        if (!std::filesystem::exists(data_dir, error)) {
          std::filesystem::create_directories(data_dir, error);
          if (error) throw StoreUnwritable(fmt::format("cannot create {}: {}", data_dir.string(), error.message()));
          // Only its owner needs to read the players' data.
          std::filesystem::permissions(data_dir, std::filesystem::perms::owner_all, error);
        }
        return FileFor(data_dir, title);
      }()) {
  db_.Write([](Connection& c) {
    if (const std::string verdict = c.QueryText("PRAGMA quick_check"); verdict != "ok") {
      throw StoreDamaged("the database is damaged: " + verdict);
    }
    Statement read_version = c.Prepare("PRAGMA user_version");
    const int64_t version = read_version.Step() ? read_version.Int(0) : 0;
    if (version > kSchemaVersion) {
      throw StoreError(fmt::format("the data folder was written by a newer server (schema {})", version));
    }
    c.Exec(kSchema);
    c.Exec(fmt::format("PRAGMA user_version={}", kSchemaVersion).c_str());
  });
}

std::filesystem::path PlayerStore::FileFor(const std::filesystem::path& data_dir, const TitleConfig& title) {
  return data_dir / fmt::format("title-{}.sqlite3", title.title_id);
}

LoginOutcome PlayerStore::LoginWithDevice(const std::string& device_digest, bool create_account, int64_t now_ms,
                                          const std::string& ticket_digest, int64_t expires_ms) {
  return db_.Write([&](Connection& c) {
    LoginOutcome outcome;
    if (auto found =
            FindBy(c, fmt::format("SELECT {} FROM players WHERE device_digest = ?1", kAccountColumns), device_digest)) {
      outcome.account = std::move(*found);
    } else {
      if (!create_account) {
        outcome.status = LoginOutcome::Status::AccountNotFound;
        return outcome;
      }
      if (title_.disable_player_creation) {
        outcome.status = LoginOutcome::Status::CreationDisabled;
        return outcome;
      }
      PlayerAccount& account = outcome.account;
      // 64 random bits each; a clash is astronomically unlikely, but cheap to rule out.
      do {
        account.id = RandomHex(8);
        account.title_player_id = RandomHex(8);
        Statement clash = c.Prepare("SELECT 1 FROM players WHERE id = ?1 OR title_player_id = ?2");
        clash.Bind(1, account.id).Bind(2, account.title_player_id);
        if (!clash.Step()) break;
      } while (true);
      account.created_ms = now_ms;
      c.Prepare("INSERT INTO players (id, device_digest, title_player_id, created_ms) VALUES (?1, ?2, ?3, ?4)")
          .Bind(1, account.id)
          .Bind(2, device_digest)
          .Bind(3, account.title_player_id)
          .Bind(4, now_ms)
          .Run();
      for (const auto& currency : title_.currencies) {
        c.Prepare("INSERT INTO balances (player_id, code, balance, recharge_from_ms) VALUES (?1, ?2, ?3, ?4)")
            .Bind(1, account.id)
            .Bind(2, currency.code)
            .Bind(3, int64_t{currency.initial_deposit})
            .Bind(4, now_ms)
            .Run();
      }
      outcome.newly_created = true;
    }
    outcome.previous_login_ms = outcome.account.last_login_ms;
    outcome.account.last_login_ms = now_ms;
    c.Prepare("UPDATE players SET last_login_ms = ?2 WHERE id = ?1").Bind(1, outcome.account.id).Bind(2, now_ms).Run();
    c.Prepare("DELETE FROM sessions WHERE expires_ms <= ?1").Bind(1, now_ms).Run();
    c.Prepare("INSERT INTO sessions (ticket_digest, player_id, expires_ms) VALUES (?1, ?2, ?3)")
        .Bind(1, ticket_digest)
        .Bind(2, outcome.account.id)
        .Bind(3, expires_ms)
        .Run();
    // The new session stays whatever the clock says; of the rest, those that expire last.
    c.Prepare(
         "DELETE FROM sessions WHERE player_id = ?1 AND ticket_digest <> ?2 AND ticket_digest NOT IN "
         "(SELECT ticket_digest FROM sessions WHERE player_id = ?1 AND ticket_digest <> ?2 "
         "ORDER BY expires_ms DESC LIMIT ?3)")
        .Bind(1, outcome.account.id)
        .Bind(2, ticket_digest)
        .Bind(3, int64_t{kMaxSessionsPerPlayer - 1})
        .Run();
    return outcome;
  });
}

std::optional<std::string> PlayerStore::PlayerForTicket(const std::string& ticket_digest, int64_t now_ms) {
  return db_.Read([&](Connection& c) -> std::optional<std::string> {
    Statement find = c.Prepare("SELECT player_id FROM sessions WHERE ticket_digest = ?1 AND expires_ms > ?2");
    find.Bind(1, ticket_digest).Bind(2, now_ms);
    if (!find.Step()) return std::nullopt;
    return find.Text(0);
  });
}

std::optional<PlayerAccount> PlayerStore::FindPlayer(const std::string& player_id) {
  return db_.Read([&](Connection& c) {
    return FindBy(c, fmt::format("SELECT {} FROM players WHERE id = ?1", kAccountColumns), player_id);
  });
}

std::optional<PlayerAccount> PlayerStore::FindPlayerByDisplayName(const std::string& name) {
  return db_.Read([&](Connection& c) {
    return FindBy(c, fmt::format("SELECT {} FROM players WHERE display_name = ?1 COLLATE NOCASE", kAccountColumns),
                  name);
  });
}

std::map<std::string, CurrencyBalance> PlayerStore::Balances(const std::string& player_id, int64_t now_ms) {
  struct Stored {
    int64_t balance;
    int64_t anchor_ms;
  };
  const auto stored = db_.Read([&](Connection& c) {
    std::map<std::string, Stored> rows;
    Statement select = c.Prepare("SELECT code, balance, recharge_from_ms FROM balances WHERE player_id = ?1");
    select.Bind(1, player_id);
    while (select.Step()) rows[select.Text(0)] = Stored{select.Int(1), select.Int(2)};
    return rows;
  });
  std::map<std::string, CurrencyBalance> balances;
  for (const auto& currency : title_.currencies) {
    const auto it = stored.find(currency.code);
    const Stored row = it != stored.end() ? it->second : Stored{currency.initial_deposit, now_ms};
    const RechargeResult now = ApplyRecharge(row.balance, row.anchor_ms, now_ms, currency);
    CurrencyBalance& balance = balances[currency.code];
    balance.balance = ClampToInt32(now.balance);
    if (Recharges(currency)) {
      RechargeState state;
      state.recharge_max = currency.recharge_max;
      if (now.balance >= currency.recharge_max) {
        state.recharge_time_ms = now_ms;
      } else {
        state.recharge_time_ms = now.anchor_ms + RechargePeriodMs(currency);
        state.seconds_to_recharge = static_cast<int32_t>((state.recharge_time_ms - now_ms + 999) / 1000);
      }
      balance.recharge = state;
    }
  }
  return balances;
}

BalanceChange PlayerStore::ChangeBalance(const std::string& player_id, const CurrencyConfig& currency, int64_t delta,
                                         int64_t now_ms) {
  return db_.Write([&](Connection& c) {
    int64_t balance = currency.initial_deposit;
    int64_t anchor_ms = now_ms;
    {
      Statement select = c.Prepare("SELECT balance, recharge_from_ms FROM balances WHERE player_id = ?1 AND code = ?2");
      select.Bind(1, player_id).Bind(2, currency.code);
      if (select.Step()) {
        balance = select.Int(0);
        anchor_ms = select.Int(1);
      }
    }
    const RechargeResult recharged = ApplyRecharge(balance, anchor_ms, now_ms, currency);
    const int32_t before = ClampToInt32(recharged.balance);
    const int32_t after = ClampToInt32(int64_t{before} + delta);
    // A balance that reaches the recharge cap starts accruing again only once it drops below it.
    const int64_t anchor = Recharges(currency) && after >= currency.recharge_max ? now_ms : recharged.anchor_ms;
    c.Prepare(
         "INSERT INTO balances (player_id, code, balance, recharge_from_ms) VALUES (?1, ?2, ?3, ?4) "
         "ON CONFLICT (player_id, code) DO UPDATE SET balance = excluded.balance, "
         "recharge_from_ms = excluded.recharge_from_ms")
        .Bind(1, player_id)
        .Bind(2, currency.code)
        .Bind(3, int64_t{after})
        .Bind(4, anchor)
        .Run();
    return BalanceChange{after, static_cast<int32_t>(int64_t{after} - before)};
  });
}

UserDataSnapshot PlayerStore::ReadUserData(const std::string& player_id, const std::vector<std::string>& keys,
                                           bool public_only) {
  const std::set<std::string> wanted(keys.begin(), keys.end());
  return db_.Read([&](Connection& c) {
    UserDataSnapshot snapshot;
    {
      Statement version = c.Prepare("SELECT data_version FROM players WHERE id = ?1");
      version.Bind(1, player_id);
      if (version.Step()) snapshot.version = static_cast<uint32_t>(version.Int(0));
    }
    Statement select = c.Prepare("SELECT key, value, permission, updated_ms FROM user_data WHERE player_id = ?1");
    select.Bind(1, player_id);
    while (select.Step()) {
      std::string key = select.Text(0);
      if (!wanted.empty() && wanted.count(key) == 0) continue;
      UserDataRecord record{select.Text(1), select.Text(2), select.Int(3)};
      if (public_only && record.permission != "Public") continue;
      snapshot.data.emplace(std::move(key), std::move(record));
    }
    return snapshot;
  });
}

uint32_t PlayerStore::WriteUserData(const std::string& player_id, const UserDataUpdate& update, int64_t now_ms) {
  return db_.Write([&](Connection& c) {
    for (const auto& [key, value] : update.changes) {
      if (value) {
        c.Prepare(
             "INSERT INTO user_data (player_id, key, value, permission, updated_ms) VALUES (?1, ?2, ?3, ?4, ?5) "
             "ON CONFLICT (player_id, key) DO UPDATE SET value = excluded.value, permission = excluded.permission, "
             "updated_ms = excluded.updated_ms")
            .Bind(1, player_id)
            .Bind(2, key)
            .Bind(3, *value)
            .Bind(4, update.permission)
            .Bind(5, now_ms)
            .Run();
      } else {
        c.Prepare("DELETE FROM user_data WHERE player_id = ?1 AND key = ?2").Bind(1, player_id).Bind(2, key).Run();
      }
    }
    Statement bump =
        c.Prepare("UPDATE players SET data_version = data_version + 1 WHERE id = ?1 RETURNING data_version");
    bump.Bind(1, player_id);
    if (!bump.Step()) throw StoreError("user data written for an unknown player");
    return static_cast<uint32_t>(bump.Int(0));
  });
}

PlayerStore::NameChange PlayerStore::SetDisplayName(const std::string& player_id, const std::string& name,
                                                    bool unique) {
  return db_.Write([&](Connection& c) {
    if (unique) {
      Statement taken = c.Prepare("SELECT 1 FROM players WHERE display_name = ?1 COLLATE NOCASE AND id <> ?2 LIMIT 1");
      taken.Bind(1, name).Bind(2, player_id);
      if (taken.Step()) return NameChange::Taken;
    }
    c.Prepare("UPDATE players SET display_name = ?2 WHERE id = ?1").Bind(1, player_id).Bind(2, name).Run();
    return NameChange::Changed;
  });
}

}  // namespace exitrow::server
