/*
 * Keeps ad requests as counters and stored completions until the test ends them. Completions go
 * out through Deliver after the flags and the video queue have been updated, so a callback that
 * calls back into the layer sees the finished state.
 */
#include "platform/headless/headless_ad_layer.h"

namespace platform::headless {

void HeadlessAdLayer::Initialize(std::function<void()> onInitialized) {
  // Counts repeated requests too, although their completion is dropped.
  ++initializeCalls_;
  if (initialized_ || initializePending_) return;  // the layer initialises once
  initializePending_ = true;
  onInitialized_ = std::move(onInitialized);
}

bool HeadlessAdLayer::CompleteInitialization() {
  if (!initializePending_) return false;
  // Both flags change before delivery, so a completion that calls Initialize again is turned away
  // by the guard there.
  initializePending_ = false;
  initialized_ = true;
  Deliver([completion = std::move(onInitialized_)] {
    if (completion) completion();
  });
  onInitialized_ = nullptr;
  return true;
}

void HeadlessAdLayer::ShowBanner(BannerPosition position, BannerSize size) {
  ++showBannerCalls_;
  bannerVisible_ = true;
  bannerPosition_ = position;
  bannerSize_ = size;
}

void HeadlessAdLayer::HideBanner() {
  ++hideBannerCalls_;
  bannerVisible_ = false;
}

void HeadlessAdLayer::ShowRewardedVideo(std::function<void(bool completed)> onFinished) {
  ++videosShown_;
  videos_.push_back(std::move(onFinished));
}

bool HeadlessAdLayer::FinishNextVideo(bool completed) {
  if (videos_.empty()) return false;
  auto completion = std::move(videos_.front());
  videos_.pop_front();
  Deliver([completion = std::move(completion), completed] {
    if (completion) completion(completed);
  });
  return true;
}

}  // namespace platform::headless
