#pragma once

#include <string>
#include <string_view>

namespace exitrow {
class PlayFabManager;
}

namespace platform {

class AdLayer;
class AndroidBridge;
class AppFacilities;
class Attribution;
class AudioOutput;
class BackendClient;
class Files;
class HttpClient;
class InternetChecker;
class KeyValueStore;
class Settings;
class TextResources;
class WallClock;
class WebViews;

// The facilities the game uses, installed once by the host at start (and by each test fixture). The
// game reaches them through the accessors below; it never owns them.
struct Services {
  KeyValueStore* keyValueStore = nullptr;
  TextResources* textResources = nullptr;
  BackendClient* backendClient = nullptr;
  InternetChecker* internetChecker = nullptr;
  AdLayer* adLayer = nullptr;
  Attribution* attribution = nullptr;
  WebViews* webViews = nullptr;
  AndroidBridge* androidBridge = nullptr;
  AudioOutput* audioOutput = nullptr;
  HttpClient* httpClient = nullptr;
  Files* files = nullptr;
  AppFacilities* app = nullptr;
  WallClock* wallClock = nullptr;
  // Optional: without it every setting reads as missing.
  const Settings* settings = nullptr;
  // The game's account with the backend (title data, balances, player data). It is the game's own
  // object, not a platform facility: the platform only carries it, so that whoever makes the
  // facilities (the host, a test's fixture) makes the one account of that app with them. The game
  // reaches it through exitrow::Account().
  exitrow::PlayFabManager* account = nullptr;

  // The set in force; all empty until one is installed.
  static const Services& Current();
};

// Installs a set for its own lifetime and puts the previous one back when it ends. Scopes nest.
class ScopedServices {
 public:
  explicit ScopedServices(const Services& services);
  ~ScopedServices();
  ScopedServices(const ScopedServices&) = delete;
  ScopedServices& operator=(const ScopedServices&) = delete;

 private:
  Services previous_;
};

// The installed facility of each kind. Using one that was never installed is a wiring fault of the
// host or the test: it throws std::logic_error naming the facility.
KeyValueStore& Store();
TextResources& Texts();
BackendClient& Backend();
InternetChecker& Internet();
AdLayer& Ads();
Attribution& Attributions();
WebViews& WebViewMaker();
AndroidBridge& Android();
AudioOutput& Audio();
HttpClient& Http();
Files& AppFiles();
AppFacilities& App();
WallClock& Clock();
// The named setting, or `fallback` when there are no settings or it is missing or empty.
std::string Setting(std::string_view name, std::string_view fallback = {});

}  // namespace platform
