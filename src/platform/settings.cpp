/*
 * Looks settings up by name, with a fallback for missing or empty values.
 */
#include "platform/settings.h"

#include <cstdlib>

namespace platform {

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
  for (auto& [name, value] : values_) {
    // Only names already in the map are looked up; a variable set to empty text also replaces, and
    // Get then returns the fallback.
    if (const char* given = std::getenv(("EXITROW_" + name).c_str())) value = given;
  }
}

}  // namespace platform
