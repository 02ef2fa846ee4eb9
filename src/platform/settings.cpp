/*
 * Looks settings up in one name-to-text map and lets environment variables replace its entries.
 * OverrideFromEnvironment belongs after the map is filled, because its first pass visits the names
 * already there and a later Set would replace what it took.
 */
#include "platform/settings.h"

#include <cstdlib>

#include "base/log.h"

namespace platform {
namespace {

// Variables of the environment under an older name: read, with a warning, when the setting's own
// EXITROW_<NAME> is not set.
struct OldName {
  const char* variable;
  const char* setting;
};
constexpr OldName kOldNames[] = {{"EXITROW_TITLE_ID", "BACKEND_TITLE_ID"}};

}  // namespace

std::optional<std::string> Settings::Find(std::string_view name) const {
  const auto it = values_.find(name);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

std::string Settings::Get(std::string_view name, std::string_view fallback) const {
  const auto value = Find(name);
  return value && !value->empty() ? *value : std::string(fallback);
}

void Settings::OverrideFromEnvironment() {
  // An empty variable counts too: it blanks the value, and Get then returns its fallback.
  for (auto& [name, value] : values_) {
    if (const char* given = std::getenv(("EXITROW_" + name).c_str())) value = given;
  }
  for (const OldName& old : kOldNames) {
    const char* given = std::getenv(old.variable);
    if (given == nullptr) continue;
    const std::string current = "EXITROW_" + std::string(old.setting);
    if (std::getenv(current.c_str()) != nullptr) {
      eng::Log::Warning("Settings: {0} is an old name of {1}, which is set as well; {0} is ignored.", old.variable,
                        current);
      continue;
    }
    eng::Log::Warning("Settings: {0} is an old name of {1}; set {1} instead.", old.variable, current);
    // Adds the setting even if the map lacks it: with only EXITROW_TITLE_ID=abc in the
    // environment, BACKEND_TITLE_ID becomes abc.
    values_.insert_or_assign(old.setting, given);
  }
}

}  // namespace platform
