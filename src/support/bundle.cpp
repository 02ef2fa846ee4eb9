/*
 * Keeps values of mixed types under string keys and checks the type when they are read. Text is
 * brought to one form on the way in, so readers need to test for std::string alone. Lookups share
 * one missing-key check, the typed getters add an exact type check, and both report failure by an
 * exception that carries the key.
 */
#include "support/bundle.h"

#include <typeinfo>

namespace exitrow {

namespace {
// A stored nullptr counts as a value for std::any, so has_value alone would not recognise it as
// none.
bool IsNone(const std::any& value) { return !value.has_value() || value.type() == typeid(std::nullptr_t); }

// Text literals arrive as const char*; the bag keeps text as std::string.
std::any Normalise(std::any value) {
  // A null pointer becomes none, since a std::string must not be built from null.
  if (value.type() == typeid(const char*)) {
    const char* text = std::any_cast<const char*>(value);
    return text == nullptr ? std::any{} : std::any{std::string(text)};
  }
  // std::any matches the exact type, so a char* is not caught by the const char* test above.
  if (value.type() == typeid(char*)) {
    const char* text = std::any_cast<char*>(value);
    return text == nullptr ? std::any{} : std::any{std::string(text)};
  }
  return value;
}

[[noreturn]] void WrongType(const std::string& key, const char* wanted) {
  throw BundleError(key, "Bundle key \"" + key + "\" does not hold " + wanted + ".");
}

// Nothing is converted: an int 3 read as a float throws, so the writer and the reader must agree
// on the type.
template <typename T>
T Get(const std::any& value, const std::string& key, const char* wanted) {
  if (IsNone(value) || value.type() != typeid(T)) WrongType(key, wanted);
  return std::any_cast<T>(value);
}
}  // namespace

Bundle::Bundle(const std::string& key, std::any value) { addKey(key, std::move(value)); }

void Bundle::addKey(const std::string& key, std::any value) {
  // Tested first because emplace would keep the old value and drop the new one without a word.
  if (bundles.contains(key)) throw BundleError(key, "Bundle key \"" + key + "\" is already present.");
  bundles.emplace(key, Normalise(std::move(value)));
}

const std::any& Bundle::At(const std::string& key) const {
  const auto it = bundles.find(key);
  if (it == bundles.end()) throw BundleError(key, "Bundle key \"" + key + "\" is missing.");
  return it->second;
}

bool Bundle::getValueBool(const std::string& key) const { return Get<bool>(At(key), key, "a bool"); }

int Bundle::getValueInt(const std::string& key) const { return Get<int>(At(key), key, "an int"); }

float Bundle::getValueFloat(const std::string& key) const { return Get<float>(At(key), key, "a float"); }

std::optional<std::string> Bundle::getValueStr(const std::string& key) const {
  const std::any& value = At(key);
  // A stored none is a valid answer here, while a missing key has already thrown in At.
  if (IsNone(value)) return std::nullopt;
  return Get<std::string>(value, key, "a string");
}

// Hands out the stored value itself, none included; the reference holds as long as the entry stays
// in the map.
const std::any& Bundle::getValueObject(const std::string& key) const { return At(key); }

bool Bundle::IsContainKey(const std::string& key) const { return bundles.contains(key); }

}  // namespace exitrow
