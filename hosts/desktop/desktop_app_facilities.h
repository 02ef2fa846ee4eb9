#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/app_facilities.h"

namespace exitrow::desktop {

// The desktop as the game sees it: the window's drawable size, safe but for a simulated notch, and a device id
// made once per install and kept in the data folder (it is the silent login's credential, so the
// file is readable by its owner only and the id is never logged).
class DesktopAppFacilities : public platform::AppFacilities {
 public:
  explicit DesktopAppFacilities(std::filesystem::path dataDir);

  void SetScreen(int width, int height) {
    width_ = width;
    height_ = height;
  }
  // A notch of that many pixels at the top edge of a portrait screen, the left edge of a landscape
  // one; 0: none.
  void SetNotch(int pixels) { notch_ = pixels; }

  int ScreenWidth() const override { return width_; }
  int ScreenHeight() const override { return height_; }
  platform::ScreenRect SafeArea() const override;
  std::string Version() const override;
  eng::RuntimePlatform Platform() const override { return eng::RuntimePlatform::Desktop; }
  std::string DeviceModel() const override;
  std::string OperatingSystem() const override;
  std::string DeviceId() const override { return deviceId_; }
  // Hands an http or https address to the system's opener (xdg-open), as the last of its arguments,
  // never through a shell; any other address is refused with a warning. The address may carry the
  // player's id, so it is never logged.
  void OpenURL(std::string_view url) override;
  // As OpenURL, and the opener's process id to wait for (-1: refused or not started).
  int LaunchOpener(std::string_view url);
  // The opener's program and its first arguments.
  std::vector<std::string> opener = {"xdg-open"};
  static bool IsWebAddress(std::string_view url);
  // The system's clipboard through SDL; without a video driver that has one (the dummy driver, a
  // headless run) a clipboard of this process alone.
  void SetClipboardText(std::string_view text) override;
  std::string ClipboardText() const override;
  std::string TakeNotice() override { return std::exchange(notice_, {}); }
  void SetNotice(std::string notice) { notice_ = std::move(notice); }

 private:
  // The id stored under the data folder, made on first use.
  static std::string LoadOrMakeDeviceId(const std::filesystem::path& dataDir);

  int width_ = 540;
  int height_ = 960;
  int notch_ = 0;
  std::string deviceId_;
  std::string notice_;
  std::string clipboard_;
};

}  // namespace exitrow::desktop
