#pragma once

#include <string>

#include "platform/android_bridge.h"
#include "support/mono_handler.h"

namespace exitrow {

// The bridge to the Youmi offerwall library: initialise it with the game's app id, then open its
// offerwall for a user. Until Init has obtained the library's instance the offerwall does nothing.
// The first live component registers as Instance; a later one removes its own scene object.
class YoumiSDK : public MonoHandler {
 public:
  static inline YoumiSDK* Instance = nullptr;
  // Held from Init for ShowOfferWall, for the life of the process.
  static inline platform::AndroidRef application;
  static inline platform::AndroidRef youmiInstance;

  ~YoumiSDK() override;
  void Awake() override;

  // Throws platform::AndroidError when the bridge fails (the library class missing from the build);
  // the handles it took for the call are released either way.
  void Init(const std::string& _aid);
  void ShowOfferWall(const std::string& _uid);

  // Drops the held handles (tests, host teardown).
  static void Reset();
};

}  // namespace exitrow
