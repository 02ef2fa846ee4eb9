#include "support/button_sound.h"

#include "engine/button.h"
#include "engine/game_object.h"
#include "support/sound_manager.h"

namespace exitrow {
namespace {

// One listener for every ButtonSound; it looks the sound manager up when the press comes, so a
// button that outlives a sound manager never calls into a dead one.
void PlayClick() {
  if (SoundManager::instance != nullptr) SoundManager::instance->OnEventButtonSound();
}

}  // namespace

void ButtonSound::Start() {
  if (auto* button = gameObject()->GetComponent<eng::Button>()) button->onClick.AddListener(*this, PlayClick);
}

}  // namespace exitrow
