#pragma once

#include <any>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

namespace exitrow {

// A Bundle lookup that failed: a missing key, a key added twice, or a value of another type.
class BundleError : public std::runtime_error {
 public:
  BundleError(std::string key, const std::string& message) : std::runtime_error(message), key_(std::move(key)) {}
  const std::string& key() const { return key_; }

 private:
  std::string key_;
};

// A string-keyed parameter bag of values of any type. "None" is an empty std::any (or nullptr).
// Text given as a string literal is stored as std::string.
class Bundle {
 public:
  std::map<std::string, std::any> bundles;

  Bundle() = default;
  Bundle(const std::string& key, std::any value);

  // Throws BundleError when the key is already present.
  void addKey(const std::string& key, std::any value);
  // Each getter throws BundleError for a missing key or a value of another type; the first three
  // also for a stored none.
  bool getValueBool(const std::string& key) const;
  int getValueInt(const std::string& key) const;
  float getValueFloat(const std::string& key) const;
  // nullopt when the stored value is none.
  std::optional<std::string> getValueStr(const std::string& key) const;
  const std::any& getValueObject(const std::string& key) const;
  bool IsContainKey(const std::string& key) const;

 private:
  const std::any& At(const std::string& key) const;
};

}  // namespace exitrow
