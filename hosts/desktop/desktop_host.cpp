#include "desktop_host.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <system_error>

#include "backend/main_manager.h"
#include "backend/playfab_manager.h"
#include "base/json_text.h"
#include "base/log.h"
#include "desktop_ad_layer.h"
#include "desktop_app_facilities.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "file_text_resources.h"
#include "host_facilities.h"
#include "library_pins.h"
#include "platform/headless/headless_http_client.h"
#include "platform/headless/headless_web_view.h"
#include "platform/headless/manual_wall_clock.h"
#include "platform/headless/memory_files.h"
#include "platform/no_android_bridge.h"
#include "platform/relogin_backend_client.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "platform/store_saver.h"
#include "pointer_input.h"
#include "scene_renderer.h"
#include "scenes/start_scene.h"
#include "sdl_audio_output.h"
#include "system_wall_clock.h"

#ifndef EXITROW_CONTENT_DIR
#define EXITROW_CONTENT_DIR "content"
#endif
#ifndef EXITROW_FONT_FILE
#define EXITROW_FONT_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace exitrow::desktop {

namespace {

// The longest step the wall clock may take in one frame: after a stall (a dragged window, a
// debugger) the game moves on by this much rather than jumping.
constexpr double kLongestFrame = 0.1;
// The frame length Pace aims for when the game sets no target frame rate.
constexpr double kPacedFrame = 1.0 / 60.0;
// The window a phone would be, in pixels.
constexpr int kPhoneWidth = 540;
constexpr int kPhoneHeight = 960;

// A file's JSON value, read once; null when the file is missing or not strict JSON.
nlohmann::json ReadJsonFile(const std::filesystem::path& file) {
  // A file that cannot be opened reads as empty text, which the parser refuses, so it needs no
  // check of its own.
  std::ifstream in(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  try {
    return eng::ParseJsonText(text);
  } catch (const eng::JsonTextError&) {
    return nullptr;
  }
}

}  // namespace

std::string TitleIdOf(const std::filesystem::path& titleFile) {
  const nlohmann::json title = ReadJsonFile(titleFile);
  // The checks run in this order because indexing a const JSON object by a key it lacks is
  // undefined; "contains" has to come first.
  if (!title.is_object() || !title.contains("TitleId") || !title["TitleId"].is_string()) {
    return {};
  }
  return title["TitleId"].get<std::string>();
}

std::filesystem::path NextScreenshotFile(const std::filesystem::path& dir) {
  // Numbers continue after the highest one present, so no launch overwrites an earlier picture.
  unsigned long highest = 0;
  std::error_code error;
  // With the error code a missing folder is an empty listing instead of an exception, and the
  // first picture is exitrow-1.bmp.
  for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
    const std::string name = entry.path().filename().string();
    constexpr std::string_view kPrefix = "exitrow-";
    constexpr std::string_view kSuffix = ".bmp";
    // The length test skips "exitrow-.bmp", which has no digits (12 characters, 8 + 4), and makes
    // sure the prefix and suffix do not overlap before substr subtracts their sizes.
    if (name.size() <= kPrefix.size() + kSuffix.size() || !name.starts_with(kPrefix) || !name.ends_with(kSuffix)) {
      continue;
    }
    const std::string digits = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
    // Nine digits fit even a 32-bit unsigned long, so stoul cannot overflow. With exitrow-7.bmp
    // and exitrow-12.bmp present the next is exitrow-13.bmp.
    if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      continue;
    }
    highest = std::max(highest, std::stoul(digits));
  }
  return dir / ("exitrow-" + std::to_string(highest + 1) + ".bmp");
}

struct DesktopHost::Impl {
  HostOptions options;
  // Set right after each library starts, so the destructor stops just what was started.
  bool sdlStarted = false;
  bool ttfStarted = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<SceneRenderer> drawing;
  // The banner strip and the rewarded-video overlay, drawn over the scene.
  std::unique_ptr<DesktopAdLayer> ads;
  std::unique_ptr<TextCache> adTexts;
  PointerInput pointer;
  // Pixels are what the renderer draws; the window size is what mouse events use, and they differ
  // on a scaled display. They start at 1 so that ScreenToWindow does not divide by zero.
  int pixelWidth = 1;
  int pixelHeight = 1;
  int windowWidth = 1;
  int windowHeight = 1;

