/*
 * Checks the music and sound switches, their icons and stored values, and the clips that are
 * played, against a headless platform that records playback. The fixture builds one manager with
 * its clips and icons and steps a frame so that it starts; the tests then call its event methods
 * directly. A stored 1 means off and 0 means on. Stored values are read at the start, so a test
 * has to write them before it builds the manager.
 */
#include "support/sound_manager.h"

#include <gtest/gtest.h>

#include "engine/button.h"
#include "platform/headless/headless_platform.h"
#include "support/button_sound.h"
#include "testing/scene_fixture.h"

namespace exitrow {
namespace {

using platform::headless::PlayedSound;

class SoundManagerTest : public SceneFixture {
 protected:
  SoundManager* BuildSound() {
    Build([&] {
      sound = Add<SoundManager>("SoundManager");
      // Each clip has a path of its own, so the list of played sounds shows which method asked for
      // which clip.
      sound->button = {"sounds/button.wav"};
      sound->clipWinGame = {"sounds/win.wav"};
      sound->clipBlockTouch = {"sounds/touch.wav"};
      sound->clipBlockPlace = {"sounds/place.wav"};
      sound->starComplete = {"sounds/star.wav"};
      sound->clipMusic = {"sounds/music.wav"};
      sound->musicOn = "music_on";
      sound->musicOff = "music_off";
      sound->soundOn = "sound_on";
      sound->soundOff = "sound_off";
      // Two icons of each kind, so a switch that changes just the first one is caught.
      for (int i = 0; i < 2; ++i) {
        sound->buttonMusic.push_back(Add<eng::Image>("MusicIcon"));
        sound->buttonSound.push_back(Add<eng::Image>("SoundIcon"));
      }
    });
    StepFrame();
    return sound;
  }

  // The result of Find is used at once, so the channel has to exist already: call this after
  // BuildSound.
  float Volume(const char* channel) const { return platform.audio.Find(channel)->Volume(); }
  void ExpectIcons(const std::vector<eng::Image*>& icons, const std::string& sprite) const {
    for (const eng::Image* icon : icons) EXPECT_EQ(icon->sprite, sprite);
  }

  platform::headless::HeadlessPlatform platform;
  SoundManager* sound = nullptr;
};

TEST_F(SoundManagerTest, FirstRunPlaysMusicAndSounds) {
  BuildSound();
  EXPECT_EQ(SoundManager::instance, sound);
  EXPECT_FALSE(sound->muteMusic);
  EXPECT_FALSE(sound->muteSound);
  // Music that is on plays at half volume and effects at full, so switching the music back on has
  // to return it to 0.5, not to 1.
  EXPECT_FLOAT_EQ(Volume("music"), 0.5f);
  EXPECT_FLOAT_EQ(Volume("effects"), 1.0f);
  ExpectIcons(sound->buttonMusic, "music_on");
  ExpectIcons(sound->buttonSound, "sound_on");
  EXPECT_EQ(platform.audio.Find("music")->Looping(), platform::AudioClip{"sounds/music.wav"});
}

TEST_F(SoundManagerTest, StoredSwitchesApplyAtStart) {
  platform.store.SetInt("Music", 1);
  platform.store.SetInt("Sound", 1);
  BuildSound();
  EXPECT_FLOAT_EQ(Volume("music"), 0.0f);
  EXPECT_FLOAT_EQ(Volume("effects"), 0.0f);
  ExpectIcons(sound->buttonMusic, "music_off");
  ExpectIcons(sound->buttonSound, "sound_off");
  // The music runs on, unheard, so switching it on again picks it up where it is.
  EXPECT_EQ(platform.audio.Find("music")->Looping(), platform::AudioClip{"sounds/music.wav"});
}

TEST_F(SoundManagerTest, TheMusicSwitchTogglesAndPersists) {
  BuildSound();
  sound->OnEventMusic();
  // The fallback of -1 differs from both stored states, so a value that was never written cannot
  // pass for on or off.
  EXPECT_EQ(platform.store.GetInt("Music", -1), 1);
  EXPECT_FLOAT_EQ(Volume("music"), 0.0f);
  ExpectIcons(sound->buttonMusic, "music_off");
  ExpectIcons(sound->buttonSound, "sound_on");
  EXPECT_FLOAT_EQ(Volume("effects"), 1.0f);

  sound->OnEventMusic();
  EXPECT_EQ(platform.store.GetInt("Music", -1), 0);
  EXPECT_FLOAT_EQ(Volume("music"), 0.5f);
  ExpectIcons(sound->buttonMusic, "music_on");
}

TEST_F(SoundManagerTest, SwitchedOffSoundsStillPlayAtVolumeZero) {
  BuildSound();
  sound->OnEventSound();
  EXPECT_EQ(platform.store.GetInt("Sound", -1), 1);
  ExpectIcons(sound->buttonSound, "sound_off");
  // Using one switch writes that switch alone; the music key stays absent and the music keeps its
  // first-run state.
  EXPECT_FALSE(platform.store.HasKey("Music"));

  // Played while sounds are off, so it is recorded at volume 0. The switch is then turned on again
  // and the four later clips are recorded at 1; the list keeps the volume each sound was played
  // with.
  sound->WinGameSound();
  sound->OnEventSound();
  sound->TouchBlock();
  sound->BlockPlace();
  sound->StarCompletedSound();
  sound->OnEventButtonSound();
  EXPECT_EQ(platform.audio.Played(), (std::vector<PlayedSound>{{"effects", {"sounds/win.wav"}, 0.0f},
                                                               {"effects", {"sounds/touch.wav"}, 1.0f},
                                                               {"effects", {"sounds/place.wav"}, 1.0f},
                                                               {"effects", {"sounds/star.wav"}, 1.0f},
                                                               {"effects", {"sounds/button.wav"}, 1.0f}}));
}

TEST_F(SoundManagerTest, SwitchesAreSavedWithTheFrame) {
  BuildSound();
  // Counted from here, so saves made while the manager started do not matter.
  const int saves = platform.store.SaveCount();
  sound->OnEventSound();
  StepFrame();
  EXPECT_EQ(platform.store.SaveCount(), saves + 1);
}

TEST_F(SoundManagerTest, ButtonSoundClicksOnPress) {
  BuildSound();
  eng::Button* plain = nullptr;
  eng::Button* clicking = nullptr;
  Build([&] {
    plain = Add<eng::Button>("Plain");
    clicking = Add<eng::Button>("Clicking");
    // Goes on the button's own object and gets a frame to start before the first press.
    Add<ButtonSound>(clicking->gameObject());
  });
  StepFrame();
  plain->Press();
  // A button without the component stays silent, so the clicks recorded below come from
  // ButtonSound and not from the press itself.
  EXPECT_TRUE(platform.audio.Played().empty());
  clicking->Press();
  clicking->Press();
  EXPECT_EQ(platform.audio.Played(), (std::vector<PlayedSound>{{"effects", {"sounds/button.wav"}, 1.0f},
                                                               {"effects", {"sounds/button.wav"}, 1.0f}}));
}

}  // namespace
}  // namespace exitrow
