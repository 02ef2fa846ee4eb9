#pragma once

#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace platform {

// A held reference to a Java object or class. Dropping the last copy of the pointer releases it.
class AndroidObject {
 public:
  virtual ~AndroidObject() = default;
  // The object's toString().
  virtual std::string ToString() const = 0;
};
using AndroidRef = std::shared_ptr<AndroidObject>;  // nullptr: Java null

// A value passed to or returned from Java: nothing (void or null), a boolean, an int, a string, an
// object reference, an int[] or a String[].
using AndroidValue =
    std::variant<std::monostate, bool, int, std::string, AndroidRef, std::vector<int>, std::vector<std::string>>;

// Any failure on the Java side (class or member not found, a thrown exception, a wrong type).
class AndroidError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The value as T (one of AndroidValue's kinds); a Java null reads as an empty AndroidRef, string or
// array. Any other mismatch throws AndroidError.
template <typename T>
T AndroidAs(const AndroidValue& value) {
  if (std::holds_alternative<std::monostate>(value)) {
    if constexpr (!std::is_same_v<T, bool> && !std::is_same_v<T, int>) return T{};
  }
  if (const T* held = std::get_if<T>(&value)) return *held;
  throw AndroidError("unexpected Java value type");
}

// Reaches Android classes from the game. Methods are found by name and by the Java types of the
// arguments (reflection), so no signatures are written in game code. Every operation throws
// AndroidError on failure. Main thread only. (Overrides do not repeat the default arguments.)
class AndroidBridge {
 public:
  // Our activity class; its static field "currentActivity" holds the running activity.
  static constexpr std::string_view kPlayerActivityClass = "com.exitrow.game.ExitRowActivity";

  virtual ~AndroidBridge() = default;

  // The class by its full name, "android.net.Uri" (nested classes with '$').
  virtual AndroidRef FindClass(std::string_view className) = 0;
  virtual AndroidValue GetStatic(const AndroidRef& javaClass, std::string_view field) = 0;
  virtual AndroidValue CallStatic(const AndroidRef& javaClass, std::string_view method,
                                  std::span<const AndroidValue> args = {}) = 0;
  virtual AndroidValue Call(const AndroidRef& object, std::string_view method,
                            std::span<const AndroidValue> args = {}) = 0;
  virtual AndroidRef New(const AndroidRef& javaClass, std::span<const AndroidValue> args = {}) = 0;
};

}  // namespace platform