  std::unique_ptr<eng::Engine> engine;
  // The store, the backend's transport, the connection check and attribution of this build.
  std::unique_ptr<HostFacilities> facilities;
  DesktopAppFacilities* app = nullptr;
  std::unique_ptr<FileTextResources> texts;
  std::unique_ptr<SdlAudioOutput> audio;
  // What the game talks to: the backend client, logging in again when the session has expired.
  std::unique_ptr<platform::ReloginBackendClient> session;
  // The game's account over that session: made with the facilities, gone with them.
  PlayFabManager account;
  platform::Settings gameSettings;
  SystemWallClock systemClock;
  platform::headless::ManualWallClock fixedClock;
  // Facilities this build has no desktop form of yet: present, and quiet.
  platform::headless::HeadlessWebViews webViews;
  platform::NoAndroidBridge android;
  platform::headless::HeadlessHttpClient http;
  platform::headless::MemoryFiles files;
  // Holds raw pointers to the members above, so it is released before the session, audio, ads and
  // store it names.
  std::unique_ptr<platform::ScopedServices> services;

  // The performance counter at the last time step, from which NextDeltaTime measures.
  uint64_t lastCounter = 0;
  bool quit = false;
  bool paused = false;
  // The next frame is presented even if nothing moved.
  bool redraw = true;
  uint64_t presentedFrames = 0;

  ~Impl();
  void FitWindowToDisplay();
  bool StartWindow();
  void UpdateSizes();
  void SetPaused(bool pause);
  // The renderer lost its GL context, and every texture with it (an Android app sent to the
  // background, a graphics driver reset): what is cached is made again and the frame drawn anew.
  void RebuildTextures(const char* why) {
    drawing->DropTextures();
    adTexts->DropTextures();
    redraw = true;
    eng::Log::Info("Renderer: {0}; the text textures are made again.", why);
  }
  double NextDeltaTime();
  void Pace(uint64_t frameStart, bool presented) const;
  // The simulated notch over the drawn frame.
  void DrawNotch();
  // The ad layer's banner and overlay over the drawn scene.
  void DrawAds() {
    ads->Draw(renderer, *adTexts, pixelWidth, pixelHeight);
    adTexts->EndFrame();
  }
};

DesktopHost::Impl::~Impl() {
  // Whatever SDL loaded since the start stays too, so the leak report at exit can name it.
  PinLoadedLibrariesForLeakReports();
  // The client posts to the engine's queue: it goes quiet before the engine goes.
  if (facilities) facilities->Shutdown();
  engine.reset();
  MainManager::ResetEvents();
  services.reset();
  session.reset();
  audio.reset();
  ads.reset();
  facilities.reset();
  adTexts.reset();
  drawing.reset();
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  if (window != nullptr) SDL_DestroyWindow(window);
  if (ttfStarted) TTF_Quit();
  if (sdlStarted) SDL_Quit();
}

std::filesystem::path DesktopHost::DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative path is passed over, as it would depend on the folder the game was started from.
  // With neither variable usable the result is empty, and Start refuses to run.
  if (xdg != nullptr && xdg[0] == '/') return std::filesystem::path(xdg) / "exitrow";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::filesystem::path(home) / ".local" / "share" / "exitrow";
  return {};
}

std::filesystem::path DesktopHost::DefaultContentDir() { return EXITROW_CONTENT_DIR; }
std::filesystem::path DesktopHost::DefaultFontFile() { return EXITROW_FONT_FILE; }

