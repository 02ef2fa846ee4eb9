#pragma once

#include <vector>

#include "engine/popup_base.h"
#include "scenes/ui_builder.h"

namespace exitrow {

class SoundManager;

// The game scene's popups, one per id of ui/ui_ids.h, built under `parent` (the popup manager's
// object) in the popup manager's order; the settings' switches
// show the sound manager's state.
std::vector<eng::PopupBase*> BuildGamePopups(UiBuilder& ui, eng::GameObject* parent, SoundManager* sound);

}  // namespace exitrow
