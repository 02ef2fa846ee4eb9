/*
 * Turns a title's JSON configuration into a checked TitleConfig, stopping at the first problem
 * with a TitleConfigError that says where it is. LoadTitleConfig reads and parses the file, then
 * hands the JSON to ParseTitleConfig, which checks the top level and passes each section on to its
 * own reader. Those share small typed helpers that return a fallback for a missing key and throw
 * for a wrong type or range. A configuration is returned only when everything in it passed.
 */
#include "server/title_config.h"

#include <fmt/format.h>

#include "base/json_text.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

namespace exitrow::server {
namespace {

using nlohmann::json;

// Marked noreturn because the helpers below go straight on to use the value after a failed check
// would have called this, with no else branch.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw TitleConfigError(fmt::format("{}: {}", where, what));
}

// Makes a misspelt setting an error instead of letting it silently take its fallback. A new
// setting therefore has to be added to the list its section passes here as well as being read.
void RejectUnknown(const json& object, const std::string& where, std::initializer_list<const char*> known) {
  for (const auto& item : object.items()) {
    const std::string& key = item.key();
    if (std::none_of(known.begin(), known.end(), [&](const char* name) { return key == name; })) {
      Fail(where, fmt::format("unknown setting \"{}\"", key));
    }
  }
}

// Returns a reference into the given JSON, so the result must not outlive it. A missing key fails
// too, which is why optional sections are tested with contains() before the call.
const json& ObjectAt(const json& object, const char* key, const std::string& where) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_object()) Fail(where, fmt::format("\"{}\" must be an object", key));
  return *it;
}

// Both bounds are inclusive. Only a missing key yields the fallback, which is not range-checked;
// an explicit null fails as not an integer, and so does 5.0, since JSON stores it as a float.
int64_t ReadInt(const json& object, const char* key, const std::string& where, int64_t fallback, int64_t low,
                int64_t high) {
  const auto it = object.find(key);
  if (it == object.end()) return fallback;
  if (!it->is_number_integer()) Fail(where, fmt::format("\"{}\" must be an integer", key));
  // Values above the int64 maximum are held as unsigned and would wrap to negative in the get
  // below, so they are refused first. The cast needs a high that is not negative, as in every call
  // here.
  if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(high)) {
    Fail(where, fmt::format("\"{}\" must be between {} and {}", key, low, high));
  }
  const int64_t value = it->get<int64_t>();
  if (value < low || value > high) Fail(where, fmt::format("\"{}\" must be between {} and {}", key, low, high));
  return value;
}

bool ReadBool(const json& object, const char* key, const std::string& where, bool fallback) {
  const auto it = object.find(key);
  if (it == object.end()) return fallback;
  if (!it->is_boolean()) Fail(where, fmt::format("\"{}\" must be true or false", key));
  return it->get<bool>();
}

// A required string is made by passing an empty fallback and having the caller refuse the empty
// result, as TitleId and CurrencyCode do.
std::string ReadString(const json& object, const char* key, const std::string& where, const std::string& fallback) {
  const auto it = object.find(key);
  if (it == object.end()) return fallback;
  if (!it->is_string()) Fail(where, fmt::format("\"{}\" must be a string", key));
  return it->get<std::string>();
}

std::vector<std::string> ReadStrings(const json& object, const char* key, const std::string& where) {
  const auto it = object.find(key);
  if (it == object.end()) return {};
  if (!it->is_array()) Fail(where, fmt::format("\"{}\" must be a list of strings", key));
  std::vector<std::string> values;
  for (const auto& item : *it) {
    if (!item.is_string()) Fail(where, fmt::format("\"{}\" must be a list of strings", key));
    values.push_back(item.get<std::string>());
  }
  return values;
}

// True for an empty string, so callers check the length themselves. The unsigned char parameter
// matters: passing a negative char to isupper is undefined.
bool IsUpperAlnum(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isupper(c) || std::isdigit(c); });
}

