/*
 * Stands in for an ad network with local state alone: a flag for the banner and an optional
 * countdown for the video, which carries its asker's callback. Advance and HandleEvent both end a
 * video through Finish, which posts the result to the main-thread queue. Draw only reads this
 * state and takes the close button's place from the same function HandleEvent tests presses
 * against, so the two agree when given the same window size. Without calls to Advance the
 * countdown stands still.
 */
#include "desktop_ad_layer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/log.h"
#include "engine/main_thread_queue.h"
#include "platform/key_value_store.h"

namespace exitrow::desktop {
namespace {

constexpr const char* kConsentKey = "AdConsent";

// Blending is set on each call because SDL's draw blend mode belongs to the renderer; without it
// the overlay's alpha of 235 would be ignored and the frame beneath hidden completely.
void Fill(SDL_Renderer* renderer, const SDL_Rect& rect, SDL_Color color) {
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
  SDL_RenderFillRect(renderer, &rect);
}

void Label(SDL_Renderer* renderer, TextCache& texts, const std::string& text, int size, SDL_Color color, int centreX,
           int centreY) {
  int w = 0;
  int h = 0;
  SDL_Texture* texture = texts.Get(text, size, color, w, h);
  if (texture == nullptr) return;
  const SDL_Rect at{centreX - w / 2, centreY - h / 2, w, h};
  SDL_RenderCopy(renderer, texture, nullptr, &at);
}

// The right and bottom edges are outside: a rectangle at x 465 of width 60 takes 465 to 524.
bool Inside(const SDL_Rect& rect, int x, int y) {
  return x >= rect.x && x < rect.x + rect.w && y >= rect.y && y < rect.y + rect.h;
}

}  // namespace

DesktopAdLayer::DesktopAdLayer(eng::MainThreadQueue& mainThread, platform::KeyValueStore& store)
    : mainThread_(mainThread), store_(store) {}

void DesktopAdLayer::Initialize(std::function<void()> onInitialized) {
  // Only the first call counts; a later call's callback is not posted.
  if (initialized_) return;
  initialized_ = true;
  if (onInitialized) mainThread_.Post(std::move(onInitialized));
}

void DesktopAdLayer::ShowBanner(platform::BannerPosition, platform::BannerSize) {
  // Only a switch from hidden to shown marks a change, so repeated calls cause no redraw. Position
  // and size are ignored, as Banner fixes both.
  changed_ = changed_ || !bannerVisible_;
  bannerVisible_ = true;
}

void DesktopAdLayer::HideBanner() {
  changed_ = changed_ || bannerVisible_;
  bannerVisible_ = false;
}

void DesktopAdLayer::ShowRewardedVideo(std::function<void(bool completed)> onFinished) {
  if (video_) {
    // One video at a time: the second asker gets no video, and hears so.
    eng::Log::Info("Ads: a rewarded video is already playing; no second one.");
    if (onFinished) mainThread_.Post([done = std::move(onFinished)] { done(false); });
    return;
  }
  // No change is marked here, since TakeChanged already reports true for as long as a video
  // exists.
  video_ = Video{videoSeconds, std::move(onFinished)};
}

// Tests for the key and not its value, so a stored refusal (0) counts as an answer too.
bool DesktopAdLayer::HasConsentAnswer() const { return store_.HasKey(kConsentKey); }

void DesktopAdLayer::SetConsent(bool granted) {
  store_.SetInt(kConsentKey, granted ? 1 : 0);
  store_.Save();
}

void DesktopAdLayer::Finish(bool completed) {
  // A moved-from optional still holds a value, hence the explicit reset. It happens before the
  // callback is posted, so a callback that asks for another video finds none playing.
  std::optional<Video> video = std::move(video_);
  video_.reset();
  changed_ = true;
  if (video && video->onFinished)
    mainThread_.Post([done = std::move(video->onFinished), completed] { done(completed); });
}

void DesktopAdLayer::Advance(double seconds) {
  if (!video_) return;
  video_->left -= seconds;
  // Finish clears video_, so nothing after this may read it.
  if (video_->left <= 0) Finish(true);
}

SDL_Rect DesktopAdLayer::CloseButton(int windowWidth, int windowHeight) {
  // A 540 x 960 window gives a side of 540 / 9 = 60 and a margin of 15, so the button sits at x
  // 465, y 15. The minimum of 24 keeps it usable in tiny windows.
  const int side = std::max(24, std::min(windowWidth, windowHeight) / 9);
  return {windowWidth - side - side / 4, side / 4, side, side};
}

SDL_Rect DesktopAdLayer::Banner(int windowWidth, int windowHeight) {
  const int height = std::max(20, windowHeight / 16);
  return {0, windowHeight - height, windowWidth, height};
}

bool DesktopAdLayer::HandleEvent(const SDL_Event& event, int windowWidth, int windowHeight) {
  if (!video_) return false;
  const bool closePressed = event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT &&
                            Inside(CloseButton(windowWidth, windowHeight), event.button.x, event.button.y);
  const bool escape = event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE;
  // The event that closes the video is still taken by the switch below, so the game never sees the
  // press or the Escape.
  if (closePressed || escape) Finish(false);
  // Pointer, touch and key events stop here while the overlay is up; the window's own pass on.
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return true;
    default:
      return false;
  }
}

void DesktopAdLayer::Draw(SDL_Renderer* renderer, TextCache& texts, int width, int height) const {
  const int unit = std::max(10, height / 30);
  if (bannerVisible_) {
    const SDL_Rect banner = Banner(width, height);
    Fill(renderer, banner, {226, 230, 238, 255});
    Label(renderer, texts, "Advertisement", unit, {70, 78, 92, 255}, banner.x + banner.w / 2, banner.y + banner.h / 2);
  }
  if (!video_) return;
  Fill(renderer, {0, 0, width, height}, {8, 10, 14, 235});
  Label(renderer, texts, "Rewarded video", unit * 3 / 2, {240, 242, 246, 255}, width / 2, height / 2 - unit * 2);
  // Rounded up, so 4.2 seconds left reads as 5 and 0 appears only once the time has run out.
  const int left = static_cast<int>(std::ceil(std::max(0.0, video_->left)));
  Label(renderer, texts, "Reward in " + std::to_string(left) + " s", unit, {190, 196, 206, 255}, width / 2,
        height / 2 + unit);
  const SDL_Rect close = CloseButton(width, height);
  Fill(renderer, close, {70, 78, 92, 255});
  Label(renderer, texts, "X", close.h / 2, {240, 242, 246, 255}, close.x + close.w / 2, close.y + close.h / 2);
}

}  // namespace exitrow::desktop
