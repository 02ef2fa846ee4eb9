/*
 * Builds the set of service pointers from the headless members and installs it.
 */
#include "platform/headless/headless_platform.h"

namespace platform::headless {

// installed_ is declared last, so the members Collect points to are already built, and it is
// destroyed before them.
HeadlessPlatform::HeadlessPlatform() : installed_(Collect()) {}

Services HeadlessPlatform::Collect() {
  Services services;
  services.keyValueStore = &store;
  services.textResources = &texts;
  services.backendClient = &backend;
  services.internetChecker = &internet;
  services.adLayer = &ads;
  services.attribution = &attribution;
  services.webViews = &webViews;
  services.androidBridge = &android;
  services.audioOutput = &audio;
  services.httpClient = &http;
  services.files = &files;
  services.app = &app;
  services.wallClock = &clock;
  services.settings = &settings;
  return services;
}

void HeadlessPlatform::SetDispatch(const Deliverer::Dispatch& dispatch) {
  backend.SetDispatch(dispatch);
  internet.SetDispatch(dispatch);
  ads.SetDispatch(dispatch);
  http.SetDispatch(dispatch);
  // Singular is reached through attribution because the client inside it, not attribution itself,
  // is the Deliverer.
  attribution.HeadlessSingular().SetDispatch(dispatch);
  webViews.SetDispatch(dispatch);
}

}  // namespace platform::headless
