/*
 * Acts out the Java side of an Android bridge in memory, with classes and objects as tables of
 * scripted functions and values. A reference passed in is unwrapped to its fake object, the
 * arguments are turned into fake values, the call is logged, and only then is the member looked up
 * and run. The result goes back through ToAndroid, which wraps an object in a new counted
 * reference. Scripts therefore see only fake values, and the live count moves only with references
 * held outside. InstallDevice fills the same tables with a small ready-made device.
 */
#include "platform/headless/fake_android_bridge.h"

#include <fmt/format.h>

namespace platform::headless {
namespace {

// The reference the game holds; it counts itself while alive.
class FakeRef : public AndroidObject {
 public:
  // The counter is shared rather than pointed to, so a reference that outlives the bridge still
  // has a valid count to lower in its destructor.
  FakeRef(FakeJavaRef object, std::shared_ptr<long> live) : object_(std::move(object)), live_(std::move(live)) {
    ++*live_;
  }
  ~FakeRef() override { --*live_; }
  // A copy would lower the count on destruction without ever having raised it, so copying is ruled
  // out.
  FakeRef(const FakeRef&) = delete;
  FakeRef& operator=(const FakeRef&) = delete;

  std::string ToString() const override { return object_->text; }
  const FakeJavaRef& Object() const { return object_; }

 private:
  FakeJavaRef object_;
  std::shared_ptr<long> live_;
};

std::string ArgList(const std::vector<FakeValue>& args) {
  std::string list;
  for (size_t i = 0; i < args.size(); ++i) {
    if (i > 0) list += ", ";
    list += Describe(args[i]);
  }
  return list;
}

// Drops the prefix DefineClass puts on a class's text: "class android.net.Uri" gives
// "android.net.Uri". An instance's text has no such prefix and comes back whole, so Invoke can log
// static and instance calls alike.
std::string ClassName(const FakeJavaRef& javaClass) {
  constexpr std::string_view kPrefix = "class ";
  return javaClass->text.rfind(kPrefix, 0) == 0 ? javaClass->text.substr(kPrefix.size()) : javaClass->text;
}

}  // namespace

std::string Describe(const FakeValue& value) {
  return std::visit(
      [](const auto& held) -> std::string {
        using T = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return "null";
        } else if constexpr (std::is_same_v<T, bool>) {
          return held ? "true" : "false";
        } else if constexpr (std::is_same_v<T, int>) {
          return std::to_string(held);
        } else if constexpr (std::is_same_v<T, std::string>) {
          return "\"" + held + "\"";
        } else if constexpr (std::is_same_v<T, FakeJavaRef>) {
          return held ? held->text : "null";
        } else {
          std::string list = "[";
          for (size_t i = 0; i < held.size(); ++i) {
            if (i > 0) list += ", ";
            // Going back through FakeValue gives list items the same form as single values, so the
            // strings a and b come out as ["a", "b"], quotes included.
            list += Describe(FakeValue(held[i]));
          }
          return list + "]";
        }
      },
      value);
}

FakeAndroidBridge::FakeAndroidBridge() = default;
FakeAndroidBridge::~FakeAndroidBridge() = default;

// Asking again for a known name returns the same object, so scripts can add members to a class in
// several steps and references already handed out see them.
FakeJavaRef FakeAndroidBridge::DefineClass(const std::string& className) {
  auto found = classes_.find(className);
  if (found != classes_.end()) return found->second;
  auto javaClass = MakeObject("class " + className);
  classes_.emplace(className, javaClass);
  return javaClass;
}

FakeJavaRef FakeAndroidBridge::MakeObject(std::string text) {
  auto object = std::make_shared<FakeJavaObject>();
  object->text = std::move(text);
  return object;
}

// Each call makes a reference of its own, so one object handed out twice adds two to the live
// count until both are dropped.
AndroidRef FakeAndroidBridge::Wrap(const FakeJavaRef& object) const {
  if (!object) return nullptr;
  return std::make_shared<FakeRef>(object, live_);
}

// The shared object returned here is not a FakeRef, so holding it during a call leaves the live
// count alone.
FakeJavaRef FakeAndroidBridge::Unwrap(const AndroidRef& ref) const {
  if (!ref) throw AndroidError("java.lang.NullPointerException");
  const auto* fake = dynamic_cast<const FakeRef*>(ref.get());
  if (fake == nullptr) throw AndroidError("not a reference of this bridge");
  return fake->Object();
}

FakeValue FakeAndroidBridge::ToFake(const AndroidValue& value) const {
  return std::visit(
      [this](const auto& held) -> FakeValue {
        using T = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<T, AndroidRef>) {
          // A null argument is legal, unlike a null call target, so it must not reach Unwrap,
          // which would throw.
          return held ? Unwrap(held) : FakeJavaRef{};
        } else {
          return held;
        }
      },
      value);
}

std::vector<FakeValue> FakeAndroidBridge::ToFake(std::span<const AndroidValue> args) const {
  std::vector<FakeValue> converted;
  converted.reserve(args.size());
  for (const AndroidValue& arg : args) converted.push_back(ToFake(arg));
  return converted;
}

AndroidValue FakeAndroidBridge::ToAndroid(const FakeValue& value) const {
  return std::visit(
      [this](const auto& held) -> AndroidValue {
        using T = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<T, FakeJavaRef>) {
          return Wrap(held);
        } else {
          return held;
        }
      },
      value);
}

AndroidRef FakeAndroidBridge::FindClass(std::string_view className) {
  // Logged before the lookup, so a search for an undefined class still shows up in the calls.
  calls_.push_back(fmt::format("find {}", className));
  const auto found = classes_.find(className);
  if (found == classes_.end()) throw AndroidError(fmt::format("java.lang.ClassNotFoundException: {}", className));
  return Wrap(found->second);
}

