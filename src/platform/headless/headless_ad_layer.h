#pragma once

#include <deque>
#include <functional>
#include <optional>

#include "platform/ad_layer.h"
#include "platform/headless/deliverer.h"

namespace platform::headless {

// Records what the game asks of the ad layer; the test finishes initialisation and videos.
class HeadlessAdLayer : public AdLayer, public Deliverer {
 public:
  void Initialize(std::function<void()> onInitialized) override;
  void ShowBanner(BannerPosition position, BannerSize size) override;
  void HideBanner() override;
  void ShowRewardedVideo(std::function<void(bool completed)> onFinished) override;
  bool HasConsentAnswer() const override { return consent_.has_value(); }
  void SetConsent(bool granted) override { consent_ = granted; }

  int InitializeCalls() const { return initializeCalls_; }
  bool Initialized() const { return initialized_; }
  // Runs the pending initialisation completion; false when there is none.
  bool CompleteInitialization();

  bool BannerVisible() const { return bannerVisible_; }
  int ShowBannerCalls() const { return showBannerCalls_; }
  int HideBannerCalls() const { return hideBannerCalls_; }
  std::optional<BannerPosition> LastBannerPosition() const { return bannerPosition_; }
  std::optional<BannerSize> LastBannerSize() const { return bannerSize_; }

  size_t PendingVideos() const { return videos_.size(); }
  int VideosShown() const { return videosShown_; }
  // Ends the oldest video with the flag; false when none is playing.
  bool FinishNextVideo(bool completed);

  std::optional<bool> Consent() const { return consent_; }

 private:
  std::function<void()> onInitialized_;
  bool initializePending_ = false;
  bool initialized_ = false;
  int initializeCalls_ = 0;
  bool bannerVisible_ = false;
  int showBannerCalls_ = 0;
  int hideBannerCalls_ = 0;
  std::optional<BannerPosition> bannerPosition_;
  std::optional<BannerSize> bannerSize_;
  std::deque<std::function<void(bool)>> videos_;
  int videosShown_ = 0;
  std::optional<bool> consent_;
};

}  // namespace platform::headless