// The fallbacks here apply only when the title has a Settings section. Without one this is not
// called and the fields keep the values TitleConfig starts with, so a default changed here alone
// does not reach such titles.
void ReadSettings(const json& settings, TitleConfig& config) {
  const std::string where = "Settings";
  RejectUnknown(settings, where,
                {"AllowClientToAddVirtualCurrency", "AllowClientToSubtractVirtualCurrency",
                 "DisablePlayerCreationForAndroidDeviceAuth", "AllowNonUniquePlayerDisplayNames",
                 "RequireCustomDataJSONFormat", "ClientProfileOptions", "ProfaneDisplayNameWords",
                 "LegacyEconomyDisabled", "ClientRateLimitCalls", "ClientRateLimitWindowSeconds"});
  config.allowClientAddCurrency = ReadBool(settings, "AllowClientToAddVirtualCurrency", where, false);
  config.allowClientSubtractCurrency = ReadBool(settings, "AllowClientToSubtractVirtualCurrency", where, false);
  config.disablePlayerCreation = ReadBool(settings, "DisablePlayerCreationForAndroidDeviceAuth", where, false);
  config.allowNonUniqueDisplayNames = ReadBool(settings, "AllowNonUniquePlayerDisplayNames", where, false);
  config.requireCustomDataJson = ReadBool(settings, "RequireCustomDataJSONFormat", where, false);
  config.legacyEconomyDisabled = ReadBool(settings, "LegacyEconomyDisabled", where, false);
  config.rateLimitCalls = static_cast<int>(ReadInt(settings, "ClientRateLimitCalls", where, 0, 0, 1000000));
  config.rateLimitWindow =
      std::chrono::seconds(ReadInt(settings, "ClientRateLimitWindowSeconds", where, 60, 1, 24 * 3600));
  for (const auto& flag : ReadStrings(settings, "ClientProfileOptions", where)) {
    // rfind with position 0 can match only at the start, which makes this a prefix test: "ShowX"
    // passes, "XShow" and "show" do not.
    if (flag.rfind("Show", 0) != 0) Fail(where, fmt::format("profile option \"{}\" is not a Show* flag", flag));
    config.clientProfileOptions.insert(flag);
  }
  // Taken by value so the word can be lowered in place; the list holds lower-case words whatever
  // case the file uses.
  for (auto word : ReadStrings(settings, "ProfaneDisplayNameWords", where)) {
    std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::tolower(c); });
    if (word.empty()) Fail(where, "a profane word is empty");
    config.profaneWords.push_back(word);
  }
}

// Each lower bound is 1, so a limit can be neither zero nor negative, and the casts to size_t
// cannot turn a negative into a huge limit.
void ReadLimits(const json& limits, TitleConfig& config) {
  const std::string where = "Limits";
  RejectUnknown(limits, where, {"UserDataMaxKeysPerUpdate", "UserDataMaxKeyLength", "UserDataMaxValueBytes"});
  config.userDataMaxKeysPerUpdate =
      static_cast<size_t>(ReadInt(limits, "UserDataMaxKeysPerUpdate", where, 10, 1, 1000));
  config.userDataMaxKeyLength = static_cast<size_t>(ReadInt(limits, "UserDataMaxKeyLength", where, 128, 1, 4096));
  config.userDataMaxValueBytes =
      static_cast<size_t>(ReadInt(limits, "UserDataMaxValueBytes", where, 10000, 1, 16 * 1024 * 1024));
}

CurrencyConfig ReadCurrency(const json& item, size_t index) {
  const std::string where = fmt::format("VirtualCurrencies[{}]", index);
  if (!item.is_object()) Fail(where, "must be an object");
  RejectUnknown(item, where, {"CurrencyCode", "DisplayName", "InitialDeposit", "RechargeRate", "RechargeMax"});
  CurrencyConfig currency;
  currency.code = ReadString(item, "CurrencyCode", where, "");
  // A missing code arrives as an empty string and fails the length test, so the code is required.
  if (currency.code.size() != 2 || !IsUpperAlnum(currency.code)) {
    Fail(where, "\"CurrencyCode\" must be two upper-case letters or digits");
  }
  if (currency.code == "RM") Fail(where, "\"RM\" is reserved for real money");
  // Read after the code because the code stands in for a missing name.
  currency.displayName = ReadString(item, "DisplayName", where, currency.code);
  // Bounding the reads by the int32 range keeps the casts below lossless. A deposit may be
  // negative; the recharge rate and maximum may not.
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
  currency.initialDeposit = static_cast<int32_t>(ReadInt(item, "InitialDeposit", where, 0, kMin, kMax));
  currency.rechargeRate = static_cast<int32_t>(ReadInt(item, "RechargeRate", where, 0, 0, kMax));
  currency.rechargeMax = static_cast<int32_t>(ReadInt(item, "RechargeMax", where, 0, 0, kMax));
  return currency;
}

}  // namespace

// The pointer leads into the currencies list and is null for an unknown code. It stays good only
// while the list is neither changed nor destroyed.
const CurrencyConfig* TitleConfig::FindCurrency(const std::string& code) const {
  for (const auto& currency : currencies)
    if (currency.code == code) return &currency;
  return nullptr;
}

