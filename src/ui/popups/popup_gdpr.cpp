/*
 * Asks for ad consent when the ad layer has no answer yet. A delayed Check shows the popup and
 * stops game time; Answer stores the choice, starts time again and hides the popup.
 */
#include "ui/popups/popup_gdpr.h"

#include "base/log.h"
#include "engine/engine.h"
#include "engine/popup_manager.h"
#include "platform/ad_layer.h"
#include "platform/app_facilities.h"
#include "platform/services.h"

namespace exitrow {

void PopupGDPR::Awake() {
  instance = this;
  // A delayed call runs while the popup is still hidden.
  RegisterOperation("Check", [this] { Check(); });
  Invoke("Check", kCheckDelay);
}

void PopupGDPR::Check() {
  platform::AdLayer* ads = platform::Services::Current().adLayer;
  // With no ad layer, or an answer already given, the popup stays hidden and time keeps running.
  if (ads == nullptr || ads->HasConsentAnswer()) return;
  if (eng::PopupManager* popups = eng::PopupManager::Instance()) {
    popups->Show(id);
  } else {
    gameObject()->SetActive(true);
  }
  GetEngine().SetTimeScale(0);
}

void PopupGDPR::Answer(bool granted) {
  if (platform::AdLayer* ads = platform::Services::Current().adLayer) ads->SetConsent(granted);
  // Runs even without an ad layer, since otherwise the game would stay frozen at time scale 0.
  GetEngine().SetTimeScale(1);
  Hide(false);
}

void PopupGDPR::OnPrivacyPolicy() {
  const std::string url = platform::Setting("PRIVACY_POLICY_URL");
  platform::AppFacilities* app = platform::Services::Current().app;
  if (app == nullptr || url.empty()) {
    eng::Log::Warning("PopupGDPR: no privacy-policy page to open (PRIVACY_POLICY_URL).");
    return;
  }
  app->OpenURL(url);
}

}  // namespace exitrow
