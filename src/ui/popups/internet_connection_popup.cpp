/*
 * Passes the retry on to MainManager's connectivity check; without a MainManager it only logs a
 * warning.
 */
#include "ui/popups/internet_connection_popup.h"

#include "backend/main_manager.h"
#include "base/log.h"

namespace exitrow {

void InternetConnectionPopup::CheckInternetConnection() {
  if (MainManager::instance == nullptr) {
    eng::Log::Warning("InternetConnectionPopup: there is no MainManager to check the connection.");
    return;
  }
  MainManager::instance->CheckInternetState();
}

}  // namespace exitrow
