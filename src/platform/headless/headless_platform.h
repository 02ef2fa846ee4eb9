#pragma once

#include "platform/headless/fake_android_bridge.h"
#include "platform/headless/headless_ad_layer.h"
#include "platform/headless/headless_app_facilities.h"
#include "platform/headless/headless_attribution.h"
#include "platform/headless/headless_audio_output.h"
#include "platform/headless/headless_backend_client.h"
#include "platform/headless/headless_http_client.h"
#include "platform/headless/headless_internet_checker.h"
#include "platform/headless/headless_web_view.h"
#include "platform/headless/manual_wall_clock.h"
#include "platform/headless/memory_files.h"
#include "platform/headless/memory_key_value_store.h"
#include "platform/headless/memory_text_resources.h"
#include "platform/services.h"
#include "platform/settings.h"

namespace platform::headless {

// Every facility in its headless form, installed as the current services for as long as this lives
// (the previous set comes back afterwards). A test or fixture scripts them through the members.
class HeadlessPlatform {
 public:
  HeadlessPlatform();
  HeadlessPlatform(const HeadlessPlatform&) = delete;
  HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

  // Routes every released answer (backend, internet, HTTP, ads, web views, links) through
  // `dispatch`, e.g. into the engine's main-thread queue. Empty: answers run at once.
  void SetDispatch(const Deliverer::Dispatch& dispatch);

  MemoryKeyValueStore store;
  MemoryTextResources texts;
  HeadlessBackendClient backend;
  HeadlessInternetChecker internet;
  HeadlessAdLayer ads;
  HeadlessAttribution attribution;
  HeadlessWebViews webViews;
  FakeAndroidBridge android;
  HeadlessAudioOutput audio;
  HeadlessHttpClient http;
  MemoryFiles files;
  HeadlessAppFacilities app;
  ManualWallClock clock;
  Settings settings;

 private:
  Services Collect();

  ScopedServices installed_;
};

}  // namespace platform::headless
