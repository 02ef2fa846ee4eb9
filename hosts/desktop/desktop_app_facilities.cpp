/*
 * Gives the game its screen, device identity, link opening and clipboard on a desktop. The device
 * id is settled once, in the constructor, by reading or creating a file in the data folder; later
 * calls return that copy. Links pass through IsWebAddress before LaunchOpener starts a program,
 * and OpenURL then collects the finished process. The clipboard keeps a copy of its own, which
 * answers whenever SDL has no text to give.
 */
#include "desktop_app_facilities.h"

#include <SDL.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <random>
#include <system_error>
#include <thread>

#include "base/log.h"

#ifndef EXITROW_VERSION
#define EXITROW_VERSION "0.0.0"
#endif

namespace exitrow::desktop {

namespace {

// Accepts exactly the form LoadOrMakeDeviceId generates: 32 lowercase hex digits.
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
    // A missing, cut short or altered file falls through to a new id. A Windows line ending is
    // enough for that: the carriage return stays in the line and makes it 33 characters.
    if (in && std::getline(in, id) && IsDeviceId(id)) return id;
  }
  std::random_device random;
  std::uniform_int_distribution<int> digit(0, 15);
  std::string id;
  for (int i = 0; i < 32; ++i) id.push_back("0123456789abcdef"[digit(random)]);

  std::error_code error;
  // A failure here is not checked, because opening the temporary file below then fails and is
  // reported.
  std::filesystem::create_directories(dataDir, error);
  const std::filesystem::path temporary = dataDir / "device-id.new";
  // Made readable by its owner only from the start: the id is the login credential.
  ::unlink(temporary.c_str());
  // The mode applies only when open creates the file, which is why a leftover one is unlinked
  // first: it would keep its old permissions.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const std::string line = id + "\n";
  // A short write counts as a failure. The data is synced before the rename, so the final name is
  // not given to contents that may not have reached the disk.
  const bool written =
      fd >= 0 && ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) && ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  if (!written) {
    eng::Log::Error("Device: cannot write {0}; this run logs in as a new player.", file.string());
    return id;
  }
  // Renaming within one folder replaces the file in a single step, so a reader finds the old file
  // or the whole new one, never a part.
  std::filesystem::rename(temporary, file, error);
  if (error) eng::Log::Error("Device: cannot keep {0}: {1}", file.string(), error.message());
  return id;
}

platform::ScreenRect DesktopAppFacilities::SafeArea() const {
  const float w = static_cast<float>(width_);
  const float h = static_cast<float>(height_);
  // At most half the shorter side: on 540 x 960 a notch of 400 becomes 270, and one of 60 leaves a
  // safe area 900 high. A negative notch counts as 0.
  const float notch = std::clamp(static_cast<float>(notch_), 0.0f, std::min(w, h) / 2);
  // Origin bottom-left: a portrait notch takes the top, a landscape one the left.
  if (width_ > height_) return {notch, 0, w - notch, h};
  return {0, 0, w, h - notch};
}

std::string DesktopAppFacilities::Version() const { return EXITROW_VERSION; }

std::string DesktopAppFacilities::DeviceModel() const { return "Desktop"; }

std::string DesktopAppFacilities::OperatingSystem() const { return SDL_GetPlatform(); }

bool DesktopAppFacilities::IsWebAddress(std::string_view url) {
  const auto scheme = url.find("://");
  if (scheme == std::string_view::npos) return false;
  std::string name(url.substr(0, scheme));
  // Schemes are case-insensitive, so "HTTPS" passes. The cast matters because tolower is undefined
  // for negative char values.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (name != "http" && name != "https") return false;
  // One argument, one address: no spaces or control characters (an encoded address has none).
  for (const char c : url) {
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
  }
  return url.size() > scheme + 3;
}

// C linkage makes this the process's global environ although it is declared inside a namespace;
// the opener inherits it.
extern "C" char** environ;

int DesktopAppFacilities::LaunchOpener(std::string_view url) {
  if (!IsWebAddress(url)) {
    eng::Log::Warning("App: not opening an address that is not a plain http or https link.");
    return -1;
  }
  if (opener.empty()) return -1;
#ifdef __EMSCRIPTEN__
  // A page starts no programs; the browser's facilities open links in a tab instead.
  return -1;
#else
  std::vector<std::string> args = opener;
  args.emplace_back(url);
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  // The pointers lead into the strings of args, so args must be complete before this loop and
  // outlive the spawn.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t child = -1;
  const int failed = posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ);
  if (failed != 0) {
    // posix_spawnp returns its error number instead of setting errno, so the message is made from
    // that value.
    eng::Log::Warning("App: cannot start {0} to open a link: {1}", opener.front(),
                      std::generic_category().message(failed));
    return -1;
  }
  return child;
#endif
}

void DesktopAppFacilities::SetClipboardText(std::string_view text) {
  // Kept even when SDL takes the text, as ClipboardText falls back to it; it also supplies the
  // terminating null a string_view lacks.
  clipboard_ = text;
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_SetClipboardText(clipboard_.c_str());
}

std::string DesktopAppFacilities::ClipboardText() const {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_HasClipboardText() == SDL_FALSE) return clipboard_;
  char* text = SDL_GetClipboardText();
  if (text == nullptr) return clipboard_;
  std::string copy = text;
  SDL_free(text);
  return copy;
}

void DesktopAppFacilities::OpenURL(std::string_view url) {
  // waitpid blocks until the opener exits, so it runs on a detached thread and the game does not
  // stall. A result of -1 means there is no process to wait for.
  const int child = LaunchOpener(url);
  // The opener ends by itself; reap it so it leaves no zombie.
  if (child > 0) std::thread([child] { waitpid(child, nullptr, 0); }).detach();
}

}  // namespace exitrow::desktop
