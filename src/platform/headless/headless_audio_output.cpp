/*
 * Creates channels on first use and keeps them by name, all recording into one list of played
 * sounds.
 */
#include "platform/headless/headless_audio_output.h"

#include <algorithm>

namespace platform::headless {

// A volume of 1.5 becomes 1 and -0.2 becomes 0.
void HeadlessAudioChannel::SetVolume(float volume) { volume_ = std::clamp(volume, 0.0F, 1.0F); }

AudioChannel& HeadlessAudioOutput::Channel(std::string_view name) {
  auto found = channels_.find(name);
  if (found == channels_.end()) {
    found =
        channels_.emplace(std::string(name), std::make_unique<HeadlessAudioChannel>(std::string(name), played_)).first;
  }
  return *found->second;
}

// Unlike Channel, this never creates an entry.
const HeadlessAudioChannel* HeadlessAudioOutput::Find(std::string_view name) const {
  const auto found = channels_.find(name);
  return found == channels_.end() ? nullptr : found->second.get();
}

}  // namespace platform::headless
