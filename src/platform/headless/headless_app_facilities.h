/*
 * Stands in for a device with plain fields: the setters store what the game's queries then return,
 * and the values are not checked. Traffic the other way is kept too, since the addresses the game
 * opens pile up in a list that the test reads back. The notice and the clipboard are single slots,
 * where a new text replaces the one before.
 */
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/app_facilities.h"

namespace platform::headless {

// A phone the test describes: 1080 × 2400 pixels with no notch, running Android, version "1.0.0".
class HeadlessAppFacilities : public AppFacilities {
 public:
  int ScreenWidth() const override { return width_; }
  int ScreenHeight() const override { return height_; }
  // The whole screen unless a safe area was set.
  ScreenRect SafeArea() const override;
  std::string Version() const override { return version_; }
  eng::RuntimePlatform Platform() const override { return platform_; }
  std::string DeviceModel() const override { return deviceModel_; }
  std::string OperatingSystem() const override { return operatingSystem_; }
  std::string DeviceId() const override { return deviceId_; }
  void OpenURL(std::string_view url) override { openedUrls_.emplace_back(url); }
  // Hands the notice over once: the exchange returns it and leaves the slot empty, so a second
  // call gives an empty string until SetNotice runs again.
  std::string TakeNotice() override { return std::exchange(notice_, {}); }
  // A clipboard of its own, which a test may fill as another app would.
  void SetClipboardText(std::string_view text) override { clipboard_ = text; }
  std::string ClipboardText() const override { return clipboard_; }

  void SetScreen(int width, int height) {
    width_ = width;
    height_ = height;
  }
  void SetNotice(std::string notice) { notice_ = std::move(notice); }
  // Passing std::nullopt takes a set area away again, and SafeArea goes back to the whole screen.
  void SetSafeArea(std::optional<ScreenRect> area) { safeArea_ = area; }
  void SetVersion(std::string version) { version_ = std::move(version); }
  void SetPlatform(eng::RuntimePlatform platform) { platform_ = platform; }
  void SetDevice(std::string model, std::string operatingSystem, std::string deviceId) {
    deviceModel_ = std::move(model);
    operatingSystem_ = std::move(operatingSystem);
    deviceId_ = std::move(deviceId);
  }

  // Repeated addresses stay separate entries, in the order they were opened.
  const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }

 private:
  int width_ = 1080;
  int height_ = 2400;
  std::optional<ScreenRect> safeArea_;
  std::string version_ = "1.0.0";
  eng::RuntimePlatform platform_ = eng::RuntimePlatform::Android;
  std::string deviceModel_ = "Headless Phone";
  std::string operatingSystem_ = "Android OS 13 / API-33 (headless)";
  std::string deviceId_ = "0123456789abcdef";
  std::vector<std::string> openedUrls_;
  std::string notice_;
  std::string clipboard_;
};

}  // namespace platform::headless
