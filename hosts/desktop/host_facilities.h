#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "desktop_app_facilities.h"
#include "platform/attribution.h"
#include "platform/backend_client.h"
#include "platform/internet_checker.h"
#include "platform/key_value_store.h"
#include "platform/settings.h"

namespace eng {
class MainThreadQueue;
}  // namespace eng

namespace exitrow::desktop {

struct HostOptions;

// What the SDL host takes from the machine it runs on: where progress is kept, how the backend is
// reached and checked, where attribution events go. The desktop keeps them in its data folder and
// speaks HTTP with libcurl (starting the title server in the game when no backend is named); the
// browser keeps them in the page's storage and speaks through fetch.
class HostFacilities {
 public:
  virtual ~HostFacilities() = default;

  virtual platform::KeyValueStore& Store() = 0;
  virtual DesktopAppFacilities& App() = 0;
  // The transport client; the host wraps it in the one that logs in again.
  virtual platform::BackendClient& Backend() = 0;
  virtual platform::InternetChecker& Internet() = 0;
  virtual platform::Attribution& Attribution() = 0;
  // What the player is told when saved progress could not be read or new progress cannot be kept;
  // empty when all is well.
  virtual std::string StorageNotice() const = 0;
  // The app went to the background, where it may be ended without a word.
  virtual void OnPause() {}
  // Stops whatever posts to the engine's queue; the host calls it before the engine goes.
  virtual void Shutdown() {}
};

// The facilities of this build, set up for `options` (the backend's address and title are filled
// in there); null, with the reason logged, when the backend cannot be set up.
std::unique_ptr<HostFacilities> StartHostFacilities(HostOptions& options, const platform::Settings& settings,
                                                    eng::MainThreadQueue& mainThread);

// The "TitleId" of a title file (content/title.json); empty when it has none.
std::string TitleIdOf(const std::filesystem::path& titleFile);

}  // namespace exitrow::desktop
