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
  std::string display_name;
  int32_t initial_deposit = 0;  // granted when an account is created
  int32_t recharge_rate = 0;    // units per 24 h; 0 = never recharges
  int32_t recharge_max = 0;     // recharge stops at this balance
};

// Everything a title server needs to know about its title, read from one file (content/title.json).
struct TitleConfig {
  std::string title_id;
  std::chrono::seconds ticket_lifetime{24 * 60 * 60};
  size_t max_body_bytes = 64 * 1024;
  int max_json_depth = 32;
  // Reported as the player's location: there is no geolocation of the caller offline.
  std::string country_code = "US";
  std::string continent_code = "NA";

  bool allow_client_add_currency = false;
  bool allow_client_subtract_currency = false;
  bool disable_player_creation = false;
  bool allow_non_unique_display_names = false;
  bool require_custom_data_json = false;
  // A title created after the legacy economy closed: the currency calls are refused.
  bool legacy_economy_disabled = false;
  // At most this many calls per player (logins: per title) in each window; 0 = no limit. Beyond it a
  // call gets 429 APIClientRequestRateLimitExceeded with the seconds left in the window.
  int rate_limit_calls = 0;
  std::chrono::seconds rate_limit_window{60};
  std::set<std::string> client_profile_options;  // the Show* flags a client may ask for
  std::vector<std::string> profane_words;        // lower case; a display name containing one is refused

  size_t user_data_max_keys_per_update = 10;
  size_t user_data_max_key_length = 128;
  size_t user_data_max_value_bytes = 10000;

  std::vector<CurrencyConfig> currencies;
  std::map<std::string, std::string> title_data;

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
