#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/title_data_format_error.h"

namespace exitrow {

// Reading the title data's JSON records: members are found by name without regard to letter case,
// other members are ignored, a missing (or null) number reads as 0 and a missing array or map stays
// unset. Anything of the wrong type throws TitleDataFormatError naming the member.
class TitleDataJson {
 public:
  TitleDataJson() = delete;

  // The text as a JSON object.
  static nlohmann::json ParseObject(std::string_view text);
  // The member named `name`: an exact match first, else the first that differs only in case.
  static const nlohmann::json* Find(const nlohmann::json& object, std::string_view name);
  static int Int(const nlohmann::json& object, std::string_view name);

  // The array member `name` with each element (an object) read by `read`; unset when missing.
  template <typename T>
  static std::optional<std::vector<T>> Array(const nlohmann::json& object, std::string_view name,
                                             const std::function<T(const nlohmann::json&)>& read) {
    const nlohmann::json* member = Find(object, name);
    if (member == nullptr) return std::nullopt;
    if (!member->is_array()) throw TitleDataFormatError("\"" + std::string(name) + "\" is not an array");
    std::vector<T> items;
    items.reserve(member->size());
    for (const nlohmann::json& element : *member) {
      if (!element.is_object()) {
        throw TitleDataFormatError("an element of \"" + std::string(name) + "\" is not an object");
      }
      items.push_back(read(element));
    }
    return items;
  }
};

}  // namespace exitrow