// Works on JSON already in memory, so its errors name the section but no file; LoadTitleConfig
// adds that.
TitleConfig ParseTitleConfig(const json& root) {
  const std::string where = "title";
  if (!root.is_object()) Fail(where, "the configuration must be a JSON object");
  RejectUnknown(root, where,
                {"TitleId", "SessionTicketLifetimeSeconds", "MaxRequestBodyBytes", "MaxJsonDepth", "PlayerLocation",
                 "Settings", "Limits", "VirtualCurrencies", "TitleData"});
  TitleConfig config;
  config.titleId = ReadString(root, "TitleId", where, "");
  if (config.titleId.empty() || config.titleId.size() > 32 || !IsUpperAlnum(config.titleId)) {
    Fail(where, "\"TitleId\" must be 1 to 32 upper-case letters or digits");
  }
  config.ticketLifetime =
      std::chrono::seconds(ReadInt(root, "SessionTicketLifetimeSeconds", where, 24 * 60 * 60, 1, 365LL * 24 * 3600));
  config.maxBodyBytes =
      static_cast<size_t>(ReadInt(root, "MaxRequestBodyBytes", where, 64 * 1024, 256, 64 * 1024 * 1024));
  config.maxJsonDepth = static_cast<int>(ReadInt(root, "MaxJsonDepth", where, 32, 4, 512));

  if (root.contains("PlayerLocation")) {
    const json& location = ObjectAt(root, "PlayerLocation", where);
    RejectUnknown(location, "PlayerLocation", {"CountryCode", "ContinentCode"});
    // The current values serve as fallbacks, so a location giving only one code leaves the other
    // as it was. Both are then checked, whichever way they were set.
    config.countryCode = ReadString(location, "CountryCode", "PlayerLocation", config.countryCode);
    config.continentCode = ReadString(location, "ContinentCode", "PlayerLocation", config.continentCode);
    // Only the shape is tested, not membership of the ISO list: "ZZ" passes, "us" and "USA" fail.
    const bool countryOk =
        config.countryCode == "Unknown" ||
        (config.countryCode.size() == 2 && std::all_of(config.countryCode.begin(), config.countryCode.end(),
                                                       [](unsigned char c) { return std::isupper(c); }));
    if (!countryOk) Fail("PlayerLocation", "\"CountryCode\" must be two upper-case letters (ISO 3166-1)");
    static const std::set<std::string> kContinents = {"AF", "AN", "AS", "EU", "NA", "OC", "SA", "Unknown"};
    if (kContinents.count(config.continentCode) == 0) {
      Fail("PlayerLocation", "\"ContinentCode\" must be one of AF AN AS EU NA OC SA Unknown");
    }
  }
  if (root.contains("Settings")) ReadSettings(ObjectAt(root, "Settings", where), config);
  if (root.contains("Limits")) ReadLimits(ObjectAt(root, "Limits", where), config);

  if (const auto it = root.find("VirtualCurrencies"); it != root.end()) {
    if (!it->is_array()) Fail(where, "\"VirtualCurrencies\" must be a list");
    for (size_t i = 0; i < it->size(); ++i) {
      CurrencyConfig currency = ReadCurrency((*it)[i], i);
      // The search covers only entries already added, so the later duplicate is the one reported:
      // with codes AA, BB, AA the error names VirtualCurrencies[2].
      if (config.FindCurrency(currency.code) != nullptr) {
        Fail(fmt::format("VirtualCurrencies[{}]", i), fmt::format("currency \"{}\" is defined twice", currency.code));
      }
      config.currencies.push_back(std::move(currency));
    }
  }

  if (root.contains("TitleData")) {
    // A value may be written as JSON in the file for readability; clients always get text.
    for (const auto& [key, value] : ObjectAt(root, "TitleData", where).items()) {
      // The empty test has to stay first, since front() and back() are undefined on an empty
      // string. Spaces inside a key are allowed: "a b" passes, " a" and "a " fail.
      if (key.empty() || key.front() == '!' || std::isspace(static_cast<unsigned char>(key.front())) ||
          std::isspace(static_cast<unsigned char>(key.back()))) {
        Fail("TitleData", fmt::format("key \"{}\" must be trimmed, not empty and not start with '!'", key));
      }
      if (value.is_null()) Fail("TitleData", fmt::format("\"{}\" has no value", key));
      // A string is stored as it is, without quotes, while other values become compact JSON text:
      // {"a": 1} is kept as {"a":1} and 5 as "5". Null was refused above, as dump() would make it
      // the text "null".
      config.titleData[key] = value.is_string() ? value.get<std::string>() : value.dump();
    }
  }
  return config;
}

TitleConfig LoadTitleConfig(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw TitleConfigError(fmt::format("cannot read title configuration {}", file.string()));
  std::stringstream text;
  text << in.rdbuf();
  json root;
  try {
    root = eng::ParseJsonText(text.str());
  } catch (const eng::JsonTextError& error) {
    throw TitleConfigError(fmt::format("{} is not valid JSON: {}", file.string(), error.what()));
  }
  // Rethrown with the file in front, giving messages such as "title.json: Settings: unknown
  // setting "X"".
  try {
    return ParseTitleConfig(root);
  } catch (const TitleConfigError& error) {
    throw TitleConfigError(fmt::format("{}: {}", file.string(), error.what()));
  }
}

// Looks for the file relative to the running program, so an installed tree can be moved as a
// whole: /opt/x/bin/server leads to /opt/x/share/exitrow/title.json. The error_code overloads keep
// a failed lookup from throwing; it ends in the path fixed at build time.
std::filesystem::path DefaultTitleFile() {
  std::error_code ignored;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ignored);
  if (!exe.empty()) {
    auto installed = exe.parent_path().parent_path() / "share" / "exitrow" / "title.json";
    if (std::filesystem::exists(installed, ignored)) return installed;
  }
  // Returned without testing that it exists, so a missing file shows up only when it is loaded.
  return EXITROW_SOURCE_TITLE_FILE;
}

}  // namespace exitrow::server
