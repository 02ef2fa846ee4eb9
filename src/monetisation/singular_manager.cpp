/*
 * Sends named game events to the Singular client, with the component that woke last as the shared
 * instance.
 */
#include "monetisation/singular_manager.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "base/log.h"
#include "engine/engine.h"
#include "platform/attribution.h"
#include "platform/services.h"

namespace exitrow {

SingularManager::~SingularManager() {
  // A later component may already have taken over the instance, so only the current holder clears
  // it.
  if (instance_ == this) instance_ = nullptr;
}

void SingularManager::Awake() {
  instance_ = this;
  GetEngine().DontDestroyOnLoad(gameObject());
}

void SingularManager::LevelCompleted(int level) {
  static constexpr std::array kLevels = {10,  12,  15,  20,  22,  50,  55,  100, 200,
                                         220, 250, 350, 400, 450, 500, 650, 750, 1000};
  if (std::find(kLevels.begin(), kLevels.end(), level) == kLevels.end()) return;
  platform::SingularClient& singular = platform::Attributions().Singular();
  const std::string name = fmt::format("level_{0}_completed", level);
  singular.SendEvent(name);
  // Level 12 sends level_12_completed and then Level_2. Level 10 sends only the first event, and a
  // level outside the list sends nothing.
  if (level >= 11) singular.SendEvent(fmt::format("Level_{0}", level - 10));
  eng::Log::Info("<color=cyan>(Singular)</color> " + name);
}

void SingularManager::SpinWheel() { platform::Attributions().Singular().SendEvent("SpinWheel"); }

void SingularManager::CustomEvent(const std::string& eventName) {
  platform::Attributions().Singular().SendEvent("CustomEvent_" + eventName);
}

}  // namespace exitrow
