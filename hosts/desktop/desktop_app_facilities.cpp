#include "desktop_app_facilities.h"

#include <SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <system_error>

#include "engine/log.h"

#ifndef EXITROW_VERSION
#define EXITROW_VERSION "0.0.0"
#endif

namespace exitrow::desktop {

namespace {

bool IsDeviceId(const std::string& id) {
  if (id.size() != 32) return false;
  for (char c : id) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace

DesktopAppFacilities::DesktopAppFacilities(std::filesystem::path dataDir) : deviceId_(LoadOrMakeDeviceId(dataDir)) {}

std::string DesktopAppFacilities::LoadOrMakeDeviceId(const std::filesystem::path& dataDir) {
  const std::filesystem::path file = dataDir / "device-id";
  {
    std::ifstream in(file);
    std::string id;
    if (in && std::getline(in, id) && IsDeviceId(id)) return id;
  }
  std::random_device random;
  std::uniform_int_distribution<int> digit(0, 15);
  std::string id;
  for (int i = 0; i < 32; ++i) id.push_back("0123456789abcdef"[digit(random)]);

  std::error_code error;
  std::filesystem::create_directories(dataDir, error);
  const std::filesystem::path temporary = dataDir / "device-id.new";
  // Made readable by its owner only from the start: the id is the login credential.
  ::unlink(temporary.c_str());
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const std::string line = id + "\n";
  const bool written =
      fd >= 0 && ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) && ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  if (!written) {
    eng::Log::Error("Device: cannot write {0}; this run logs in as a new player.", file.string());
    return id;
  }
  std::filesystem::rename(temporary, file, error);
  if (error) eng::Log::Error("Device: cannot keep {0}: {1}", file.string(), error.message());
  return id;
}

platform::ScreenRect DesktopAppFacilities::SafeArea() const {
  return {0, 0, static_cast<float>(width_), static_cast<float>(height_)};
}

std::string DesktopAppFacilities::Version() const { return EXITROW_VERSION; }

std::string DesktopAppFacilities::DeviceModel() const { return "Desktop"; }

std::string DesktopAppFacilities::OperatingSystem() const { return SDL_GetPlatform(); }

void DesktopAppFacilities::OpenURL(std::string_view url) {
  const std::string address(url);
  if (SDL_OpenURL(address.c_str()) != 0) eng::Log::Warning("App: cannot open {0}: {1}", address, SDL_GetError());
}

}  // namespace exitrow::desktop