DesktopHost::DesktopHost(HostOptions options) : impl_(std::make_unique<Impl>()) {
  impl_->options = std::move(options);
  HostOptions& o = impl_->options;
  if (o.contentDir.empty()) o.contentDir = DefaultContentDir();
  if (o.artDir.empty()) {
    std::error_code error;
    o.artDir =
        std::filesystem::is_directory(o.contentDir / "art", error) ? o.contentDir / "art" : DefaultContentDir() / "art";
  }
  if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
  if (o.fontFile.empty()) o.fontFile = DefaultFontFile();
  if (o.screenshotDir.empty() && !o.dataDir.empty()) o.screenshotDir = o.dataDir / "screenshots";
}

DesktopHost::~DesktopHost() = default;

// Usable once Start has opened the window and made the engine; before that the pointer is null.
eng::Engine& DesktopHost::Engine() { return *impl_->engine; }
SDL_Window* DesktopHost::Window() const { return impl_->window; }
// Made late in Start, after the backend is up, so it must not be asked for earlier.
DesktopAdLayer& DesktopHost::Ads() { return *impl_->ads; }

SDL_Renderer* DesktopHost::Renderer() const { return impl_->renderer; }

const SceneRenderer& DesktopHost::Drawing() const { return *impl_->drawing; }
const HostOptions& DesktopHost::Options() const { return impl_->options; }

void DesktopHost::Impl::FitWindowToDisplay() {
  // A size given in full is kept as it is, even if larger than the display.
  if (options.width > 0 && options.height > 0) return;
  int height = kPhoneHeight;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
    // Leaves a tenth of the usable height free: 1000 usable pixels give a height of 900, and a
    // width of 900 * 540 / 960 = 506.
    height = std::min(height, static_cast<int>(usable.h * 0.9));
  }
  height = std::max(height, 320);
  if (options.width <= 0 && options.height <= 0) {
    options.height = height;
    options.width = height * kPhoneWidth / kPhoneHeight;
  } else if (options.width <= 0) {
    // One given side fixes the other by the phone's 9:16 shape: height 480 gives width 270, and
    // width 270 gives height 480. Multiplying first keeps the integer division from dropping the
    // ratio.
    options.width = options.height * kPhoneWidth / kPhoneHeight;
  } else {
    options.height = options.width * kPhoneHeight / kPhoneWidth;
  }
}

bool DesktopHost::Impl::StartWindow() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    eng::Log::Error("Window: SDL could not start: {0}", SDL_GetError());
    return false;
  }
  sdlStarted = true;
  if (TTF_Init() != 0) {
    eng::Log::Error("Window: SDL_ttf could not start: {0}", TTF_GetError());
    return false;
  }
  ttfStarted = true;
  FitWindowToDisplay();
  window = SDL_CreateWindow(options.windowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                            options.height, SDL_WINDOW_RESIZABLE | (options.highDpi ? SDL_WINDOW_ALLOW_HIGHDPI : 0));
  if (window == nullptr) {
    eng::Log::Error("Window: cannot open a {0} x {1} window: {2}", options.width, options.height, SDL_GetError());
    return false;
  }
  if (!options.softwareRenderer) {
    Uint32 flags = SDL_RENDERER_ACCELERATED;
    if (options.fixedDeltaTime <= 0) flags |= SDL_RENDERER_PRESENTVSYNC;
    renderer = SDL_CreateRenderer(window, -1, flags);
    if (renderer == nullptr) {
      eng::Log::Info("Window: no accelerated renderer ({0}); drawing in software.", SDL_GetError());
    }
  }
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == nullptr) {
    eng::Log::Error("Window: cannot draw into the window: {0}", SDL_GetError());
    return false;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) == 0) {
    eng::Log::Info("Window: {0} x {1}, {2} video, {3} renderer", options.width, options.height,
                   SDL_GetCurrentVideoDriver(), info.name);
  }
  drawing = std::make_unique<SceneRenderer>(renderer, options.fontFile, options.artDir);
  if (SDL_Surface* icon = drawing->Artwork().Rasterise("icon", 128, 128)) {
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
  }
  adTexts = std::make_unique<TextCache>(renderer, options.fontFile);
  return true;
}

