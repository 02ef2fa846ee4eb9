/*
 * Picks one of two scene settings by platform, once at Start, and applies it to the component's
 * own object. Fields changed after that have no effect.
 */
#include "support/platform_specific_task.h"

#include "base/log.h"
#include "engine/engine.h"
#include "engine/text.h"

namespace exitrow {

void PlatformSpecificTask::Start() {
  const bool ios = GetEngine().GetApp().platform == eng::RuntimePlatform::IPhonePlayer;
  switch (currentTask) {
    case PlatformSpecific::EnableDisable:
      gameObject()->SetActive(ios ? EnableOniOS : EnableOnAndroid);
      break;
    case PlatformSpecific::ChangeText:
      // A missing label only costs a warning; the object stays as it was.
      if (auto* label = GetComponent<eng::Text>()) {
        label->text = ios ? TextOniOS : TextOnAndroid;
      } else {
        eng::Log::Warning("PlatformSpecificTask on {0} has no text label to change.", name());
      }
      break;
  }
}

}  // namespace exitrow
