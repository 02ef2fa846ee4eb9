// The host's drawing of the interface, on SDL's software renderer into a surface: fill amounts,
// viewports that clip, scroll views that follow drags, and open popups over everything.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "artwork_cache.h"
#include "desktop_host.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/image.h"
#include "engine/pointer_router.h"
#include "engine/popup_base.h"
#include "engine/popup_manager.h"
#include "engine/rect_area.h"
#include "engine/scroll_view.h"
#include "engine/slider.h"
#include "engine/text.h"
#include "scene_renderer.h"
#include "scenes/sprites.h"
#include "testing/scene_fixture.h"

namespace exitrow::desktop {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr eng::Color kRed{0.9f, 0.1f, 0.1f, 1};
constexpr eng::Color kGreen{0.1f, 0.8f, 0.2f, 1};
constexpr eng::Color kBlue{0.1f, 0.2f, 0.9f, 1};
constexpr eng::Color kGrey{0.5f, 0.5f, 0.5f, 1};

class Panel : public eng::PopupBase {};

class InterfaceDrawing : public SceneFixture {
 protected:
  void SetUp() override {
    engine.SetScreenSize(kWidth, kHeight);
    surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    art = std::filesystem::path(::testing::TempDir()) / ("art-" + std::string(Name()));
    std::filesystem::create_directories(art);
    // Left half white, right half mid-grey: the tint colours the one and shades the other.
    std::ofstream(art / "two-tone.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">)"
                                        << R"(<rect x="0" y="0" width="10" height="10" fill="#ffffff"/>)"
                                        << R"(<rect x="10" y="0" width="10" height="10" fill="#808080"/></svg>)";
    drawing = std::make_unique<SceneRenderer>(renderer, DesktopHost::DefaultFontFile(), art);
    canvas = Create("Canvas");
    canvas->AddComponent<eng::Canvas>()->referenceResolution = {kWidth, kHeight};
    canvas->AddComponent<eng::RectArea>()->Stretch();
    canvas->AddComponent<eng::PointerRouter>();
  }
  void TearDown() override {
    drawing.reset();
    std::error_code ignored;
    std::filesystem::remove_all(art, ignored);
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (surface != nullptr) SDL_FreeSurface(surface);
    SceneFixture::TearDown();
  }

  // Places a plain coloured rectangle; lowerLeft is measured from the parent's lower left corner,
  // not from the screen's.
  eng::GameObject* Box(const std::string& name, eng::GameObject* parent, eng::Vec2 lowerLeft, eng::Vec2 size,
                       eng::Color color) {
    eng::GameObject* o = Create(name, parent);
    o->AddComponent<eng::RectArea>()->Place({0, 0}, {0, 0}, lowerLeft, size);
    auto* image = o->AddComponent<eng::Image>();
    image->sprite = "square";
    image->color = color;
    return o;
  }
  // With the variable set, the picture is also saved under the test's name; a test that draws
  // twice overwrites its first picture.
  void Draw() {
    drawing->Draw(engine);
    if (const char* dir = std::getenv("EXITROW_INTERFACE_SHOTS")) {
      SDL_SaveBMP(surface, (std::filesystem::path(dir) / (std::string(Name()) + ".bmp")).c_str());
    }
  }
  static const char* Name() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }
  // The colour at an engine screen point (origin bottom-left).
  eng::Color At(float x, float y) const {
    SDL_LockSurface(surface);
    // Surface rows run from the top down and engine y from the bottom up, so y 805 is row 960 - 1
    // - 805 = 154. The pitch is in bytes, hence the byte pointer until the row is found.
    const auto* row = static_cast<const Uint8*>(surface->pixels) +
                      static_cast<ptrdiff_t>(kHeight - 1 - static_cast<int>(y)) * surface->pitch;
    const Uint32 pixel = reinterpret_cast<const Uint32*>(row)[static_cast<int>(x)];
    SDL_UnlockSurface(surface);
    Uint8 r = 0;
    Uint8 g = 0;
    Uint8 b = 0;
    SDL_GetRGB(pixel, surface->format, &r, &g, &b);
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1};
  }
  // Allows about 15 of 255 levels per channel, enough for rounding to 8 bits; alpha is not
  // compared.
  static bool Near(eng::Color a, eng::Color b) {
    return std::abs(a.r - b.r) < 0.06f && std::abs(a.g - b.g) < 0.06f && std::abs(a.b - b.b) < 0.06f;
  }

  std::filesystem::path art;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<SceneRenderer> drawing;
  eng::GameObject* canvas = nullptr;
};