// The settings file shipped with the game, then the environment (EXITROW_<NAME>).
platform::Settings LoadSettings(const std::filesystem::path& file) {
  platform::Settings settings;
  const nlohmann::json values = ReadJsonFile(file);
  if (!values.is_object()) {
    eng::Log::Warning("Settings: {0} is missing or not a JSON object; every setting is empty.", file.string());
  } else {
    for (const auto& [name, value] : values.items()) {
      // Values that are not strings are skipped without a word; a number has to be quoted in the
      // file to count.
      if (value.is_string()) settings.Set(name, value.get<std::string>());
    }
  }
  // Comes last so that the environment wins over the file.
  settings.OverrideFromEnvironment();
  return settings;
}

bool DesktopHost::Start() {
  Impl& s = *impl_;
  const HostOptions& o = s.options;
  if (o.dataDir.empty()) {
    eng::Log::Error("Data: no data folder: set HOME or XDG_DATA_HOME, or name one.");
    return false;
  }
  std::error_code error;
  std::filesystem::create_directories(o.dataDir, error);
  // The store and the server each report it and keep progress in memory; the game still runs.
  if (error) eng::Log::Error("Data: cannot make {0}: {1}", o.dataDir.string(), error.message());
  if (!s.StartWindow()) return false;

  s.engine = std::make_unique<eng::Engine>();
  s.gameSettings = LoadSettings(o.contentDir / "settings.json");
  s.facilities = StartHostFacilities(s.options, s.gameSettings, s.engine->MainThread());
  if (!s.facilities) return false;
  platform::KeyValueStore& store = s.facilities->Store();
  s.app = &s.facilities->App();
  s.session = std::make_unique<platform::ReloginBackendClient>(s.facilities->Backend());
  s.texts = std::make_unique<FileTextResources>(o.contentDir);
  if (!o.openLinks) s.app->opener.clear();
  s.engine->GetApp().platform = s.app->Platform();
  s.audio = std::make_unique<SdlAudioOutput>(o.contentDir, o.audio);
  s.app->SetNotice(s.facilities->StorageNotice());

  platform::Services services;
  services.keyValueStore = &store;
  services.textResources = s.texts.get();
  services.backendClient = s.session.get();
  services.internetChecker = &s.facilities->Internet();
  s.ads = std::make_unique<DesktopAdLayer>(s.engine->MainThread(), store);
  services.adLayer = s.ads.get();
  services.attribution = &s.facilities->Attribution();
  services.webViews = &s.webViews;
  services.androidBridge = &s.android;
  services.audioOutput = s.audio.get();
  services.httpClient = &s.http;
  services.files = &s.files;
  services.app = s.app;
  if (s.options.localTime) {
    s.fixedClock.Set(*s.options.localTime);
    services.wallClock = &s.fixedClock;
  } else {
    services.wallClock = &s.systemClock;
  }
  services.settings = &s.gameSettings;
  services.account = &s.account;
  s.services = std::make_unique<platform::ScopedServices>(services);

  s.UpdateSizes();
  // The one saver of the running game; the scenes' controllers find it and add none of their own.
  eng::GameObject* saver = s.engine->CreateObject("StoreSaver");
  s.engine->DontDestroyOnLoad(saver);
  saver->AddComponent<platform::StoreSaver>(store);

  RegisterScenes(*s.engine);
  if (!s.engine->LoadScene(StartScene::kBuildIndex)) return false;
  PinLoadedLibrariesForLeakReports();
  s.lastCounter = SDL_GetPerformanceCounter();
  return true;
}

