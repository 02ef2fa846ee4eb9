#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/headless/fake_android_bridge.h"

namespace platform::headless {

// The Youmi offerwall library inside a FakeAndroidBridge: its class with a static getInstance and an
// instance answering init and startOffersWall, which record their arguments.
class FakeYoumiLibrary {
 public:
  struct Recorded {
    std::vector<std::string> initAppIds;        // the app id of each init
    std::vector<std::string> offerwallUserIds;  // the user id of each startOffersWall
    std::vector<std::string> applications;      // the application object's text of each call
  };

  // Defines the library's class in `bridge`. With `hasInstance` false, getInstance answers null.
  explicit FakeYoumiLibrary(FakeAndroidBridge& bridge, bool hasInstance = true);

  const Recorded& Calls() const { return *recorded_; }

 private:
  std::shared_ptr<Recorded> recorded_ = std::make_shared<Recorded>();
};

}  // namespace platform::headless
