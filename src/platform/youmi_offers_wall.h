#pragma once

#include <string_view>

namespace platform {

// The Youmi offerwall Android library. The game reaches it through the AndroidBridge; these are the
// names of its class and of the three calls the game makes:
//   static getInstance() → the shared instance, or null
//   init(application, appId)              prepares the library
//   startOffersWall(application, userId)  opens the library's own offerwall screens
struct YoumiOffersWallSdk {
  static constexpr std::string_view kClassName = "net.youmi.overseas.android.YoumiOffersWallSdk";
  static constexpr std::string_view kGetInstance = "getInstance";
  static constexpr std::string_view kInit = "init";
  static constexpr std::string_view kStartOffersWall = "startOffersWall";
};

}  // namespace platform
