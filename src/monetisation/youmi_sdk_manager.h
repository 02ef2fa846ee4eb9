#pragma once

#include <string>

#include "support/mono_handler.h"

namespace exitrow {

// Supplies the Youmi library with the game's app id (the YOUMI_APP_ID setting) and the player's id
// (the Android ID), and is what the scene's Youmi offerwall control calls.
class YoumiSDKManager : public MonoHandler {
 public:
  std::string _aid;
  std::string _uid;

  void Start() override;
  void ShowOfferWall();
};

}  // namespace exitrow
