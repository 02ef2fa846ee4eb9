/*
 * Reads members and whole numbers out of title-data records and turns bad input into
 * TitleDataFormatError. ParseObject makes the object that Find searches, and Int builds on Find,
 * so a null member counts as missing for both. Nothing is kept between calls.
 */
#include "backend/title_data_json.h"

#include "base/json_text.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>

namespace exitrow {
namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // std::tolower is undefined for negative values, hence the casts.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

nlohmann::json TitleDataJson::ParseObject(std::string_view text) {
  nlohmann::json value;
  try {
    value = eng::ParseJsonText(text);
  } catch (const eng::JsonTextError& error) {
    throw TitleDataFormatError(std::string("it is not JSON: ") + error.what());
  }
  if (!value.is_object()) throw TitleDataFormatError("it is not a JSON object");
  return value;
}

// The result points into `object` and lives no longer than it.
const nlohmann::json* TitleDataJson::Find(const nlohmann::json& object, std::string_view name) {
  const nlohmann::json* found = nullptr;
  for (const auto& [key, value] : object.items()) {
    if (key == name) {
      found = &value;
      break;
    }
    // Only a fallback: the search goes on, and an exact match replaces it even when that one is
    // null.
    if (found == nullptr && SameIgnoringCase(key, name)) found = &value;
  }
  return found != nullptr && !found->is_null() ? found : nullptr;
}

int TitleDataJson::Int(const nlohmann::json& object, std::string_view name) {
  const nlohmann::json* member = Find(object, name);
  if (member == nullptr) return 0;
  if (member->is_number_integer()) {
    // The parser stores non-negative numbers as unsigned, so each form needs its own range check:
    // 2147483648 is refused here, while 1.0 is a float and fails below.
    const bool fits = member->is_number_unsigned()
                          ? member->get<std::uint64_t>() <= std::uint64_t{std::numeric_limits<int>::max()}
                          : member->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                member->get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (fits) return member->get<int>();
    throw TitleDataFormatError("\"" + std::string(name) + "\" is out of range");
  }
  throw TitleDataFormatError("\"" + std::string(name) + "\" is not a whole number");
}

}  // namespace exitrow