AndroidValue FakeAndroidBridge::GetStatic(const AndroidRef& javaClass, std::string_view field) {
  const FakeJavaRef target = Unwrap(javaClass);
  calls_.push_back(fmt::format("get {}.{}", ClassName(target), field));
  const auto found = target->fields.find(field);
  if (found == target->fields.end()) {
    throw AndroidError(fmt::format("java.lang.NoSuchFieldError: {}.{}", ClassName(target), field));
  }
  return ToAndroid(found->second);
}

AndroidValue FakeAndroidBridge::Invoke(const FakeJavaRef& target, std::string_view method,
                                       std::span<const AndroidValue> args) {
  // Conversion comes before logging because the log line needs the arguments' text; an argument
  // from another bridge thus throws with nothing logged. Calling parse on android.net.Uri with the
  // string abc logs android.net.Uri.parse("abc").
  const std::vector<FakeValue> fakeArgs = ToFake(args);
  calls_.push_back(fmt::format("{}.{}({})", ClassName(target), method, ArgList(fakeArgs)));
  const auto found = target->methods.find(method);
  // An entry holding an empty function counts as missing; calling it would throw
  // std::bad_function_call instead of an AndroidError.
  if (found == target->methods.end() || !found->second) {
    throw AndroidError(fmt::format("java.lang.NoSuchMethodError: {}.{}", ClassName(target), method));
  }
  return ToAndroid(found->second(fakeArgs));
}

AndroidValue FakeAndroidBridge::CallStatic(const AndroidRef& javaClass, std::string_view method,
                                           std::span<const AndroidValue> args) {
  return Invoke(Unwrap(javaClass), method, args);
}

AndroidValue FakeAndroidBridge::Call(const AndroidRef& object, std::string_view method,
                                     std::span<const AndroidValue> args) {
  return Invoke(Unwrap(object), method, args);
}

AndroidRef FakeAndroidBridge::New(const AndroidRef& javaClass, std::span<const AndroidValue> args) {
  const FakeJavaRef target = Unwrap(javaClass);
  const std::vector<FakeValue> fakeArgs = ToFake(args);
  calls_.push_back(fmt::format("new {}({})", ClassName(target), ArgList(fakeArgs)));
  if (!target->constructor)
    throw AndroidError(fmt::format("java.lang.NoSuchMethodError: {}.<init>", ClassName(target)));
  const FakeValue made = target->constructor(fakeArgs);
  const FakeJavaRef* object = std::get_if<FakeJavaRef>(&made);
  // A constructor script may return any fake value, so both a non-object and a null object are
  // turned into an error here rather than into a null reference.
  if (object == nullptr || !*object) throw AndroidError(fmt::format("{} made no object", ClassName(target)));
  return Wrap(*object);
}

// Members are assigned by name on classes from DefineClass, so a second call replaces the earlier
// device's entries, while the list of started activities carries on.
void FakeAndroidBridge::InstallDevice(std::string androidId) {
  const FakeJavaRef application = MakeObject("android.app.Application@headless");
  const FakeJavaRef resolver = MakeObject("android.content.ContentResolver@headless");
  const FakeJavaRef activity = MakeObject("com.exitrow.game.ExitRowActivity@headless");
  activity->methods["getApplication"] = [application](const std::vector<FakeValue>&) { return FakeValue{application}; };
  activity->methods["getContentResolver"] = [resolver](const std::vector<FakeValue>&) { return FakeValue{resolver}; };
  // Captures the shared list and not the bridge, so the script stays valid even if the activity
  // object outlives the bridge.
  activity->methods["startActivity"] = [started = startedActivities_](const std::vector<FakeValue>& args) {
    started->push_back(args.empty() ? "null" : Describe(args[0]));
    return FakeValue{};
  };
  DefineClass(std::string(kPlayerActivityClass))->fields["currentActivity"] = activity;

  DefineClass("android.provider.Settings$Secure")->methods["getString"] =
      [resolver, androidId = std::move(androidId)](const std::vector<FakeValue>& args) -> FakeValue {
    // Object values compare by pointer, so only the very resolver that getContentResolver returns
    // is accepted, not another object with the same text.
    if (args.size() != 2 || args[0] != FakeValue{resolver}) throw AndroidError("getString(resolver, name) expected");
    const auto* name = std::get_if<std::string>(&args[1]);
    if (name != nullptr && *name == "android_id") return androidId;
    // Any other setting name, or a second argument that is not a string, answers null instead of
    // throwing.
    return std::monostate{};
  };

  DefineClass("android.net.Uri")->methods["parse"] = [](const std::vector<FakeValue>& args) -> FakeValue {
    const auto* text = args.size() == 1 ? std::get_if<std::string>(&args[0]) : nullptr;
    if (text == nullptr) throw AndroidError("parse(String) expected");
    return MakeObject(*text);
  };

  const FakeJavaRef intent = DefineClass("android.content.Intent");
  intent->fields["ACTION_VIEW"] = std::string("android.intent.action.VIEW");
  intent->constructor = [](const std::vector<FakeValue>& args) -> FakeValue {
    if (args.size() != 2) throw AndroidError("Intent(action, uri) expected");
    // The doubled braces print as single ones. The action is a string and so is quoted, while the
    // uri object shows its bare text: Intent { act="android.intent.action.VIEW" dat=abc } for a
    // uri parsed from abc.
    return MakeObject(fmt::format("Intent {{ act={} dat={} }}", Describe(args[0]), Describe(args[1])));
  };
}

}  // namespace platform::headless
