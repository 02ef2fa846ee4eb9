/*
 * Answers the backend's client calls. Call looks the name up, turns the session ticket into a
 * player id where the call needs one, counts the call against its caller's rate window, and hands
 * player and body to the method of the same name. Handlers that take parameters gather field
 * problems in a RequestFields, report them together at Check, and only then touch the store.
 * Refusals leave as ApiException. Login issues the ticket that later calls present, and the store
 * receives only digests of tickets and device ids. The rate windows are state shared between
 * calls, guarded by a mutex.
 */
#include "server/client_api.h"

#include "base/json_text.h"
#include "base/log.h"
#include "platform/backend_api.h"
#include "server/api_error.h"
#include "server/request_fields.h"
#include "server/secrets.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>
#include <set>

namespace exitrow::server {
namespace {

using nlohmann::json;

constexpr size_t kMaxTicketLength = 1024;
constexpr size_t kMaxDeviceIdLength = 256;
// Both display name limits count code points, not bytes, so a name in a non-Latin script gets the
// same room as a Latin one.
constexpr size_t kMinDisplayName = 3;
constexpr size_t kMaxDisplayName = 25;
// Upper bound for currency amounts. Its negation also fits in 32 bits, so a subtraction can simply
// flip the sign.
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

// The flags of InfoRequestParameters, read once so a wrong type is reported before anything else.
struct InfoRequest {
  bool accountInfo = false;
  bool inventory = false;
  bool virtualCurrency = false;
  bool userData = false;
  bool readOnlyData = false;
  bool characterInventories = false;
  bool characterList = false;
  bool titleData = false;
  bool statistics = false;
  bool profile = false;
  std::vector<std::string> userDataKeys;
  // Empty means the whole title data, not none of it; see TitleDataFor.
  std::vector<std::string> titleDataKeys;
  // Tells a missing ProfileConstraints from one that sets no flag: without constraints the profile
  // shows the display name by default, with them only if ShowDisplayName is true.
  bool constraintsGiven = false;
  std::set<std::string> shown;  // Show* flags set to true
};

// Reads the nested object with its own RequestFields and never calls Check on it. Problems are
// copied to the outer fields instead, so the login's single Check reports outer and nested ones
// together.
InfoRequest ReadInfoRequest(const json& object, RequestFields& outer) {
  RequestFields fields(object);
  InfoRequest info;
  info.accountInfo = fields.Flag("GetUserAccountInfo");
  info.inventory = fields.Flag("GetUserInventory");
  info.virtualCurrency = fields.Flag("GetUserVirtualCurrency");
  info.userData = fields.Flag("GetUserData");
  info.readOnlyData = fields.Flag("GetUserReadOnlyData");
  info.characterInventories = fields.Flag("GetCharacterInventories");
  info.characterList = fields.Flag("GetCharacterList");
  info.titleData = fields.Flag("GetTitleData");
  info.statistics = fields.Flag("GetPlayerStatistics");
  info.profile = fields.Flag("GetPlayerProfile");
  info.userDataKeys = fields.Strings("UserDataKeys").value_or(std::vector<std::string>{});
  info.titleDataKeys = fields.Strings("TitleDataKeys").value_or(std::vector<std::string>{});
  // These two lists are read but not kept: the login answers read-only data and statistics as
  // empty whatever keys are named.
  fields.Strings("UserReadOnlyDataKeys");
  fields.Strings("PlayerStatisticNames");
  if (const json* constraints = fields.Object("ProfileConstraints")) {
    info.constraintsGiven = true;
    for (const auto& [key, value] : constraints->items()) {
      // A null flag counts as not given. A false flag, or a true one whose name does not start
      // with "Show", is accepted and has no effect.
      if (value.is_null()) continue;
      if (!value.is_boolean()) {
        fields.Fail("ProfileConstraints", fmt::format("{} must be true or false", key));
      } else if (value.get<bool>() && key.rfind("Show", 0) == 0) {
        info.shown.insert(key);
      }
    }
  }
  // Report nested problems under the outer field's name, as "Outer.Inner".
  for (const auto& [name, problems] : fields.Details())
    for (const auto& problem : problems) outer.Fail("InfoRequestParameters." + name, problem);
  return info;
}

// Counts the bytes that do not have the UTF-8 continuation form 10xxxxxx. "é" is the bytes C3 A9:
// C3 counts, A9 does not, so the length is 1. The text is not checked for being valid UTF-8.
size_t CodePoints(std::string_view text) {
  return static_cast<size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string Trim(std::string_view text) {
  // The cast matters: std::isspace is undefined for negative values, which bytes above 0x7F have
  // where char is signed.
  const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return std::string(text);
}

// Works byte by byte, so it folds single-byte letters only; the bytes of a multi-byte UTF-8
// character are not treated as one letter.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

json EntityKey(const std::string& id) {
  return json{{"Id", id}, {"Type", "title_player_account"}, {"TypeString", "title_player_account"}};
}

}  // namespace

ClientApi::ClientApi(const TitleConfig& title, PlayerStore& store, Clock clock)
    : title_(title), store_(store), clock_(std::move(clock)) {}

bool ClientApi::IsCall(std::string_view call) { return platform::backend_api::FindCall(call) != nullptr; }

int64_t ClientApi::Now() const { return ToMillis(clock_()); }

// Authentication comes before throttling because the player id it yields is the key of the rate
// window. Calls that need no ticket run with an empty player and are counted by LoginCaller
// instead.
json ClientApi::Call(std::string_view call, std::string_view authorization, const json& body) {
  using platform::backend_api::Call;
  const platform::backend_api::CallInfo* info = platform::backend_api::FindCall(call);
  if (info == nullptr) throw ApiException(errors::InvalidApiEndpoint());
  const std::string player = info->needsTicket ? Authenticate(authorization) : std::string();
  Throttle(player.empty() ? LoginCaller(body) : player);
  switch (info->id) {
// One case per entry of EXITROW_BACKEND_CALLS, each calling the ClientApi method with the entry's
// name. A call added to that list therefore needs a method of the same name taking player and
// body, or this does not compile.
#define EXITROW_HANDLE_CALL(name, request, result, ticket, resendable) \
  case Call::name:                                                     \
    return name(player, body);
    EXITROW_BACKEND_CALLS(EXITROW_HANDLE_CALL)
#undef EXITROW_HANDLE_CALL
  }
  // Reached only if an id in the table matches no case; it gets the same answer as an unknown
  // name.
  throw ApiException(errors::InvalidApiEndpoint());
}

// A login counts against its device, so another device's logins cannot use up a player's; one
// that names no device shares a window with the others that do not.
std::string ClientApi::LoginCaller(const json& body) {
  // This runs before the handler has validated the body. On a body that is not an object, find
  // returns end(), so such a request joins the shared "login" window and is judged later.
  const auto device = body.find("AndroidDeviceId");
  if (device == body.end() || !device->is_string()) return "login";
  return "device " + Digest(device->get_ref<const std::string&>());
}

// Fixed-window counter per caller: a window opens with the first call after the previous one has
// run out, and calls beyond the limit throw until it ends. A limit of zero or less switches
// throttling off.
void ClientApi::Throttle(const std::string& caller) {
  if (title_.rateLimitCalls <= 0) return;
  const int64_t now = Now();
  const int64_t window = std::chrono::duration_cast<std::chrono::milliseconds>(title_.rateLimitWindow).count();
  // Held to the end, because pruning, the threshold and the counter must change together when
  // calls run in parallel.
  std::lock_guard lock(throttleMutex_);
  // Every new device adds a window: the ones that have passed go now and then, as rarely as the
  // count grows.
  if (windows_.size() >= pruneAt_) {
    // Dropping a window that has passed loses nothing, as its caller's next call would reset it
    // anyway. This must stay ahead of the lookup below, whose references point into the map.
    std::erase_if(windows_, [&](const auto& entry) { return now - entry.second.first >= window; });
    // If 5000 windows are still running after the prune, the next one waits for 10000, or for
    // kPruneAtLeast if that is larger. Scanning the whole map thus stays rare even when few
    // entries can go.
    pruneAt_ = std::max(kPruneAtLeast, 2 * windows_.size());
  }
  // A new caller gets a zeroed entry. Its start lies so far in the past that the next test opens a
  // fresh window at once.
  auto& [start, calls] = windows_[caller];
  if (now - start >= window) {
    start = now;
    calls = 0;
  }
  // With a limit of 3, calls one to three return here and the fourth goes on to the error. Refused
  // calls are counted too, but they do not move the start, so retrying early does not lengthen the
  // wait.
  if (++calls <= title_.rateLimitCalls) return;
  const int64_t leftMs = start + window - now;
  // Rounded up so that a client waiting the stated time does not come back too early: 6800 ms left
  // gives (6800 + 999) / 1000 = 7 seconds, and 1 ms left gives 1.
  throw ApiException(errors::RateLimitExceeded(static_cast<int>((leftMs + 999) / 1000)));
}

// Finds the player by the ticket's digest, the form in which login stored it. Missing, overlong
// and unknown tickets get the same error, and the length is tested before anything is hashed or
// looked up.
std::string ClientApi::Authenticate(std::string_view ticket) {
  if (ticket.empty() || ticket.size() > kMaxTicketLength) throw ApiException(errors::NotAuthenticated());
  auto player = store_.PlayerForTicket(Digest(ticket), Now());
  if (!player) throw ApiException(errors::NotAuthenticated());
  return *player;
}

// Validates everything first, then logs in through the store, then builds the answer. The player
// argument is unnamed because no player is known yet.
json ClientApi::LoginWithAndroidDeviceID(const std::string&, const json& body) {
  RequestFields fields(body);
  const auto titleId = fields.String("TitleId");
  const auto deviceId = fields.String("AndroidDeviceId");
  fields.String("AndroidDevice");
  fields.String("OS");
  const bool createAccount = fields.Flag("CreateAccount");
  InfoRequest info;
  const json* infoObject = fields.Object("InfoRequestParameters");
  if (infoObject != nullptr) info = ReadInfoRequest(*infoObject, fields);
  fields.Require("TitleId", titleId.has_value());
  fields.Require("AndroidDeviceId", deviceId.has_value());
  if (deviceId && (deviceId->empty() || deviceId->size() > kMaxDeviceIdLength)) {
    fields.Fail("AndroidDeviceId", fmt::format("must be 1 to {} characters", kMaxDeviceIdLength));
  }
  // Required fields are dereferenced right after this, which relies on Check throwing when one of
  // them is missing.
  fields.Check();
  if (*titleId != title_.titleId) throw ApiException(errors::InvalidTitleId());
  // Profile fields the title does not open to clients fail the whole login, before it changes anything.
  if (info.profile) {
    for (const auto& flag : info.shown) {
      if (title_.clientProfileOptions.count(flag) == 0) {
        throw ApiException(errors::RequestViewConstraintParamsNotAllowed(flag));
      }
    }
  }

  // Taken once, so the login time, the ticket's expiry and the profile's LastLogin agree with each
  // other.
  const int64_t now = Now();
  const int64_t expires = now + std::chrono::duration_cast<std::chrono::milliseconds>(title_.ticketLifetime).count();
  const std::string ticket = NewSessionTicket();
  // The store gets the digests of the device id and the ticket; the ticket itself goes only into
  // the answer. Both failure outcomes must be handled before the account is used.
  const LoginOutcome outcome = store_.LoginWithDevice(Digest(*deviceId), createAccount, now, Digest(ticket), expires);
  if (outcome.status == LoginOutcome::Status::AccountNotFound) throw ApiException(errors::AccountNotFound());
  if (outcome.status == LoginOutcome::Status::CreationDisabled) throw ApiException(errors::PlayerCreationDisabled());
  const PlayerAccount& account = outcome.account;
  eng::Log::Info("login {} device {}{}", account.id, eng::Redact(*deviceId),
                 outcome.newlyCreated ? " (new account)" : "");

  json data = {
      {"SessionTicket", ticket},
      {"PlayFabId", account.id},
      {"NewlyCreated", outcome.newlyCreated},
      {"LastLoginTime", outcome.previousLoginMs ? FormatTimestamp(*outcome.previousLoginMs) : kNeverTimestamp},
      {"EntityToken",
       {{"EntityToken", NewSessionTicket()},
        {"TokenExpiration", FormatTimestamp(expires)},
        {"Entity", EntityKey(account.titlePlayerId)}}},
      {"SettingsForUser", {{"NeedsAttribution", false}, {"GatherDeviceInfo", true}, {"GatherFocusInfo", true}}},
      {"TreatmentAssignment", {{"Variants", json::array()}, {"Variables", json::array()}}},
  };
  // Without InfoRequestParameters the answer has no InfoResultPayload at all; with an empty object
  // it has an empty one.
  if (infoObject == nullptr) return data;

  json payload = json::object();
  if (info.accountInfo) payload["AccountInfo"] = AccountInfoJson(account);
  if (info.inventory) payload["UserInventory"] = json::array();
  if (info.virtualCurrency) {
    // CurrencyJson fills this while returning the balances, so it may be moved into the payload
    // only after that call.
    json recharge = json::object();
    payload["UserVirtualCurrency"] = CurrencyJson(account.id, recharge);
    payload["UserVirtualCurrencyRechargeTimes"] = std::move(recharge);
  }
  if (info.userData) {
    // The last argument is false because players read their own data here, private records
    // included.
    const UserDataSnapshot snapshot = store_.ReadUserData(account.id, info.userDataKeys, false);
    payload["UserData"] = UserDataJson(snapshot);
    payload["UserDataVersion"] = snapshot.version;
  }
  if (info.readOnlyData) {
    payload["UserReadOnlyData"] = json::object();
    payload["UserReadOnlyDataVersion"] = 0;
  }
  if (info.characterInventories) payload["CharacterInventories"] = json::array();
  if (info.characterList) payload["CharacterList"] = json::array();
  if (info.titleData) payload["TitleData"] = TitleDataFor(info.titleDataKeys);
  if (info.statistics) payload["PlayerStatistics"] = json::array();
  // A player's profile comes into being with the account, so the login that creates it has none.
  if (info.profile && !outcome.newlyCreated) {
    const auto shows = [&](const char* flag) { return info.shown.count(flag) > 0; };
    json profile = {{"PlayerId", account.id}, {"TitleId", title_.titleId}};
    // The one field shown by default. Without constraints the profile holds it if the player has a
    // name; with {"ShowCreated": true} the profile holds Created and no name.
    if ((!info.constraintsGiven || shows("ShowDisplayName")) && account.displayName) {
      profile["DisplayName"] = *account.displayName;
    }
    if (shows("ShowCreated")) profile["Created"] = FormatTimestamp(account.createdMs);
    // The time of this login, unlike LastLoginTime above, which gives the one before it.
    if (shows("ShowLastLogin")) profile["LastLogin"] = FormatTimestamp(now);
    if (shows("ShowOrigination")) profile["Origination"] = "Android";
    if (shows("ShowLocations")) {
      profile["Locations"] =
          json::array({{{"CountryCode", title_.countryCode}, {"ContinentCode", title_.continentCode}}});
    }
    payload["PlayerProfile"] = std::move(profile);
  }
  data["InfoResultPayload"] = std::move(payload);
  return data;
}

// No keys selects everything. Named keys the title does not define are left out without an error,
// so asking for only unknown keys yields an empty object.
json ClientApi::TitleDataFor(const std::vector<std::string>& keys) const {
  json data = json::object();
  if (keys.empty()) {
    for (const auto& [key, value] : title_.titleData) data[key] = value;
    return data;
  }
  for (const auto& key : keys) {
    if (const auto it = title_.titleData.find(key); it != title_.titleData.end()) data[key] = it->second;
  }
  return data;
}

json ClientApi::GetTitleData(const std::string&, const json& body) {
  RequestFields fields(body);
  const auto keys = fields.Strings("Keys");
  fields.String("OverrideLabel");
  fields.Check();
  return json{{"Data", TitleDataFor(keys.value_or(std::vector<std::string>{}))}};
}

// Returns the balances by currency code and adds the recharge details to rechargeTimes as it goes.
// Currencies that do not recharge appear in the balances only.
json ClientApi::CurrencyJson(const std::string& player, json& rechargeTimes) {
  json balances = json::object();
  for (const auto& [code, balance] : store_.Balances(player, Now())) {
    balances[code] = balance.balance;
    if (balance.recharge) {
      rechargeTimes[code] = {{"SecondsToRecharge", balance.recharge->secondsToRecharge},
                             {"RechargeTime", FormatTimestamp(balance.recharge->rechargeTimeMs)},
                             {"RechargeMax", balance.recharge->rechargeMax}};
    }
  }
  return balances;
}

json ClientApi::GetUserInventory(const std::string& player, const json&) {
  if (title_.legacyEconomyDisabled) throw ApiException(errors::LegacyEconomyDisabled("GetUserInventory"));
  json recharge = json::object();
  json balances = CurrencyJson(player, recharge);
  return json{{"Inventory", json::array()},
              {"VirtualCurrency", std::move(balances)},
              {"VirtualCurrencyRechargeTimes", std::move(recharge)}};
}

json ClientApi::AddUserVirtualCurrency(const std::string& player, const json& body) {
  return ModifyCurrency(player, body, true);
}

json ClientApi::SubtractUserVirtualCurrency(const std::string& player, const json& body) {
  return ModifyCurrency(player, body, false);
}

// Shared by both currency calls. Whether the title permits the call is settled before the body is
// read, so a forbidden call gets that error even when its parameters are wrong.
json ClientApi::ModifyCurrency(const std::string& player, const json& body, bool add) {
  const char* call = add ? "AddUserVirtualCurrency" : "SubtractUserVirtualCurrency";
  if (title_.legacyEconomyDisabled) throw ApiException(errors::LegacyEconomyDisabled(call));
  if (!(add ? title_.allowClientAddCurrency : title_.allowClientSubtractCurrency)) {
    throw ApiException(errors::ApiNotEnabledForGameClientAccess(call));
  }
  RequestFields fields(body);
  const auto code = fields.String("VirtualCurrency");
  // A negative amount would turn one call into the other; refuse it rather than guess.
  const auto amount = fields.Integer("Amount", 0, kInt32Max);
  fields.Require("VirtualCurrency", code.has_value());
  fields.Require("Amount", amount.has_value());
  fields.Check();
  const CurrencyConfig* currency = title_.FindCurrency(*code);
  if (currency == nullptr) throw ApiException(errors::InvalidVirtualCurrency(*code));
  // The store takes a signed change: subtracting 50 passes -50. The reply is built from what the
  // store reports back, not from the requested amount.
  const BalanceChange change = store_.ChangeBalance(player, *currency, add ? *amount : -*amount, Now());
  return json{{"PlayFabId", player},
              {"VirtualCurrency", currency->code},
              {"BalanceChange", change.change},
              {"Balance", change.balance}};
}

json ClientApi::UserDataJson(const UserDataSnapshot& snapshot) {
  json data = json::object();
  for (const auto& [key, record] : snapshot.data) {
    data[key] = {
        {"Value", record.value}, {"LastUpdated", FormatTimestamp(record.updatedMs)}, {"Permission", record.permission}};
  }
  return data;
}

json ClientApi::GetUserData(const std::string& player, const json& body) {
  RequestFields fields(body);
  const auto keys = fields.Strings("Keys");
  const auto target = fields.String("PlayFabId");
  const auto ifChanged = fields.Integer("IfChangedFromDataVersion", 0, std::numeric_limits<uint32_t>::max());
  fields.Check();
  // Another player's data is readable only where that player made it public.
  const bool other = target && *target != player;
  if (other && !store_.FindPlayer(*target)) throw ApiException(errors::AccountNotFound());
  UserDataSnapshot snapshot =
      store_.ReadUserData(other ? *target : player, keys.value_or(std::vector<std::string>{}), other);
  // The client already has this version, so only the data is dropped and the version still goes
  // out. At version 7, a request with 7 gets empty Data and one with 6 gets the records.
  if (ifChanged && snapshot.version <= *ifChanged) snapshot.data.clear();
  return json{{"Data", UserDataJson(snapshot)}, {"DataVersion", snapshot.version}};
}

json ClientApi::UpdateUserData(const std::string& player, const json& body) {
  RequestFields fields(body);
  const auto data = fields.StringMap("Data");
  const auto remove = fields.Strings("KeysToRemove");
  const auto permission = fields.String("Permission");
  if (permission && *permission != "Private" && *permission != "Public") {
    fields.Fail("Permission", "must be \"Private\" or \"Public\"");
  }
  UserDataUpdate update;
  update.permission = permission.value_or("Private");
  // Records one change, where a value of nullopt means removal. Keys are trimmed first, so " a "
  // and "a" are the same change, and a bad key from either list is reported under "Data".
  const auto addKey = [&](const std::string& raw, std::optional<std::string> value) {
    std::string key = Trim(raw);
    if (key.empty() || key.front() == '!') {
      fields.Fail("Data", "keys must not be empty or start with '!'");
      return;
    }
    update.changes[std::move(key)] = std::move(value);
  };
  if (data)
    for (const auto& [key, value] : *data) addKey(key, value);
  // Removals come after the values and overwrite them: a key that stands in both Data and
  // KeysToRemove is removed.
  if (remove)
    for (const auto& key : *remove) addKey(key, std::nullopt);
  fields.Check();

  // Counts the merged changes, so a key given twice counts once and removals count like writes.
  if (update.changes.size() > title_.userDataMaxKeysPerUpdate) {
    throw ApiException(errors::TooManyKeys(title_.userDataMaxKeysPerUpdate));
  }
  // The whole update is checked before the single write below, so one bad entry leaves all the
  // stored data unchanged. Keys are measured in code points and values in bytes; removals have no
  // value to check.
  for (const auto& [key, value] : update.changes) {
    if (CodePoints(key) > title_.userDataMaxKeyLength) {
      throw ApiException(errors::KeyLengthExceeded(key, title_.userDataMaxKeyLength));
    }
    if (!value) continue;
    if (value->size() > title_.userDataMaxValueBytes) {
      throw ApiException(errors::DataLengthExceeded(key, title_.userDataMaxValueBytes));
    }
    if (title_.requireCustomDataJson && !eng::IsJsonText(*value, title_.maxJsonDepth)) {
      throw ApiException(errors::InvalidParams("This title requires user data values to be JSON",
                                               {{"Data", {fmt::format("value of {:.32} is not JSON", key)}}}));
    }
  }
  return json{{"DataVersion", store_.WriteUserData(player, update, Now())}};
}

json ClientApi::AccountInfoJson(const PlayerAccount& account) const {
  // The device id is stored only as a digest, so AndroidDeviceInfo is left out: the id is a login
  // secret, and the player's own device already knows it.
  json titleInfo = {{"Origination", "Android"},
                    {"Created", FormatTimestamp(account.createdMs)},
                    {"FirstLogin", FormatTimestamp(account.createdMs)},
                    {"isBanned", false},
                    {"TitlePlayerAccount", EntityKey(account.titlePlayerId)}};
  // A name or login time the account does not have is left out of the object rather than sent as
  // null.
  if (account.displayName) titleInfo["DisplayName"] = *account.displayName;
  if (account.lastLoginMs) titleInfo["LastLogin"] = FormatTimestamp(*account.lastLoginMs);
  return json{
      {"PlayFabId", account.id}, {"Created", FormatTimestamp(account.createdMs)}, {"TitleInfo", std::move(titleInfo)}};
}

// The first kind of identifier given decides, in the order id, user name or e-mail, display name;
// the others are ignored. With none, the caller's own account is returned.
json ClientApi::GetAccountInfo(const std::string& player, const json& body) {
  RequestFields fields(body);
  const auto byId = fields.String("PlayFabId");
  const auto byUsername = fields.String("Username");
  const auto byEmail = fields.String("Email");
  const auto byName = fields.String("TitleDisplayName");
  fields.Check();
  std::optional<PlayerAccount> account;
  if (byId) {
    account = store_.FindPlayer(*byId);
  } else if (byUsername || byEmail) {
    // Players here have no user names or e-mail addresses.
  } else if (byName) {
    // Where names may repeat, a name does not identify one player, so the lookup is skipped and
    // the call ends in AccountNotFound.
    if (!title_.allowNonUniqueDisplayNames) account = store_.FindPlayerByDisplayName(*byName);
  } else {
    account = store_.FindPlayer(player);
  }
  if (!account) throw ApiException(errors::AccountNotFound());
  return json{{"AccountInfo", AccountInfoJson(*account)}};
}

json ClientApi::UpdateUserTitleDisplayName(const std::string& player, const json& body) {
  RequestFields fields(body);
  const auto name = fields.String("DisplayName");
  fields.Require("DisplayName", name.has_value());
  // Reports at most one problem, the first that applies. Trim serves only as the test for blank
  // names: surrounding spaces count towards the length and are kept in the stored name.
  if (name) {
    const size_t length = CodePoints(*name);
    if (length < kMinDisplayName || length > kMaxDisplayName) {
      fields.Fail("DisplayName", fmt::format("must be {} to {} characters", kMinDisplayName, kMaxDisplayName));
    } else if (std::any_of(name->begin(), name->end(),
                           [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; })) {
      fields.Fail("DisplayName", "must not contain control characters");
    } else if (Trim(*name).empty()) {
      fields.Fail("DisplayName", "must not be blank");
    }
  }
  fields.Check();
  const std::string lowered = Lower(*name);
  for (const auto& word : title_.profaneWords) {
    // Matches anywhere in the name, so "bad" also refuses "Badger". The words are used as
    // configured: one with a capital ASCII letter would never match, and an empty one would refuse
    // every name.
    if (lowered.find(word) != std::string::npos) throw ApiException(errors::ProfaneDisplayName());
  }
  // The last argument asks the store to enforce uniqueness, which is wanted only when the title
  // does not let players share a name.
  if (store_.SetDisplayName(player, *name, !title_.allowNonUniqueDisplayNames) == PlayerStore::NameChange::Taken) {
    throw ApiException(errors::NameNotAvailable());
  }
  return json{{"DisplayName", *name}};
}

}  // namespace exitrow::server
