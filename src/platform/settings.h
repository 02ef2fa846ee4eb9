#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The game's settings by name ("BACKEND_TITLE_ID", "TENJIN_API_KEY", "STORE_URL", ...): the host
// fills them from the settings file shipped with the game, then from the environment
// (EXITROW_<NAME> replaces <NAME>). Nothing the game needs from outside is built into its code.
// Some are secrets (API keys): never log a value.
class Settings {
 public:
  Settings() = default;
  explicit Settings(std::map<std::string, std::string, std::less<>> values) : values_(std::move(values)) {}

  std::optional<std::string> Find(std::string_view name) const;
  // The value, or `fallback` when it is missing or empty.
  std::string Get(std::string_view name, std::string_view fallback = {}) const;
  void Set(std::string name, std::string value) { values_.insert_or_assign(std::move(name), std::move(value)); }

  // Every EXITROW_<NAME> of the environment replaces <NAME>, for the names given and those already set.
  // A variable's older name still works, with a warning, when the current one is not set.
  void OverrideFromEnvironment();

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace platform
