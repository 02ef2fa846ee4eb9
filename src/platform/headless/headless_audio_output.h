#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio_output.h"

namespace platform::headless {

// One sound as it was played: on which channel, which clip, and the channel's volume at that moment.
struct PlayedSound {
  std::string channel;
  AudioClip clip;
  float volume = 0;
  bool operator==(const PlayedSound&) const = default;
};

class HeadlessAudioChannel : public AudioChannel {
 public:
  HeadlessAudioChannel(std::string name, std::shared_ptr<std::vector<PlayedSound>> played)
      : name_(std::move(name)), played_(std::move(played)) {}

  void SetVolume(float volume) override;
  float Volume() const override { return volume_; }
  void PlayOneShot(const AudioClip& clip) override { played_->push_back({name_, clip, volume_}); }
  void PlayLooping(const AudioClip& clip) override { looping_ = clip; }
  void Stop() override { looping_.reset(); }

  const std::optional<AudioClip>& Looping() const { return looping_; }

 private:
  std::string name_;
  std::shared_ptr<std::vector<PlayedSound>> played_;
  float volume_ = 1;
  std::optional<AudioClip> looping_;
};

// Records every one-shot of every channel, in order.
class HeadlessAudioOutput : public AudioOutput {
 public:
  AudioChannel& Channel(std::string_view name) override;

  // The channel of that name if the game has used it.
  const HeadlessAudioChannel* Find(std::string_view name) const;
  const std::vector<PlayedSound>& Played() const { return *played_; }
  void ClearPlayed() { played_->clear(); }

 private:
  std::shared_ptr<std::vector<PlayedSound>> played_ = std::make_shared<std::vector<PlayedSound>>();
  std::map<std::string, std::unique_ptr<HeadlessAudioChannel>, std::less<>> channels_;
};

}  // namespace platform::headless
