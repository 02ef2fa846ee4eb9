#pragma once

#include <string>

#include "engine/component.h"
#include "engine/image.h"

namespace exitrow {

// The passage from one screen to the next: a dark veil over the screens (under the popups) that
// fades out in a fifth of a second each time the screen manager shows another screen. It counts in
// unscaled time, so it also plays while game time stands still; it never takes the pointer.
class ScreenFade : public eng::Component {
 public:
  static constexpr float kSeconds = 0.2f;
  static constexpr float kDarkest = 0.7f;

  // Scene setting: the veil, a picture covering the screens.
  eng::Image* veil = nullptr;

  void Start() override;
  void Update() override;

 private:
  std::string shown_;
  float left_ = 0;
};

}  // namespace exitrow
