/*
 * Leaves the delayed removal to the engine, but counts the time to hiding itself.
 */
#include "support/destroy_by_time.h"

#include "engine/engine.h"

namespace exitrow {

void DestroyByTime::Start() {
  if (!hideObject) GetEngine().Destroy(gameObject(), destroyTime);
}

void DestroyByTime::FixedUpdate() {
  if (!hideObject) return;
  elapsedTime += GetEngine().FixedDeltaTime();
  if (elapsedTime >= destroyTime) {
    gameObject()->SetActive(false);
    // Lets the next showing run its full time.
    elapsedTime = 0;
  }
}

}  // namespace exitrow
