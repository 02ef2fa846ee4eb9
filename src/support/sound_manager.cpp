/*
 * Applies the two saved mute switches to the audio channels and button icons, and plays the game's
 * clips. Awake finds the channels, Start loads the switches and begins the music, and each toggle
 * then flips its flag, stores it and reapplies volume and icons.
 */
#include "support/sound_manager.h"

#include "platform/audio_output.h"
#include "platform/key_value_store.h"
#include "platform/services.h"
#include "platform/store_saver.h"

namespace exitrow {
namespace {

constexpr const char* kMusicKey = "Music";
constexpr const char* kSoundKey = "Sound";
constexpr float kMusicOnVolume = 0.5f;
constexpr float kSoundOnVolume = 1.0f;

void SetVolume(platform::AudioChannel* channel, float volume) {
  if (channel != nullptr) channel->SetVolume(volume);
}

void ShowIcons(const std::vector<eng::Image*>& images, const std::string& sprite) {
  for (eng::Image* image : images) {
    if (image != nullptr) image->sprite = sprite;
  }
}

}  // namespace

SoundManager::~SoundManager() {
  // A later manager may have taken over the instance, which must then stay.
  if (instance == this) instance = nullptr;
}

void SoundManager::Awake() {
  instance = this;
  // The toggle handlers write to the store without saving, so the object carries a saver.
  platform::StoreSaver::EnsureOn(*gameObject());
  if (platform::AudioOutput* output = platform::Services::Current().audioOutput) {
    // A channel set in the scene takes precedence over the output's.
    if (audioSound == nullptr) audioSound = &output->Channel("effects");
    if (BGM == nullptr) BGM = &output->Channel("music");
  }
}

void SoundManager::Start() {
  // A missing key reads as 0, so music and sound are on until switched off.
  muteMusic = platform::Store().GetInt(kMusicKey, 0) == 1;
  muteSound = platform::Store().GetInt(kSoundKey, 0) == 1;
  ApplyMusic();
  ApplySound();
  // Starts after ApplyMusic so that muted music is at volume 0 from its first moment.
  if (BGM != nullptr && !clipMusic.name.empty()) BGM->PlayLooping(clipMusic);
}

void SoundManager::ApplyMusic() {
  // Muting lowers the volume without stopping the loop, so unmuting needs no restart.
  SetVolume(BGM, muteMusic ? 0.0f : kMusicOnVolume);
  ShowIcons(buttonMusic, muteMusic ? musicOff : musicOn);
}

void SoundManager::ApplySound() {
  SetVolume(audioSound, muteSound ? 0.0f : kSoundOnVolume);
  ShowIcons(buttonSound, muteSound ? soundOff : soundOn);
}

void SoundManager::OnEventMusic() {
  muteMusic = !muteMusic;
  platform::Store().SetInt(kMusicKey, muteMusic ? 1 : 0);
  ApplyMusic();
}

void SoundManager::OnEventSound() {
  muteSound = !muteSound;
  platform::Store().SetInt(kSoundKey, muteSound ? 1 : 0);
  ApplySound();
}

void SoundManager::Play(const platform::AudioClip& clip) {
  // Switched-off sounds still play, at volume 0.
  if (audioSound != nullptr) audioSound->PlayOneShot(clip);
}

void SoundManager::OnEventButtonSound() { Play(button); }
void SoundManager::TouchBlock() { Play(clipBlockTouch); }
void SoundManager::BlockPlace() { Play(clipBlockPlace); }
void SoundManager::WinGameSound() { Play(clipWinGame); }
void SoundManager::StarCompletedSound() { Play(starComplete); }

}  // namespace exitrow