TEST_F(InterfaceDrawing, ImagesFillFromTheLeftAndSlidersShowTheirValue) {
  eng::GameObject* bar = Box("Bar", canvas, {100, 800}, {200, 40}, kRed);
  // Half of 200 pixels is filled, x 100 to 200, so the sample at x 250 must not be red.
  bar->GetComponent<eng::Image>()->SetFillAmount(0.5f);
  eng::GameObject* track = Box("Track", canvas, {100, 700}, {300, 30}, kGrey);
  auto* slider = track->AddComponent<eng::Slider>();
  slider->fill = Box("Fill", track, {0, 0}, {300, 30}, kGreen)->GetComponent<eng::Image>();
  // A quarter of 300 is 75, so green runs from x 100 to 175 and the grey track shows beyond it.
  slider->SetValue(0.25f);
  auto* label = Create("Label", bar)->AddComponent<eng::Text>();
  label->text = "Loading";
  Draw();
  EXPECT_TRUE(Near(At(110, 805), kRed));  // left of the label's glyphs
  EXPECT_FALSE(Near(At(250, 820), kRed));
  EXPECT_TRUE(Near(At(150, 715), kGreen));
  EXPECT_TRUE(Near(At(300, 715), kGrey));
}

TEST_F(InterfaceDrawing, ArtworkIsRasterisedIntoItsBoxAndTinted) {
  if (!ArtworkCache::Available()) GTEST_SKIP() << "built without SDL_image";
  // Stretched to the box, whatever the file's own size; a name that would leave the folder, or has
  // no file, is painted as a plain tinted shape.
  Box("Art", canvas, {100, 600}, {300, 100}, kRed)->GetComponent<eng::Image>()->sprite = "two-tone";
  Box("Outside", canvas, {100, 400}, {300, 100}, kRed)->GetComponent<eng::Image>()->sprite = "../art/two-tone";
  Draw();
  EXPECT_TRUE(Near(At(110, 650), kRed));
  EXPECT_TRUE(Near(At(240, 690), kRed));
  EXPECT_TRUE(Near(At(390, 610), {0.45f, 0.05f, 0.05f, 1})) << "the grey half shades the tint";
  EXPECT_TRUE(Near(At(390, 450), kRed));
}

// A picture in a scale tween asks a new size every frame: a size near one it has is drawn from that
// texture for a frame, and rasterised once it is asked for a second frame running; a size far from
// any is rasterised at once.
TEST_F(InterfaceDrawing, ArtworkNearASizeItHasIsRasterisedOnlyOnceItStays) {
  if (!ArtworkCache::Available()) GTEST_SKIP() << "built without SDL_image";
  ArtworkCache artwork(renderer, art);
  const auto size = [](SDL_Texture* texture) {
    int w = 0;
    int h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    return std::make_pair(w, h);
  };
  SDL_Texture* first = artwork.Get("two-tone", 100, 50);
  ASSERT_NE(first, nullptr);
  artwork.EndFrame();
  EXPECT_EQ(artwork.Get("two-tone", 108, 54), first);
  artwork.EndFrame();
  SDL_Texture* settled = artwork.Get("two-tone", 108, 54);
  EXPECT_EQ(size(settled), std::make_pair(108, 54));
  EXPECT_EQ(size(artwork.Get("two-tone", 200, 100)), std::make_pair(200, 100));
}

// A held button sinks, darker and a little smaller about its middle, and comes back on release.
TEST_F(InterfaceDrawing, AHeldButtonIsDrawnPressed) {
  eng::GameObject* button = Box("Button", canvas, {100, 600}, {200, 100}, kGreen);
  button->AddComponent<eng::Button>();
  PressScreen({200, 650});
  StepFrame();
  Draw();
  const eng::Color pressed = At(200, 650);
  EXPECT_LT(pressed.g, kGreen.g - 0.1f);
  EXPECT_TRUE(Near(At(103, 650), {38 / 255.0f, 44 / 255.0f, 56 / 255.0f, 1})) << "its edge drawn inside where it was";
  ReleaseScreen({200, 650});
  StepFrame();
  Draw();
  EXPECT_TRUE(Near(At(200, 650), kGreen));
  EXPECT_TRUE(Near(At(103, 650), kGreen));
}

