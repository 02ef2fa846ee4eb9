/*
 * Start feeds the app id to the YoumiSDK instance, and ShowOfferWall later passes it the user id
 * that Start stored; bridge failures end here as log warnings.
 */
#include "monetisation/youmi_sdk_manager.h"

#include "base/log.h"
#include "monetisation/android_id.h"
#include "monetisation/youmi_sdk.h"
#include "platform/services.h"

namespace exitrow {

void YoumiSDKManager::Start() {
  // An id already set on the component wins over the setting.
  if (_aid.empty()) _aid = platform::Setting("YOUMI_APP_ID");
  try {
    // If this throws, _uid keeps its earlier value and Init still runs, since Init needs only
    // _aid.
    _uid = ReadAndroidId();
  } catch (const platform::AndroidError& error) {
    eng::Log::Warning("Youmi: the device's id cannot be read: {0}", error.what());
  }
  if (YoumiSDK::Instance == nullptr) {
    eng::Log::Warning("Youmi: there is no YoumiSDK in the scene; the offerwall stays closed.");
    return;
  }
  try {
    YoumiSDK::Instance->Init(_aid);
  } catch (const platform::AndroidError& error) {
    // Without the library (a build without it, the desktop) the offerwall control does nothing.
    eng::Log::Warning("Youmi: the offerwall library is not available: {0}", error.what());
  }
}

void YoumiSDKManager::ShowOfferWall() {
  // Checked anew on each call, since Start returns normally even when it found no instance.
  if (YoumiSDK::Instance == nullptr) {
    eng::Log::Warning("Youmi: there is no YoumiSDK in the scene.");
    return;
  }
  try {
    YoumiSDK::Instance->ShowOfferWall(_uid);
  } catch (const platform::AndroidError& error) {
    eng::Log::Warning("Youmi: the offerwall did not open: {0}", error.what());
  }
}

}  // namespace exitrow
