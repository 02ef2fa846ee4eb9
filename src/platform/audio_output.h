#pragma once

#include <string>
#include <string_view>

namespace platform {

// A sound asset by name, "sounds/button.wav"; the scene content names them.
struct AudioClip {
  std::string name;
  bool operator==(const AudioClip&) const = default;
};

// One output channel: a volume, one-shot sounds mixed over whatever plays, and one looping clip.
class AudioChannel {
 public:
  virtual ~AudioChannel() = default;
  // 0 (silent) to 1; values outside are clamped. It applies at once, to what is playing too.
  virtual void SetVolume(float volume) = 0;
  virtual float Volume() const = 0;
  // Plays `clip` once over whatever is playing; nothing is queued or stopped.
  virtual void PlayOneShot(const AudioClip& clip) = 0;
  // Replaces the channel's looping clip (background music) and starts it.
  virtual void PlayLooping(const AudioClip& clip) = 0;
  virtual void Stop() = 0;
};

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // The channel of that name ("effects", "music"), made on first use at volume 1; it lives as long
  // as the output.
  virtual AudioChannel& Channel(std::string_view name) = 0;
};

}  // namespace platform