void DesktopHost::Impl::UpdateSizes() {
  SDL_GetWindowSize(window, &windowWidth, &windowHeight);
  // If the output size cannot be read, one window unit is taken as one pixel.
  if (SDL_GetRendererOutputSize(renderer, &pixelWidth, &pixelHeight) != 0) {
    pixelWidth = windowWidth;
    pixelHeight = windowHeight;
  }
  pointer.SetWindowSize(windowWidth, windowHeight, pixelWidth, pixelHeight);
  engine->SetScreenSize(pixelWidth, pixelHeight);
  app->SetScreen(pixelWidth, pixelHeight);
  // The notch option is in window units: 30 in a 540-wide window drawn 1080 pixels wide becomes 60
  // pixels.
  app->SetNotch(windowWidth > 0 ? options.notch * pixelWidth / windowWidth : 0);
}

void DesktopHost::Impl::DrawNotch() {
  if (options.notch <= 0) return;
  // Drawn from the same SafeArea the game lays out by, so the strip matches the area the game
  // avoids, clamping included.
  const platform::ScreenRect safe = app->SafeArea();
  const float w = static_cast<float>(pixelWidth);
  const float h = static_cast<float>(pixelHeight);
  // A camera's cut-out in the middle of the unsafe strip, and the strip itself left dark.
  SDL_FRect strip;
  SDL_FRect cutout;
  if (pixelWidth > pixelHeight) {
    strip = {0, 0, safe.x, h};
    cutout = {0, h * 0.35f, safe.x, h * 0.3f};
  } else {
    // SafeArea counts from the bottom and SDL from the top, so the height it lacks is the strip at
    // y 0. On 540 x 960 with a notch of 60 the strip is 540 x 60 and the cut-out runs from x 162,
    // 216 wide.
    const float depth = h - safe.height;
    strip = {0, 0, w, depth};
    cutout = {w * 0.3f, 0, w * 0.4f, depth};
  }
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 110);
  SDL_RenderFillRectF(renderer, &strip);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderFillRectF(renderer, &cutout);
}

void DesktopHost::Impl::SetPaused(bool pause) {
  if (pause == paused) return;
  paused = pause;
  engine->SetApplicationPaused(pause);
  if (pause) facilities->OnPause();
}

double DesktopHost::Impl::NextDeltaTime() {
  const uint64_t now = SDL_GetPerformanceCounter();
  const double measured = static_cast<double>(now - lastCounter) / static_cast<double>(SDL_GetPerformanceFrequency());
  // Updated even when a fixed step is returned, so the counter stays current in both modes.
  lastCounter = now;
  if (options.fixedDeltaTime > 0) return options.fixedDeltaTime;
  // A stall of 2 seconds yields a step of 0.1.
  return std::clamp(measured, 0.0, kLongestFrame);
}

void DesktopHost::Impl::Pace(uint64_t frameStart, bool presented) const {
  // A virtual clock does not pace. A presented frame under vsync has already waited for the display.
  if (options.fixedDeltaTime > 0 || !options.paced) return;
  SDL_RendererInfo info;
  const bool vsync = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  if (presented && vsync) return;
  const int fps = engine->GetApp().targetFrameRate > 0 ? engine->GetApp().targetFrameRate : 0;
  const double target = fps > 0 ? 1.0 / fps : kPacedFrame;
  const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
                       static_cast<double>(SDL_GetPerformanceFrequency());
  // Sleeps until the frame's time is up, or until input arrives (it stays queued for the next frame).
  if (spent < target) SDL_WaitEventTimeout(nullptr, static_cast<int>((target - spent) * 1000.0));
}