// Every picture the scenes name as artwork has a file that rasterises.
TEST(ShippedArtwork, EveryNamedPictureRasterises) {
  if (!ArtworkCache::Available()) GTEST_SKIP() << "built without SDL_image";
  ArtworkCache artwork(nullptr, DesktopHost::DefaultContentDir() / "art");
  for (const char* name :
       {sprites::kBlockAlongX2, sprites::kBlockAlongX3, sprites::kBlockAlongY2, sprites::kBlockAlongY3,
        sprites::kBlockMain,    sprites::kButton,       sprites::kCard,         sprites::kFrame,
        sprites::kPanel,        sprites::kStar,         sprites::kStarEmpty,    sprites::kLock,
        sprites::kBoard,        sprites::kCell,         sprites::kExit,         sprites::kHand,
        sprites::kTick,         sprites::kRewardHint,   sprites::kSwitchOn,     sprites::kSwitchOff,
        sprites::kLogo,         sprites::kIcon,         "banner-easy",          "banner-medium",
        "banner-hard",          "banner-expert",        "banner-master"}) {
    SDL_Surface* picture = artwork.Rasterise(name, 64, 48);
    ASSERT_NE(picture, nullptr) << name;
    EXPECT_EQ(picture->w, 64) << name;
    EXPECT_EQ(picture->h, 48) << name;
    SDL_FreeSurface(picture);
  }
}

TEST_F(InterfaceDrawing, AScrollViewClipsItsContentAndFollowsADrag) {
  // A viewport 300 high at y 200 .. 500; the content's rows are 100 high, the first one at the top.
  eng::GameObject* viewport = Box("Viewport", canvas, {100, 200}, {340, 300}, kGrey);
  viewport->GetComponent<eng::RectArea>()->clipsChildren = true;
  auto* scroll = viewport->AddComponent<eng::ScrollView>();
  scroll->horizontal = false;
  // Inertia could let the content glide on after the release, and the offset could not be checked
  // exactly.
  scroll->inertia = false;
  eng::GameObject* content = Create("Content", viewport);
  auto* area = content->AddComponent<eng::RectArea>();
  // Hangs from the viewport's top left corner. At 600 high in a view of 300 its bottom starts at y
  // -100, so the first row, at 505 inside the content, is drawn at y 405 to 495.
  area->Place({0, 1}, {0, 1}, {}, {340, 600});
  scroll->content = area;
  const eng::Color rows[] = {kRed, kGreen, kBlue, kRed, kGreen, kBlue};
  for (int i = 0; i < 6; ++i)
    Box("Row " + std::to_string(i), content, {20, 605.0f - 100 * (i + 1)}, {300, 90}, rows[i]);
  // Out of sight above the viewport: it would be drawn at y 510 .. 600 unclipped.
  Box("Above", content, {20, 610}, {300, 90}, kRed);
  Draw();
  EXPECT_TRUE(Near(At(200, 450), kRed));
  EXPECT_TRUE(Near(At(200, 250), kBlue));
  EXPECT_FALSE(Near(At(200, 550), kRed));
  // Drag up by 100: the second row comes to the top.
  PressScreen({200, 300});
  StepFrame();
  // Five moves of 20, each with its own frame; the offset must come to the full 100, with nothing
  // lost to a drag threshold.
  for (int y = 320; y <= 400; y += 20) {
    MoveScreen({200, static_cast<float>(y)});
    StepFrame();
  }
  ReleaseScreen({200, 400});
  StepFrame();
  Draw();
  EXPECT_FLOAT_EQ(scroll->ScrollOffset().y, 100);
  EXPECT_TRUE(Near(At(200, 450), kGreen));
}

TEST_F(InterfaceDrawing, AnOpenPopupIsDrawnOverWhatComesLaterInTheScene) {
  eng::GameObject* popups = Create("Popups", canvas);
  popups->AddComponent<eng::RectArea>()->Stretch();
  auto* panel = Box("Dialog", popups, {100, 300}, {340, 300}, kGreen)->AddComponent<Panel>();
  panel->id = "dialog";
  auto* manager = popups->AddComponent<eng::PopupManager>();
  manager->popups = {panel};
  panel->gameObject()->SetActive(false);
  // Created after the popups and as large as the screen, so in plain scene order it would cover
  // the dialog.
  Box("Later", canvas, {0, 0}, {kWidth, kHeight}, kBlue);
  Draw();
  EXPECT_TRUE(Near(At(270, 450), kBlue));
  manager->Show("dialog");
  Draw();
  EXPECT_TRUE(Near(At(270, 450), kGreen));
  EXPECT_TRUE(Near(At(50, 50), kBlue));
}

}  // namespace
}  // namespace exitrow::desktop
