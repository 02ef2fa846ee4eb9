#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

// What a key-value store holds in memory: each key's integer or string.
using StoredValue = std::variant<int, std::string>;
using StoredValues = std::map<std::string, StoredValue, std::less<>>;

// The key's value of the kind asked for; the default when the key is missing or holds the other kind.
inline int IntIn(const StoredValues& values, std::string_view key, int defaultValue) {
  const auto found = values.find(key);
  if (found == values.end()) return defaultValue;
  const int* value = std::get_if<int>(&found->second);
  return value != nullptr ? *value : defaultValue;
}

inline std::string StringIn(const StoredValues& values, std::string_view key, std::string_view defaultValue) {
  const auto found = values.find(key);
  if (found == values.end()) return std::string(defaultValue);
  const std::string* value = std::get_if<std::string>(&found->second);
  return value != nullptr ? *value : std::string(defaultValue);
}

}  // namespace platform
