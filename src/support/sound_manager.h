#pragma once

#include <string>
#include <vector>

#include "engine/image.h"
#include "platform/audio_output.h"
#include "support/mono_handler.h"

namespace exitrow {

// The game's short sounds on the effects channel, the music volume on the music channel, and the
// player's two switches kept in the key-value store ("Music", "Sound": 1 means off).
class SoundManager : public MonoHandler {
 public:
  static inline SoundManager* instance = nullptr;

  // --- Scene settings. Channels left unset are taken from the installed audio output ("effects",
  // "music") when the component wakes; with no output at all the sounds are silently skipped.
  platform::AudioChannel* audioSound = nullptr;
  platform::AudioChannel* BGM = nullptr;
  platform::AudioClip button;
  platform::AudioClip clipWinGame;
  platform::AudioClip clipBlockTouch;
  platform::AudioClip clipBlockPlace;
  platform::AudioClip starComplete;
  // The music, looped on BGM from the start (at volume 0 while music is off); empty: none.
  platform::AudioClip clipMusic;
  std::vector<eng::Image*> buttonSound;
  std::vector<eng::Image*> buttonMusic;
  std::string musicOn, musicOff;
  std::string soundOn, soundOff;

  bool muteSound = false;
  bool muteMusic = false;

  ~SoundManager() override;

  void Awake() override;
  void Start() override;

  void OnEventMusic();
  void OnEventSound();
  void OnEventButtonSound();
  void TouchBlock();
  void BlockPlace();
  void WinGameSound();
  void StarCompletedSound();

 private:
  void ApplyMusic();
  void ApplySound();
  void Play(const platform::AudioClip& clip);
};

}  // namespace exitrow
