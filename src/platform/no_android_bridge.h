#pragma once

#include <string>

#include "platform/android_bridge.h"

namespace platform {

// The Android bridge of a machine without Android: every class is missing, so each lookup throws
// AndroidError as a class left out of the build does on a phone, and so does every other operation.
// What reaches Android classes then stays uninitialised (the native offerwall's control does nothing).
class NoAndroidBridge : public AndroidBridge {
 public:
  AndroidRef FindClass(std::string_view className) override {
    throw AndroidError("java.lang.ClassNotFoundException: " + std::string(className));
  }
  AndroidValue GetStatic(const AndroidRef&, std::string_view field) override { throw Missing(field); }
  AndroidValue CallStatic(const AndroidRef&, std::string_view method, std::span<const AndroidValue>) override {
    throw Missing(method);
  }
  AndroidValue Call(const AndroidRef&, std::string_view method, std::span<const AndroidValue>) override {
    throw Missing(method);
  }
  AndroidRef New(const AndroidRef&, std::span<const AndroidValue>) override { throw Missing("<init>"); }

 private:
  static AndroidError Missing(std::string_view member) {
    return AndroidError("no Android on this machine: " + std::string(member));
  }
};

}  // namespace platform
