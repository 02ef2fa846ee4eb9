/*
 * Keeps one process-wide set of facility pointers and hands each out by reference. ScopedServices
 * swaps the whole set, and the accessors read it afresh on each call, so a reference fetched
 * earlier still points to the facility of its own time. A missing facility throws, while missing
 * settings fall back quietly.
 */
#include "platform/services.h"

#include "platform/settings.h"

#include <stdexcept>
#include <string>

namespace platform {
namespace {

Services& Installed() {
  static Services services;
  return services;
}

template <typename T>
T& Require(T* service, const char* what) {
  if (service == nullptr) throw std::logic_error(std::string("platform: no ") + what + " is installed");
  return *service;
}

}  // namespace

const Services& Services::Current() { return Installed(); }

// The initialiser copies the old set before the body overwrites it. Nothing is merged: a pointer
// left null in the new set hides the one installed before.
ScopedServices::ScopedServices(const Services& services) : previous_(Installed()) { Installed() = services; }

// Scopes must end in reverse order of creation, or an older set overwrites a newer one.
ScopedServices::~ScopedServices() { Installed() = previous_; }

KeyValueStore& Store() { return Require(Installed().keyValueStore, "key-value store"); }
TextResources& Texts() { return Require(Installed().textResources, "text resources"); }
BackendClient& Backend() { return Require(Installed().backendClient, "backend client"); }
InternetChecker& Internet() { return Require(Installed().internetChecker, "internet checker"); }
AdLayer& Ads() { return Require(Installed().adLayer, "ad layer"); }
Attribution& Attributions() { return Require(Installed().attribution, "attribution"); }
WebViews& WebViewMaker() { return Require(Installed().webViews, "web view maker"); }
AndroidBridge& Android() { return Require(Installed().androidBridge, "Android bridge"); }
AudioOutput& Audio() { return Require(Installed().audioOutput, "audio output"); }
HttpClient& Http() { return Require(Installed().httpClient, "HTTP client"); }
Files& AppFiles() { return Require(Installed().files, "file access"); }
AppFacilities& App() { return Require(Installed().app, "app facilities"); }
WallClock& Clock() { return Require(Installed().wallClock, "wall clock"); }

// Unlike the accessors above, this works with nothing installed.
std::string Setting(std::string_view name, std::string_view fallback) {
  const Settings* settings = Installed().settings;
  return settings != nullptr ? settings->Get(name, fallback) : std::string(fallback);
}

}  // namespace platform
