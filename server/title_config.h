#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace exitrow::server {

// A virtual currency of the title, as the backend's title settings describe one.
struct CurrencyConfig {
  std::string code;  // two characters, e.g. "DM"
  std::string displayName;
  int32_t initialDeposit = 0;  // granted when an account is created
  int32_t rechargeRate = 0;    // units per 24 h; 0 = never recharges
  int32_t rechargeMax = 0;     // recharge stops at this balance
};

// Everything a title server needs to know about its title, read from one file (content/title.json).
struct TitleConfig {
  std::string titleId;
  std::chrono::seconds ticketLifetime{24 * 60 * 60};
  size_t maxBodyBytes = 64 * 1024;
  int maxJsonDepth = 32;
  // Reported as the player's location: there is no geolocation of the caller offline.
  std::string countryCode = "US";
  std::string continentCode = "NA";

  bool allowClientAddCurrency = false;
  bool allowClientSubtractCurrency = false;
  bool disablePlayerCreation = false;
  bool allowNonUniqueDisplayNames = false;
  bool requireCustomDataJson = false;
  // A title created after the legacy economy closed: the currency calls are refused.
  bool legacyEconomyDisabled = false;
  // At most this many calls per player (logins: per title) in each window; 0 = no limit. Beyond it a
  // call gets 429 APIClientRequestRateLimitExceeded with the seconds left in the window.
  int rateLimitCalls = 0;
  std::chrono::seconds rateLimitWindow{60};
  std::set<std::string> clientProfileOptions;  // the Show* flags a client may ask for
  std::vector<std::string> profaneWords;       // lower case; a display name containing one is refused

  size_t userDataMaxKeysPerUpdate = 10;
  size_t userDataMaxKeyLength = 128;
  size_t userDataMaxValueBytes = 10000;

  std::vector<CurrencyConfig> currencies;
  std::map<std::string, std::string> titleData;

  const CurrencyConfig* FindCurrency(const std::string& code) const;
};

class TitleConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Checks every setting; an unknown or malformed one is an error naming it, so a typo in the file
// cannot silently fall back to a default.
TitleConfig ParseTitleConfig(const nlohmann::json& json);
TitleConfig LoadTitleConfig(const std::filesystem::path& file);

// The shipped title configuration: beside an installed program (../share/exitrow/title.json), or
// the source tree's content/title.json for a program run from the build tree.
std::filesystem::path DefaultTitleFile();

}  // namespace exitrow::server
