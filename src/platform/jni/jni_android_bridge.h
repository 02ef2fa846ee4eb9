#pragma once

#include <jni.h>

#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "platform/android_bridge.h"

namespace eng {
class MainThreadQueue;
}

namespace platform::jni {

// A call from Java into the game, with the arguments Java passed.
using JavaCallback = std::function<void(std::span<const AndroidValue> args)>;

// The Android bridge over JNI: on a phone against the app's own Java VM, on the desktop against the
// JDK's (the tests start one in their process).
//
// Methods and constructors are chosen by reflection among the public ones of the class: by name, by
// the number of arguments and by what each argument can be passed as (bool as boolean, int as int,
// a string as String or a supertype, an object reference by its class, an int[] as int[], a String[]
// as String[] or a supertype, nothing as any reference), the most specific one when several fit. The
// chosen member is then called through JNI by its signature. A value that comes back is read by
// its runtime class: null, String, Boolean, Integer, int[] and String[] become the matching
// AndroidValue, any other object a reference; a long, float, double, byte, short or char is refused.
//
// Every call runs in a local frame of its own, so no local reference outlives it, however long the
// thread stays attached; a reference handed to the game is a global one, released with its last
// AndroidRef. A pending Java exception is cleared and thrown as AndroidError with its toString().
//
// Threads: every operation is the game's main thread's, which is attached to the VM on first use if
// it is not yet (on Android, SDL's thread already is). Only callbacks come from other threads, and
// they are posted to the main thread's queue; nothing of the game runs on a Java thread.
class JniAndroidBridge : public AndroidBridge {
 public:
  // The Java half of callbacks (src/platform/jni/java); the app's Java sources must hold it.
  static constexpr std::string_view kCallbackClass = "com.exitrow.game.NativeCallback";

  // `classLoader` is the loader the app's classes come from (the activity's getClassLoader(): a
  // thread started in native code finds only the system's classes through JNI's own FindClass), or
  // null for the system class loader. Callbacks are posted to `mainThread`, which must outlive the
  // bridge and every callback it made. Throws AndroidError when the callback class is missing.
  JniAndroidBridge(JavaVM* vm, jobject classLoader, eng::MainThreadQueue& mainThread);
  ~JniAndroidBridge() override;
  JniAndroidBridge(const JniAndroidBridge&) = delete;
  JniAndroidBridge& operator=(const JniAndroidBridge&) = delete;

  AndroidRef FindClass(std::string_view className) override;
  AndroidValue GetStatic(const AndroidRef& javaClass, std::string_view field) override;
  AndroidValue CallStatic(const AndroidRef& javaClass, std::string_view method,
                          std::span<const AndroidValue> args) override;
  AndroidValue Call(const AndroidRef& object, std::string_view method, std::span<const AndroidValue> args) override;
  AndroidRef New(const AndroidRef& javaClass, std::span<const AndroidValue> args) override;

  // A new com.exitrow.game.NativeCallback for Java code (an ad's or a web view's listener). Each
  // call(Object...) of it, on any Java thread, converts the arguments there (as return values are
  // read) and posts `onCall` with them to the main thread's queue; Java gets an
  // IllegalArgumentException for an argument of a kind the bridge does not carry. Once the last copy
  // of the reference is dropped, later calls do nothing and posted ones that have not run yet are
  // dropped.
  AndroidRef NewCallback(JavaCallback onCall);

  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
};

}  // namespace platform::jni
