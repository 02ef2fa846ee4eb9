/*
 * Checks the audio output through its channels, log lines and volumes, with SDL's driver chosen by
 * an environment variable in the first two tests. Those tests start the log capture first, set the
 * driver before the output is built, and let the output go out of scope before they count the
 * lines.
 */
#include "sdl_audio_output.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "base/log.h"

namespace exitrow::desktop {
namespace {

TEST(SdlAudioOutputTest, WithNoSoundDeviceTheGameRunsSilentAndSaysSoOnce) {
  eng::LogCapture log;
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  {
    SdlAudioOutput audio("content", true);
    EXPECT_TRUE(audio.IsSilent());
    platform::AudioChannel& effects = audio.Channel("effects");
    effects.SetVolume(0.5f);
    effects.PlayOneShot({"sounds/button.wav"});
    effects.PlayOneShot({"sounds/button.wav"});
    audio.Channel("music").PlayLooping({"sounds/music.wav"});
    audio.Channel("music").Stop();
    EXPECT_FLOAT_EQ(effects.Volume(), 0.5f);
    // Asking for the same name again must give the same channel, or a volume set earlier would be
    // lost.
    EXPECT_EQ(&audio.Channel("effects"), &effects);
  }
  unsetenv("SDL_AUDIODRIVER");
  EXPECT_EQ(log.CountContaining("the game runs silent"), 1u);
  // The total shows that neither the repeated clips nor the looping music logged a line of their
  // own.
  EXPECT_EQ(log.Lines().size(), 1u);
}

std::filesystem::path ContentDir() {
  const char* source = std::getenv("EXITROW_SOURCE_DIR");
  return std::filesystem::path(source != nullptr ? source : ".") / "content";
}

TEST(SdlAudioOutputTest, PlaysTheShippedClipsAndWarnsOnceForAMissingOne) {
  eng::LogCapture log;
  // SDL's dummy driver is a device that plays into nothing: everything but the speaker is real.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  {
    SdlAudioOutput audio(ContentDir(), true);
    ASSERT_FALSE(audio.IsSilent()) << SDL_GetError();
    platform::AudioChannel& effects = audio.Channel("effects");
    for (const char* clip :
         {"sounds/button.wav", "sounds/touch.wav", "sounds/place.wav", "sounds/star.wav", "sounds/win.wav"}) {
      effects.PlayOneShot({clip});
    }
    // The missing clip is played at volume 0, so its warning is expected even when nothing could
    // be heard.
    effects.SetVolume(0);
    effects.PlayOneShot({"sounds/missing.wav"});
    effects.PlayOneShot({"sounds/missing.wav"});
    // A name that climbs out of the content folder is expected to be refused with its own message,
    // not reported as a failed load.
    effects.PlayOneShot({"../outside.wav"});
  }
  unsetenv("SDL_AUDIODRIVER");
  EXPECT_EQ(log.CountContaining("cannot load"), 1u);
  EXPECT_EQ(log.CountContaining("refused clip name"), 1u);
  // One line for the missing clip and one for the refused name: the five shipped clips must log
  // nothing.
  EXPECT_EQ(log.Lines().size(), 2u);
}

TEST(SdlAudioOutputTest, VolumesAreClampedToTheirRange) {
  eng::LogCapture log;
  SdlAudioOutput audio("content", false);
  platform::AudioChannel& channel = audio.Channel("effects");
  channel.SetVolume(3);
  EXPECT_FLOAT_EQ(channel.Volume(), 1);
  channel.SetVolume(-1);
  EXPECT_FLOAT_EQ(channel.Volume(), 0);
}

}  // namespace
}  // namespace exitrow::desktop
