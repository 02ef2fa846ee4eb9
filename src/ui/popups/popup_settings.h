#pragma once

#include "engine/popup_base.h"

namespace exitrow {

// The settings popup ("settings"): its sound and music switches are scene content.
class PopupSettings : public eng::PopupBase {};

}  // namespace exitrow
