/*
 * Starts the Youmi offers wall through the Android bridge and opens it for a given user id. Init
 * obtains the application and the SDK instance and keeps both handles, ShowOfferWall passes them
 * back to the bridge, and Reset drops them.
 */
#include "monetisation/youmi_sdk.h"

#include <fmt/format.h>

#include "base/log.h"
#include "engine/engine.h"
#include "platform/services.h"
#include "platform/youmi_offers_wall.h"

namespace exitrow {

YoumiSDK::~YoumiSDK() {
  // A duplicate removed by Awake is not the Instance, so its end leaves the surviving component
  // registered.
  if (Instance == this) Instance = nullptr;
}

void YoumiSDK::Awake() {
  // The first component wins; a later one destroys its whole game object.
  if (Instance != nullptr && Instance != this) {
    GetEngine().Destroy(gameObject());
    return;
  }
  Instance = this;
}

void YoumiSDK::Init(const std::string& _aid) {
  platform::AndroidBridge& android = platform::Android();
  // The class and activity handles are locals: released when Init ends, also on a failure.
  const platform::AndroidRef activityClass = android.FindClass(platform::AndroidBridge::kPlayerActivityClass);
  const auto activity = platform::AndroidAs<platform::AndroidRef>(android.GetStatic(activityClass, "currentActivity"));
  application = platform::AndroidAs<platform::AndroidRef>(android.Call(activity, "getApplication"));
  const platform::AndroidRef sdk = android.FindClass(platform::YoumiOffersWallSdk::kClassName);
  eng::Log::Info(fmt::format("Get youmi sdk class: {0}", sdk != nullptr ? sdk->ToString() : std::string("null")));
  youmiInstance =
      platform::AndroidAs<platform::AndroidRef>(android.CallStatic(sdk, platform::YoumiOffersWallSdk::kGetInstance));
  // The application handle is already stored at this point, so ShowOfferWall checks both handles.
  // Bridge errors are not caught here and reach the caller.
  if (youmiInstance == nullptr) return;
  eng::Log::Info(fmt::format("Youmi instance: {0}", youmiInstance->ToString()));
  const platform::AndroidValue args[] = {application, _aid};
  android.Call(youmiInstance, platform::YoumiOffersWallSdk::kInit, args);
}

void YoumiSDK::ShowOfferWall(const std::string& _uid) {
  if (youmiInstance == nullptr || application == nullptr) return;
  eng::Log::Info(fmt::format("Current Application: {0}", application->ToString()));
  const platform::AndroidValue args[] = {application, _uid};
  platform::Android().Call(youmiInstance, platform::YoumiOffersWallSdk::kStartOffersWall, args);
}

// Afterwards ShowOfferWall returns at once until Init has run again.
void YoumiSDK::Reset() {
  application.reset();
  youmiInstance.reset();
}

}  // namespace exitrow
