#pragma once

#include <fmt/format.h>

#include "base/json_text.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace exitrow {

// Reads and writes the level and hint texts: one JSON object whose "private_ad" member is an array
// with one object per record. A record type lists its members with a static `JsonMembers()` tuple of
// (key, field) pairs, in writing order; fields are bool or int.
class JsonHelper {
 public:
  // The shape of both texts; the field name is the JSON key.
  template <typename T>
  struct Wrapper {
    std::vector<T> private_ad;
  };

  // A text that cannot be read; the message says what is wrong and where.
  class FormatError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  // Unknown members are ignored and a missing member reads as false or 0. Anything else that does
  // not fit throws FormatError before any record is handed out.
  template <typename T>
  static std::vector<T> FromJson(std::string_view text) {
    return ReadWrapper<T>(text).private_ad;
  }

  // Compact, with the members of each record in the order of its JsonMembers().
  template <typename T>
  static std::string ToJson(const std::vector<T>& array) {
    return WriteWrapper(Wrapper<T>{array});
  }

 private:
  template <typename T>
  static Wrapper<T> ReadWrapper(std::string_view text) {
    nlohmann::json root;
    try {
      root = eng::ParseJsonText(text);
    } catch (const eng::JsonTextError& error) {
      throw FormatError(fmt::format("not JSON: {}", error.what()));
    }
    if (!root.is_object()) throw FormatError("not a JSON object");
    const auto items = root.find("private_ad");
    if (items == root.end()) throw FormatError("no \"private_ad\" member");
    if (!items->is_array()) throw FormatError("\"private_ad\" is not an array");

    Wrapper<T> wrapper;
    wrapper.private_ad.reserve(items->size());
    std::size_t index = 0;
    for (const nlohmann::json& entry : *items) {
      if (!entry.is_object()) throw FormatError(fmt::format("entry {} is not an object", index));
      T record{};
      std::apply([&](const auto&... member) { (ReadMember(entry, index, member.first, record.*member.second), ...); },
                 T::JsonMembers());
      wrapper.private_ad.push_back(record);
      ++index;
    }
    return wrapper;
  }

  template <typename T>
  static std::string WriteWrapper(const Wrapper<T>& wrapper) {
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (const T& record : wrapper.private_ad) {
      nlohmann::ordered_json object = nlohmann::ordered_json::object();
      std::apply([&](const auto&... member) { ((object[member.first] = record.*member.second), ...); },
                 T::JsonMembers());
      items.push_back(std::move(object));
    }
    nlohmann::ordered_json root = nlohmann::ordered_json::object();
    root["private_ad"] = std::move(items);
    return root.dump();
  }

  static void ReadMember(const nlohmann::json& entry, std::size_t index, const char* key, bool& field) {
    const auto member = entry.find(key);
    if (member == entry.end()) return;
    if (!member->is_boolean()) throw FormatError(fmt::format("entry {}: \"{}\" is not true or false", index, key));
    field = member->get<bool>();
  }

  static void ReadMember(const nlohmann::json& entry, std::size_t index, const char* key, int& field) {
    const auto member = entry.find(key);
    if (member == entry.end()) return;
    if (!member->is_number_integer()) throw FormatError(fmt::format("entry {}: \"{}\" is not an integer", index, key));
    const bool fits = member->is_number_unsigned()
                          ? member->get<std::uint64_t>() <= std::uint64_t{std::numeric_limits<int>::max()}
                          : member->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                member->get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) throw FormatError(fmt::format("entry {}: \"{}\" is out of range", index, key));
    field = member->get<int>();
  }
};

}  // namespace exitrow
