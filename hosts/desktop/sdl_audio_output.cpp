/*
 * Plays clips through SDL_mixer on behalf of named logical channels. Each logical channel may have
 * several sounds running on the shared mixing channels, and owners_ records who started the last
 * one on each, so that volume and stop reach the right sounds. Clips are loaded on first play and
 * kept until the output is destroyed. When open_ is false no clip is handed out, and the same
 * calls run silently.
 */
#include "sdl_audio_output.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "platform/files.h"

#ifdef EXITROW_HAVE_MIXER
#include <SDL_mixer.h>
#endif

namespace exitrow::desktop {

class SdlAudioOutput::SdlChannel final : public platform::AudioChannel {
 public:
  explicit SdlChannel(SdlAudioOutput& output) : output_(output) {}
  ~SdlChannel() override { Stop(); }

  void SetVolume(float volume) override {
    // Stored even when silent, so Volume reports what was set.
    volume_ = std::clamp(volume, 0.0f, 1.0f);
#ifdef EXITROW_HAVE_MIXER
    if (!output_.open_) return;
    for (int channel = 0; channel < kMixingChannels; ++channel) {
      // An owner's entry stays after its sound ends, so Mix_Playing is asked as well.
      if (output_.owners_[channel] == this && Mix_Playing(channel) != 0) Mix_Volume(channel, MixVolume());
    }
#endif
  }
  float Volume() const override { return volume_; }

  void PlayOneShot(const platform::AudioClip& clip) override { Play(clip, 0); }
  void PlayLooping(const platform::AudioClip& clip) override {
    // Ends the previous loop first, as looping_ can track only one; one-shots play on.
    Stop();
    looping_ = Play(clip, -1);
  }
  void Stop() override {
#ifdef EXITROW_HAVE_MIXER
    if (output_.open_ && looping_ >= 0 && output_.owners_[looping_] == this) Mix_HaltChannel(looping_);
#endif
    looping_ = -1;
  }

 private:
  // SDL_mixer's full volume is 128, so 0.5 becomes 64.
  int MixVolume() const { return static_cast<int>(std::lround(volume_ * 128.0f)); }

  int Play([[maybe_unused]] const platform::AudioClip& clip, [[maybe_unused]] int loops) {
#ifdef EXITROW_HAVE_MIXER
    auto* chunk = static_cast<Mix_Chunk*>(output_.Clip(clip));
    if (chunk == nullptr) return -1;
    // The first -1 asks for any free mixing channel; when all are busy the call fails and the
    // sound is dropped. As loops, 0 plays once and -1 repeats until halted.
    const int channel = Mix_PlayChannel(-1, chunk, loops);
    if (channel < 0 || channel >= kMixingChannels) return -1;
    output_.owners_[channel] = this;
    // A mixing channel keeps the volume of its previous sound, so it is set on every play.
    Mix_Volume(channel, MixVolume());
    return channel;
#else
    return -1;
#endif
  }

  SdlAudioOutput& output_;
  float volume_ = 1;
  int looping_ = -1;
};

SdlAudioOutput::SdlAudioOutput(std::filesystem::path contentDir, bool enabled) : contentDir_(std::move(contentDir)) {
  if (!enabled) {
    eng::Log::Info("Audio: sound is switched off; the game runs silent.");
    return;
  }
#ifdef EXITROW_HAVE_MIXER
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    eng::Log::Warning("Audio: no sound device ({0}); the game runs silent.", SDL_GetError());
    return;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    eng::Log::Warning("Audio: no sound device ({0}); the game runs silent.", Mix_GetError());
    // Undoes the step that succeeded; open_ stays false, so the destructor won't quit the
    // subsystem again.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  Mix_AllocateChannels(kMixingChannels);
  open_ = true;
#else
  eng::Log::Warning("Audio: built without SDL_mixer; the game runs silent.");
#endif
}

SdlAudioOutput::~SdlAudioOutput() {
  // Destroying a channel calls Stop, which uses owners_ and the mixer, so this must come before
  // the mixer closes.
  channels_.clear();
#ifdef EXITROW_HAVE_MIXER
  if (open_) {
    // Everything is halted before the chunks are freed, and the chunks are freed before the device
    // closes.
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : clips_) Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk));
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
#endif
}

// Creates the channel on first request; the reference stays valid for the output's lifetime, since
// entries are removed only in the destructor.
platform::AudioChannel& SdlAudioOutput::Channel(std::string_view name) {
  auto found = channels_.find(name);
  if (found == channels_.end()) found = channels_.emplace(std::string(name), std::make_unique<SdlChannel>(*this)).first;
  return *found->second;
}

void* SdlAudioOutput::Clip(const platform::AudioClip& clip) {
  if (!open_ || clip.name.empty()) return nullptr;
  if (auto found = clips_.find(clip.name); found != clips_.end()) return found->second;
  if (missing_.contains(clip.name)) return nullptr;
#ifdef EXITROW_HAVE_MIXER
  if (platform::IsSafeRelativeName(clip.name)) {
    const std::filesystem::path file = contentDir_ / clip.name;
    if (Mix_Chunk* chunk = Mix_LoadWAV(file.c_str())) {
      clips_.emplace(clip.name, chunk);
      return chunk;
    }
    eng::Log::Warning("Audio: cannot load {0}: {1}", file.string(), Mix_GetError());
  } else {
    eng::Log::Warning("Audio: refused clip name {0}", clip.name);
  }
#endif
  // Remembered so that later plays neither try the disk nor warn again.
  missing_.insert(clip.name);
  return nullptr;
}

}  // namespace exitrow::desktop
