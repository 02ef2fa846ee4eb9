#pragma once

#include <string>

#include "engine/component.h"

namespace exitrow {

enum class PlatformSpecific { ChangeText = 0, EnableDisable = 1 };

// Adapts its scene object to the platform when it first starts: shows or hides it, or sets the text
// of the text label on it. iOS reads the iOS fields; every other platform the Android ones.
class PlatformSpecificTask : public eng::Component {
 public:
  PlatformSpecific currentTask = PlatformSpecific::ChangeText;
  bool EnableOnAndroid = false;
  bool EnableOniOS = false;
  std::string TextOnAndroid;
  std::string TextOniOS;

  void Start() override;
};

}  // namespace exitrow
