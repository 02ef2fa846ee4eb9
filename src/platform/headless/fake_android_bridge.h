#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/android_bridge.h"

namespace platform::headless {

struct FakeJavaObject;
using FakeJavaRef = std::shared_ptr<FakeJavaObject>;
// A value inside the fake Java world. Scripts hold these, never AndroidRefs, so holding a fake object
// does not count as the game holding a reference.
using FakeValue =
    std::variant<std::monostate, bool, int, std::string, FakeJavaRef, std::vector<int>, std::vector<std::string>>;
using FakeMethod = std::function<FakeValue(const std::vector<FakeValue>& args)>;

// An object or a class of the fake Java world. For a class, `methods` are its static methods,
// `fields` its static fields and `constructor` makes its instances.
struct FakeJavaObject {
  std::string text;  // toString()
  std::map<std::string, FakeMethod, std::less<>> methods;
  std::map<std::string, FakeValue, std::less<>> fields;
  FakeMethod constructor;
};

// A scriptable Android bridge: the test defines the classes, fields and methods the game reaches;
// every call is logged, and the references the game holds are counted so a test can see them
// released. A missing class or member throws AndroidError as the real bridge would.
class FakeAndroidBridge : public AndroidBridge {
 public:
  FakeAndroidBridge();
  ~FakeAndroidBridge() override;

  // Defines (or returns the already defined) class of that full name; its text is "class <name>".
  FakeJavaRef DefineClass(const std::string& className);
  static FakeJavaRef MakeObject(std::string text);

  // Calls made, in order, as "<target>.<member>(<args>)": the class name or object text, then the
  // member; strings quoted, objects by their text, "new <class>(...)" for construction,
  // "get <class>.<field>" for static reads.
  const std::vector<std::string>& Calls() const { return calls_; }
  // AndroidRefs handed out and not yet dropped.
  long LiveRefs() const { return *live_; }

  // A small Android device: the player activity (static "currentActivity") with
  // "getApplication", "getContentResolver" and "startActivity"; "android.provider.Settings$Secure"
  // with static "getString(resolver, name)" answering `androidId` for "android_id";
  // "android.net.Uri" with static "parse"; "android.content.Intent" with "ACTION_VIEW" and a
  // constructor taking (action, uri). Activities started are kept in StartedActivities().
  void InstallDevice(std::string androidId);
  const std::vector<std::string>& StartedActivities() const { return *startedActivities_; }

  AndroidRef FindClass(std::string_view className) override;
  AndroidValue GetStatic(const AndroidRef& javaClass, std::string_view field) override;
  AndroidValue CallStatic(const AndroidRef& javaClass, std::string_view method,
                          std::span<const AndroidValue> args) override;
  AndroidValue Call(const AndroidRef& object, std::string_view method, std::span<const AndroidValue> args) override;
  AndroidRef New(const AndroidRef& javaClass, std::span<const AndroidValue> args) override;

 private:
  FakeJavaRef Unwrap(const AndroidRef& ref) const;
  FakeValue ToFake(const AndroidValue& value) const;
  AndroidValue ToAndroid(const FakeValue& value) const;
  AndroidRef Wrap(const FakeJavaRef& object) const;
  std::vector<FakeValue> ToFake(std::span<const AndroidValue> args) const;
  AndroidValue Invoke(const FakeJavaRef& target, std::string_view method, std::span<const AndroidValue> args);

  std::map<std::string, FakeJavaRef, std::less<>> classes_;
  std::vector<std::string> calls_;
  std::shared_ptr<long> live_ = std::make_shared<long>(0);
  std::shared_ptr<std::vector<std::string>> startedActivities_ = std::make_shared<std::vector<std::string>>();
};

// Describes a fake value for logs and call lines.
std::string Describe(const FakeValue& value);

}  // namespace platform::headless
