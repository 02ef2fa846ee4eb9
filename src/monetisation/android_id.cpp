/*
 * Fetches one string that identifies the device, through reflective Java calls on Android and from
 * the app facilities on a desktop. Each bridge call supplies the object the next one needs.
 */
#include "monetisation/android_id.h"

#include "engine/application.h"
#include "platform/android_bridge.h"
#include "platform/app_facilities.h"
#include "platform/services.h"

namespace exitrow {

std::string ReadAndroidId() {
  platform::AppFacilities& app = platform::App();
  if (app.Platform() == eng::RuntimePlatform::Desktop) return app.DeviceId();
  platform::AndroidBridge& android = platform::Android();
  const platform::AndroidRef activityClass = android.FindClass(platform::AndroidBridge::kPlayerActivityClass);
  const auto activity = platform::AndroidAs<platform::AndroidRef>(android.GetStatic(activityClass, "currentActivity"));
  const auto resolver = platform::AndroidAs<platform::AndroidRef>(android.Call(activity, "getContentResolver"));
  const platform::AndroidRef secure = android.FindClass("android.provider.Settings$Secure");
  const platform::AndroidValue args[] = {resolver, std::string("android_id")};
  // A Java null reads as an empty string here, so callers must expect an empty id as well as an
  // exception.
  return platform::AndroidAs<std::string>(android.CallStatic(secure, "getString", args));
}

}  // namespace exitrow