bool DesktopHost::Frame() {
  Impl& s = *impl_;
  const uint64_t frameStart = SDL_GetPerformanceCounter();
  s.UpdateSizes();
  eng::Input& input = s.engine->GetInput();
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (s.ads->HandleEvent(event, s.windowWidth, s.windowHeight)) continue;
    switch (event.type) {
      case SDL_QUIT:
        s.quit = true;
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        s.SetPaused(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        s.SetPaused(false);
        break;
      case SDL_RENDER_DEVICE_RESET:
        s.RebuildTextures("the device was reset");
        break;
      case SDL_RENDER_TARGETS_RESET:
        s.RebuildTextures("the render targets were reset");
        break;
      case SDL_WINDOWEVENT:
        s.redraw = true;  // exposed, resized, restored: the window's picture may be gone
        if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) s.SetPaused(true);
        if (event.window.event == SDL_WINDOWEVENT_RESTORED) s.SetPaused(false);
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) s.UpdateSizes();
        break;
      case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_F12 && event.key.repeat == 0) {
          const auto file = NextScreenshotFile(s.options.screenshotDir);
          if (SaveScreenshot(file)) eng::Log::Info("Screenshot: {0}", file.string());
          break;
        }
        s.pointer.Handle(event, input);
        break;
      default:
        s.pointer.Handle(event, input);
        break;
    }
  }
  const double dt = s.NextDeltaTime();
  s.engine->Step(dt);
  s.ads->Advance(dt);
  // A frame in which nothing moved is neither drawn nor presented: an idle screen costs the engine's
  // step and no more.
  const bool adsChanged = s.ads->TakeChanged();
  const bool present = s.drawing->Prepare(*s.engine) || adsChanged || s.redraw;
  if (present) {
    s.drawing->Render();
    s.DrawAds();
    s.DrawNotch();
    SDL_RenderPresent(s.renderer);
    s.redraw = false;
    ++s.presentedFrames;
  }
  if (s.engine->GetApp().QuitRequested()) s.quit = true;
  s.Pace(frameStart, present);
  return !s.quit;
}

int DesktopHost::Run() {
  while (Frame()) {
  }
  return 0;
}

uint64_t DesktopHost::PresentedFrames() const { return impl_->presentedFrames; }

SDL_FPoint DesktopHost::ScreenToWindow(float x, float y) const {
  const Impl& s = *impl_;
  const float sx = static_cast<float>(s.windowWidth) / static_cast<float>(s.pixelWidth);
  const float sy = static_cast<float>(s.windowHeight) / static_cast<float>(s.pixelHeight);
  // Flips the y axis, as the engine counts from the bottom and the window from the top. With 1080
  // x 1920 pixels in a 540 x 960 window, (100, 1820) becomes (50, 50).
  return {x * sx, (static_cast<float>(s.pixelHeight) - y) * sy};
}

SDL_FPoint DesktopHost::WorldToWindow(float x, float y) const {
  const eng::Camera* camera = impl_->engine->MainCamera();
  // Without a camera the answer is the window's top-left corner, which a caller cannot tell from a
  // real point there.
  if (camera == nullptr) return {0, 0};
  const eng::Vec3 screen = camera->WorldToScreenPoint({x, y, 0});
  return ScreenToWindow(screen.x, screen.y);
}

SDL_Surface* DesktopHost::CaptureFrame() {
  Impl& s = *impl_;
  s.drawing->Draw(*s.engine);
  s.DrawAds();
  s.DrawNotch();
  // The renderer's size now, which a resize in the same burst of events may have changed since the
  // frame began; and the read is bounded by the surface it fills, whatever the renderer's size.
  int width = s.pixelWidth;
  int height = s.pixelHeight;
  if (SDL_GetRendererOutputSize(s.renderer, &width, &height) != 0 || width <= 0 || height <= 0) {
    width = s.pixelWidth;
    height = s.pixelHeight;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return nullptr;
  const SDL_Rect area{0, 0, width, height};
  if (SDL_RenderReadPixels(s.renderer, &area, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) != 0) {
    eng::Log::Error("Screenshot: cannot read the frame back: {0}", SDL_GetError());
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return surface;
}

bool DesktopHost::SaveScreenshot(const std::filesystem::path& file) {
  std::error_code error;
  // An error here is not reported on its own: if the folder is missing, the save below fails and
  // logs it.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
  SDL_Surface* surface = CaptureFrame();
  if (surface == nullptr) return false;
  const bool saved = SDL_SaveBMP(surface, file.c_str()) == 0;
  if (!saved) eng::Log::Error("Screenshot: cannot write {0}: {1}", file.string(), SDL_GetError());
  SDL_FreeSurface(surface);
  return saved;
}

}  // namespace exitrow::desktop
