#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/audio_output.h"

namespace exitrow::desktop {

// The platform audio output on the default sound device through SDL_mixer. A clip's name is a file
// under the content folder ("sounds/button.wav"), loaded on first use and kept. With no sound device
// (or SDL_mixer missing from the build) every channel is silent and one line says so; a clip that is
// missing or unreadable is skipped with one warning per clip.
class SdlAudioOutput : public platform::AudioOutput {
 public:
  SdlAudioOutput(std::filesystem::path contentDir, bool enabled);
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  platform::AudioChannel& Channel(std::string_view name) override;
  bool IsSilent() const { return !open_; }

  class SdlChannel;

 private:
  friend class SdlChannel;
  // The loaded clip, or null when it cannot be played.
  void* Clip(const platform::AudioClip& clip);

  static constexpr int kMixingChannels = 16;

  std::filesystem::path contentDir_;
  bool open_ = false;
  // Which logical channel last started a sound on each mixing channel.
  std::array<SdlChannel*, kMixingChannels> owners_{};
  std::map<std::string, void*, std::less<>> clips_;
  std::set<std::string, std::less<>> missing_;
  std::map<std::string, std::unique_ptr<SdlChannel>, std::less<>> channels_;
};

}  // namespace exitrow::desktop
