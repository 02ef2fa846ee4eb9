/*
 * Reads typed values out of one JSON request body and collects the problems it meets, so a caller
 * can read all its fields first and learn of the bad ones together. The readers look a field up
 * through Find and report a wrong type through Fail, which adds to one map they share. Check comes
 * last, since it throws only for what was recorded before it.
 */
#include "server/request_fields.h"

#include "server/api_error.h"

#include <fmt/format.h>

namespace exitrow::server {

// The pointer leads into the body this object refers to, so it holds only while that body lives
// unchanged.
const nlohmann::json* RequestFields::Find(const char* name) const {
  const auto it = body_.find(name);
  if (it == body_.end() || it->is_null()) return nullptr;
  return &*it;
}

std::optional<std::string> RequestFields::String(const char* name) {
  const auto* value = Find(name);
  if (value == nullptr) return std::nullopt;
  if (!value->is_string()) {
    Fail(name, "must be a string");
    return std::nullopt;
  }
  return value->get<std::string>();
}

bool RequestFields::Flag(const char* name) {
  const auto* value = Find(name);
  if (value == nullptr) return false;
  if (!value->is_boolean()) {
    Fail(name, "must be true or false");
    return false;
  }
  return value->get<bool>();
}

std::optional<int64_t> RequestFields::Integer(const char* name, int64_t low, int64_t high) {
  const auto* value = Find(name);
  if (value == nullptr) return std::nullopt;
  // The unsigned test must come first, because get<int64_t>() would wrap a huge value:
  // 18446744073709551615 would read as -1 and pass a range of -5 to 5. The cast of high relies on
  // high not being negative.
  const bool inRange = value->is_number_integer() &&
                       !(value->is_number_unsigned() && value->get<uint64_t>() > static_cast<uint64_t>(high)) &&
                       value->get<int64_t>() >= low && value->get<int64_t>() <= high;
  if (!inRange) {
    Fail(name, fmt::format("must be a whole number from {} to {}", low, high));
    return std::nullopt;
  }
  return value->get<int64_t>();
}

std::optional<std::vector<std::string>> RequestFields::Strings(const char* name) {
  const auto* value = Find(name);
  if (value == nullptr) return std::nullopt;
  if (!value->is_array()) {
    Fail(name, "must be a list of strings");
    return std::nullopt;
  }
  std::vector<std::string> items;
  for (const auto& item : *value) {
    // One bad item drops the whole list, so a caller never gets part of it.
    if (!item.is_string()) {
      Fail(name, "must be a list of strings");
      return std::nullopt;
    }
    items.push_back(item.get<std::string>());
  }
  return items;
}

std::optional<std::map<std::string, std::optional<std::string>>> RequestFields::StringMap(const char* name) {
  const auto* value = Find(name);
  if (value == nullptr) return std::nullopt;
  if (!value->is_object()) {
    Fail(name, "must be an object of strings");
    return std::nullopt;
  }
  std::map<std::string, std::optional<std::string>> items;
  for (const auto& [key, item] : value->items()) {
    if (item.is_null()) {
      items[key] = std::nullopt;
    } else if (item.is_string()) {
      items[key] = item.get<std::string>();
    } else {
      Fail(name, "must be an object of strings");
      return std::nullopt;
    }
  }
  return items;
}

const nlohmann::json* RequestFields::Object(const char* name) {
  const auto* value = Find(name);
  if (value == nullptr) return nullptr;
  if (!value->is_object()) {
    Fail(name, "must be an object");
    return nullptr;
  }
  return value;
}

void RequestFields::Fail(const std::string& name, std::string problem) { details_[name].push_back(std::move(problem)); }

// Call this after the field's reader: a field already recorded as wrong gets no second message, so
// a number sent for a string reports only "must be a string".
void RequestFields::Require(const char* name, bool present) {
  if (!present && details_.count(name) == 0) Fail(name, "is required");
}

void RequestFields::Check() const {
  if (details_.empty()) return;
  std::string fields;
  // The map is ordered by name, so bad fields B and A are listed as "A, B".
  for (const auto& [name, problems] : details_) fields += (fields.empty() ? "" : ", ") + name;
  throw ApiException(errors::InvalidParams(fmt::format("Invalid input parameters: {}", fields), details_));
}

}  // namespace exitrow::server
