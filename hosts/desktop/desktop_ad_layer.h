#pragma once

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "platform/ad_layer.h"
#include "text_cache.h"

namespace eng {
class MainThreadQueue;
}
namespace platform {
class KeyValueStore;
}

namespace exitrow::desktop {

// The ad layer of the desktop, which has no ad network: a banner strip drawn at the bottom of the
// window, and a rewarded "video" shown as a full-screen overlay with a countdown and a close button.
// A video watched to the end reports completed; closing it early (the button or Escape) reports not
// completed. While the overlay is up it takes every pointer and key event, so the game underneath
// sees none. Completions are posted to the main-thread queue, so none runs inside a call. The
// consent answer is kept in the key-value store ("AdConsent": 1 granted, 0 refused).
class DesktopAdLayer : public platform::AdLayer {
 public:
  DesktopAdLayer(eng::MainThreadQueue& mainThread, platform::KeyValueStore& store);

  void Initialize(std::function<void()> onInitialized) override;
  void ShowBanner(platform::BannerPosition position, platform::BannerSize size) override;
  void HideBanner() override;
  void ShowRewardedVideo(std::function<void(bool completed)> onFinished) override;
  bool HasConsentAnswer() const override;
  void SetConsent(bool granted) override;

  // Moves the video's countdown on; at its end the video reports completed and the overlay goes.
  void Advance(double seconds);
  // Takes the event when the overlay is up (true); a press on the close button closes it early.
  bool HandleEvent(const SDL_Event& event, int windowWidth, int windowHeight);
  // Draws the banner and the overlay over the frame, in a window of `width` x `height` pixels.
  void Draw(SDL_Renderer* renderer, TextCache& texts, int width, int height) const;

  // True once after what Draw shows has changed (and every frame a countdown runs).
  bool TakeChanged() { return std::exchange(changed_, false) || video_.has_value(); }

  bool BannerVisible() const { return bannerVisible_; }
  bool VideoPlaying() const { return video_.has_value(); }
  // Seconds left of the playing video; 0 without one.
  double SecondsLeft() const { return video_ ? video_->left : 0; }
  // The close button in window pixels (logical: scaled with the window).
  static SDL_Rect CloseButton(int windowWidth, int windowHeight);
  static SDL_Rect Banner(int windowWidth, int windowHeight);

  double videoSeconds = 5;

 private:
  struct Video {
    double left;
    std::function<void(bool)> onFinished;
  };
  void Finish(bool completed);

  eng::MainThreadQueue& mainThread_;
  platform::KeyValueStore& store_;
  bool initialized_ = false;
  bool bannerVisible_ = false;
  bool changed_ = false;
  std::optional<Video> video_;
};

}  // namespace exitrow::desktop
