#pragma once

#include <functional>

namespace platform {

enum class BannerPosition { Bottom };
enum class BannerSize { Standard };

// The ad mediation layer: a bottom banner, rewarded videos, and the player's consent answer.
// Completions run on the main thread in a later frame, never inside the call.
class AdLayer {
 public:
  virtual ~AdLayer() = default;

  // `onInitialized` runs once, when the layer is ready. Later calls do nothing.
  virtual void Initialize(std::function<void()> onInitialized) = 0;
  virtual void ShowBanner(BannerPosition position, BannerSize size) = 0;
  virtual void HideBanner() = 0;
  // `onFinished` runs exactly once per call: true when the video was watched through and the reward
  // is due; false when it was cut short or no video could be shown, so a caller never waits for ever.
  virtual void ShowRewardedVideo(std::function<void(bool completed)> onFinished) = 0;

  // Whether the player has answered the consent question (the answer persists between runs).
  virtual bool HasConsentAnswer() const = 0;
  virtual void SetConsent(bool granted) = 0;
};

}  // namespace platform
