#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace exitrow::server {

// Typed reading of a request body's fields. A null field counts as absent (the backend's SDKs send
// null for every empty value); a field of the wrong type is recorded against its name, and
// Check() then throws one InvalidParams error listing every bad field in errorDetails.
class RequestFields {
 public:
  explicit RequestFields(const nlohmann::json& body) : body_(body) {}

  std::optional<std::string> String(const char* name);
  // A missing boolean reads as false, as the SDKs leave unset flags out.
  bool Flag(const char* name);
  std::optional<int64_t> Integer(const char* name, int64_t low, int64_t high);
  std::optional<std::vector<std::string>> Strings(const char* name);
  // A map of strings in which a null value is kept (it means "remove this key").
  std::optional<std::map<std::string, std::optional<std::string>>> StringMap(const char* name);
  // A nested object, or nullptr when absent (or recorded as wrong when not an object).
  const nlohmann::json* Object(const char* name);

  void Fail(const std::string& name, std::string problem);
  void Require(const char* name, bool present);
  const std::map<std::string, std::vector<std::string>>& Details() const { return details_; }
  void Check() const;

 private:
  const nlohmann::json* Find(const char* name) const;

  const nlohmann::json& body_;
  std::map<std::string, std::vector<std::string>> details_;
};

}  // namespace exitrow::server
