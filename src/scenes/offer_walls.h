#pragma once

namespace eng {
class GameObject;
}

namespace exitrow {

class UiBuilder;

// The offerwalls of the game scene: the web offerwall with its white backdrop, progress bar and exit
// button (over everything else on the canvas, so built last), the Youmi bridge and its manager, and
// the Singular components. The offerwall popup's buttons reach them by type.
void BuildOfferWalls(UiBuilder& ui, eng::GameObject* canvas);

}  // namespace exitrow
