#pragma once

#include "engine/popup_base.h"

namespace exitrow {

// The offerwall popup ("OfferWall"): its buttons open the offerwalls; they are scene content.
class OfferWallPopup : public eng::PopupBase {};

}  // namespace exitrow
