// Every screen and popup of the game at three screen shapes: each is compared with a checked-in
// picture, and no two of its interface elements overlap or leave the screen's safe area.
//
// To look at other shapes: EXITROW_GALLERY_SHAPES="540x1200,1080x2400+80,1280x720" (width x height,
// + a notch's depth) walks those instead, with no pictures to compare, and EXITROW_GALLERY_SHOTS=DIR
// writes every frame the walk looks at to DIR as a PNG at half size (and the win popup's stars every
// 0.05 s as they appear); EXITROW_GALLERY_CONTENT=DIR plays
// another content folder (the shipped one: full pages of levels).
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/level.h"
#include "core/playing_manager.h"
#include "desktop_host.h"
#include "engine/button.h"
#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/popup_manager.h"
#include "engine/screen_manager.h"
#include "engine/text.h"
#include "legibility.h"
#include "platform/app_facilities.h"
#include "platform/internet_checker.h"
#include "platform/services.h"
#include "progression/game_manager.h"
#include "reference_image.h"
#include "scene_renderer.h"
#include "scenes/canvas_layout.h"
#include "scenes/play_popups/popup_win.h"
#include "scenes/screens/daily_bonus_screen.h"
#include "scenes/screens/level_list_item.h"
#include "scenes/ui_builder.h"
#include "scenes/ui_table.h"
#include "testing/frames_until.h"
#include "testing/interface_elements.h"
#include "ui/popups/popups.h"
#include "ui/ui_ids.h"

namespace exitrow::desktop {
namespace {

constexpr double kFrame = 1.0 / 60.0;
// The pictures are the frames shrunk this much: small to check in, blind to sub-pixel text.
constexpr int kShrink = 6;
// The local time the pictures are taken at, so the title shows a dated daily board: the Wednesday of
// the fixture content's one week of daily boards.
const std::chrono::local_seconds kPictureTime{
    std::chrono::local_days{std::chrono::year{2026} / std::chrono::January / 7} + std::chrono::hours{12}};

struct Shape {
  std::string name;
  int width;
  int height;
  // A simulated notch on the tall phone, so the safe area is put to the test.
  int notch;
};

void PrintTo(const Shape& shape, std::ostream* out) { *out << shape.name; }

// The shapes the pictures are of, or those EXITROW_GALLERY_SHAPES names.
std::vector<Shape> Shapes() {
  const char* asked = std::getenv("EXITROW_GALLERY_SHAPES");
  if (asked == nullptr || *asked == '\0') {
    return {{"1080x2400", 1080, 2400, 90}, {"1080x1920", 1080, 1920, 0}, {"1536x2048", 1536, 2048, 0}};
  }
  std::vector<Shape> shapes;
  std::istringstream list(asked);
  std::string item;
  while (std::getline(list, item, ',')) {
    Shape shape{item, 0, 0, 0};
    char x = 0;
    char plus = 0;
    std::istringstream fields(item);
    fields >> shape.width >> x >> shape.height;
    if (fields >> plus) fields >> shape.notch;
    if (x != 'x' || shape.width <= 0 || shape.height <= 0) continue;
    shape.name = std::to_string(shape.width) + "x" + std::to_string(shape.height) +
                 (shape.notch > 0 ? "-notch" + std::to_string(shape.notch) : "");
    shapes.push_back(shape);
  }
  return shapes;
}

bool PicturesToCompare() {
  const char* asked = std::getenv("EXITROW_GALLERY_SHAPES");
  return asked == nullptr || *asked == '\0';
}

// The host's connectivity checker, with its answers held while the gallery pictures a popup: an
// answer that the connection works closes the no-connection popup, and when an answer comes depends
// on the machine's load, not on the frames.
class HeldInternetChecker : public platform::InternetChecker {
 public:
  explicit HeldInternetChecker(platform::InternetChecker& real) : real_(real) {}

  void CheckConnection(std::function<void(platform::ConnectionResult)> completion) override {
    real_.CheckConnection([this, completion = std::move(completion)](platform::ConnectionResult result) {
      if (holding_) {
        held_.emplace_back([completion, result] { completion(result); });
      } else {
        completion(result);
      }
    });
  }
  void Hold() { holding_ = true; }
  // Gives the held answers, on the main thread between two frames.
  void Release() {
    holding_ = false;
    for (auto& answer : std::exchange(held_, {})) answer();
  }

 private:
  platform::InternetChecker& real_;
  bool holding_ = false;
  std::vector<std::function<void()>> held_;
};

class GalleryTest : public ::testing::TestWithParam<Shape> {
 protected:
  void SetUp() override {
    const char* driver = std::getenv("EXITROW_TEST_VIDEO_DRIVER");
    setenv("SDL_VIDEODRIVER", driver != nullptr ? driver : "dummy", 1);
    HostOptions options;
    const char* content = std::getenv("EXITROW_GALLERY_CONTENT");
    options.contentDir = content != nullptr && *content != '\0'
                             ? std::filesystem::path(content)
                             : SourceDir() / "tests" / "desktop" / "fixtures" / "content";
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    ASSERT_NE(dataHome, nullptr);
    options.dataDir = std::filesystem::path(dataHome) / ("gallery-" + GetParam().name);
    options.width = GetParam().width;
    options.height = GetParam().height;
    options.notch = GetParam().notch;
    options.softwareRenderer = true;
    options.fixedDeltaTime = kFrame;
    options.localTime = kPictureTime;
    options.audio = false;
    host = std::make_unique<DesktopHost>(options);
    ASSERT_TRUE(host->Start());
    platform::Services services = platform::Services::Current();
    internet = std::make_unique<HeldInternetChecker>(*services.internetChecker);
    services.internetChecker = internet.get();
    installed = std::make_unique<platform::ScopedServices>(services);
  }
  void TearDown() override {
    installed.reset();
    host.reset();
    internet.reset();
  }

  bool FramesUntil(const std::function<bool()>& done) {
    return testing::FramesUntil(done, [this] { return host->Frame(); });
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) host->Frame();
  }

  // The picture, and the layout check, of what is on screen now.
  void Look(const std::string& what) {
    SCOPED_TRACE(what);
    SDL_Surface* frame = host->CaptureFrame();
    ASSERT_NE(frame, nullptr);
    if (const char* shots = std::getenv("EXITROW_GALLERY_SHOTS"); shots != nullptr && *shots != '\0') {
      const std::filesystem::path file = std::filesystem::path(shots) / (GetParam().name + "-" + what + ".png");
      EXPECT_TRUE(SavePng(Shrink(frame, 2), file)) << file;
    }
    for (const std::string& fault : Legibility(frame)) ADD_FAILURE() << fault;
    const Rgb actual = Shrink(frame, kShrink);
    SDL_FreeSurface(frame);
    if (PicturesToCompare()) {
      const std::string mismatch = CompareWithReference(actual, "gallery/" + GetParam().name + "-" + what);
      EXPECT_TRUE(mismatch.empty()) << mismatch;
    }
    CheckLayout();
  }

  std::vector<std::string> Legibility(SDL_Surface* frame) {
    return LegibilityFaults(frame, host->Drawing(), host->Engine().ScreenWidth());
  }
  // The faults of the frame as it stands, without a picture.
  std::vector<std::string> LegibilityNow() {
    SDL_Surface* frame = host->CaptureFrame();
    if (frame == nullptr) return {"no frame"};
    std::vector<std::string> faults = Legibility(frame);
    SDL_FreeSurface(frame);
    return faults;
  }

  // The board with its exit arrow, in screen pixels, when the game screen shows it.
  std::optional<eng::Rect> BoardRect() const {
    const eng::Camera* camera = host->Engine().MainCamera();
    if (camera == nullptr) return std::nullopt;
    const float pixelsPerUnit = static_cast<float>(host->Engine().ScreenHeight()) / (2 * camera->orthographicSize);
    std::optional<eng::Rect> all;
    for (const char* name : {"BoardBG", "ExitArrow"}) {
      const eng::GameObject* part = host->Engine().Find(name);
      if (part == nullptr || !part->activeInHierarchy()) return std::nullopt;
      const eng::Vec3 center = camera->WorldToScreenPoint(part->Position());
      const eng::Vec3 scale = part->LossyScale();
      const eng::Rect r{center.x - scale.x * pixelsPerUnit / 2, center.y - scale.y * pixelsPerUnit / 2,
                        scale.x * pixelsPerUnit, scale.y * pixelsPerUnit};
      if (!all) {
        all = r;
      } else {
        const float x = std::min(all->x, r.x);
        const float y = std::min(all->y, r.y);
        all = eng::Rect{x, y, std::max(all->xMax(), r.xMax()) - x, std::max(all->yMax(), r.yMax()) - y};
      }
    }
    return all;
  }

  // Buttons and texts: none lies over another (unless one holds the other) and none leaves the safe
  // area. Popups are checked against their own elements only: they cover the screen by design.
  void CheckLayout() {
    const eng::Engine& engine = host->Engine();
    const int width = engine.ScreenWidth();
    const int height = engine.ScreenHeight();
    std::vector<eng::InterfaceNode> nodes;
    eng::CollectInterface(engine, width, height, nodes);
    const platform::ScreenRect safeArea = platform::Services::Current().app->SafeArea();
    const eng::Rect safe{safeArea.x, safeArea.y, safeArea.width, safeArea.height};

    using Element = testing::InterfaceElement;
    std::vector<Element> elements = testing::InPlayElements(nodes);
    const eng::PopupBase* top = testing::TopPopup(nodes);
    if (top == nullptr) {
      if (const auto board = BoardRect()) elements.push_back({nullptr, *board, nullptr});
    }
    const auto nameOf = [](const Element& e) {
      return e.object != nullptr ? e.object->name : std::string("the board");
    };
    const auto holds = [](const Element& a, const Element& b) {
      if (a.object == nullptr || b.object == nullptr) return false;
      for (const eng::GameObject* p = b.object->Parent(); p != nullptr; p = p->Parent()) {
        if (p == a.object) return true;
      }
      return false;
    };
    constexpr float kSlack = 0.5f;
    for (size_t i = 0; i < elements.size(); ++i) {
      const eng::Rect& r = elements[i].rect;
      EXPECT_TRUE(r.x >= safe.x - kSlack && r.y >= safe.y - kSlack && r.xMax() <= safe.xMax() + kSlack &&
                  r.yMax() <= safe.yMax() + kSlack)
          << nameOf(elements[i]) << " leaves the safe area: " << r.x << ", " << r.y << ", " << r.width << " x "
          << r.height;
      for (size_t j = i + 1; j < elements.size(); ++j) {
        if (holds(elements[i], elements[j]) || holds(elements[j], elements[i])) continue;
        const eng::Rect overlap = r.Intersect(elements[j].rect);
        EXPECT_FALSE(overlap.width > 1 && overlap.height > 1)
            << nameOf(elements[i]) << " overlaps " << nameOf(elements[j]) << " by " << overlap.width << " x "
            << overlap.height;
      }
    }
  }

  std::unique_ptr<DesktopHost> host;
  std::unique_ptr<HeldInternetChecker> internet;
  std::unique_ptr<platform::ScopedServices> installed;
};

// Every row of the screen and popup tables, each form of each popup, where a player meets it.
TEST_P(GalleryTest, EveryScreenAndPopupFitsAndLooksAsItShould) {
  std::set<std::string_view> pictured;
  const auto showEach = [&](Seen seen, int settle) {
    for (const PopupRow& row : PopupTable()) {
      if (row.seen != seen) continue;
      for (const PopupForm& form : row.forms) {
        internet->Hold();
        ASSERT_TRUE(form.show()) << form.name;
        Frames(settle);
        Look("popup-" + std::string(form.name));
        Popups::HideAll();
        internet->Release();
        Frames(40);
      }
      pictured.insert(row.id);
    }
  };

  ASSERT_TRUE(FramesUntil([] {
    return eng::PopupManager::Instance() != nullptr && eng::PopupManager::Instance()->IsShowing(popup_ids::kGdpr);
  })) << "the consent question never came";
  Frames(40);
  Look("popup-gdpr");
  pictured.insert(popup_ids::kGdpr);
  // Game time stands still until the question is answered.
  host->Engine().Find("AcceptButton")->GetComponent<eng::Button>()->Press();
  Frames(40);
  Look("screen-main");
  pictured.insert(screen_ids::kMain);

  showEach(Seen::OverTitle, 40);
  // The switches off: each shows its state.
  ASSERT_TRUE(Popups::ShowSettings());
  Frames(40);
  for (const char* name : {"SoundButton", "MusicButton"}) {
    eng::GameObject* button = host->Engine().Find(name);
    ASSERT_NE(button, nullptr) << name;
    button->GetComponent<eng::Button>()->Press();
  }
  Frames(10);
  Look("popup-settings-off");
  for (const char* name : {"SoundButton", "MusicButton"})
    host->Engine().Find(name)->GetComponent<eng::Button>()->Press();
  Popups::HideAll();
  Frames(40);

  for (const ScreenRow& row : ScreenTable()) {
    if (row.seen != Seen::OverTitle) continue;
    ASSERT_TRUE(eng::ScreenManager::Instance()->Show(row.id));
    Frames(60);
    Look("screen-" + std::string(row.id));
    ASSERT_TRUE(eng::ScreenManager::Instance()->Back());
    Frames(60);
    pictured.insert(row.id);
  }
  // The level list of the first mode, as the title screen's play button opens it.
  host->Engine().Find("PlayButton")->GetComponent<eng::Button>()->Press();
  Frames(60);
  Look("screen-levels");
  pictured.insert(screen_ids::kLevels);

  // The first level from the list, then the popups over a level in play.
  const LevelListItem* first = nullptr;
  for (const LevelListItem* item : host->Engine().FindObjectsOfType<LevelListItem>()) {
    if (item->dataObject != nullptr && item->dataObject->levelStage == 1) first = item;
  }
  ASSERT_NE(first, nullptr);
  first->gameObject()->GetComponent<eng::Button>()->Press();
  Frames(120);
  Look("screen-game");
  pictured.insert(screen_ids::kGame);
  // 2.5 s: long enough for the win popup's last star to settle and a three-star win's burst to end.
  showEach(Seen::InPlay, 150);
  {
    // The win popup once its stars are claimed (which takes a video): its button is spent, its
    // label says so, and still reads. A label made as pale as the panel is caught.
    ASSERT_TRUE(Popups::ShowWin(3, 14, 12));
    Frames(120);
    auto* win = host->Engine().FindObjectOfType<PopupWin>();
    ASSERT_NE(win, nullptr);
    win->claimButton->interactable = false;
    win->claimButtonText->text = "you collected the stars";
    Frames(2);
    for (const std::string& fault : LegibilityNow()) ADD_FAILURE() << "claimed: " << fault;
    eng::Text* title = host->Engine().Find("PopupWin")->GetComponentInChildren<eng::Text>();
    const eng::Color kept = title->color;
    title->color = {0.9f, 0.9f, 0.93f, 1};
    Frames(2);
    const std::vector<std::string> pale = LegibilityNow();
    EXPECT_TRUE(std::any_of(pale.begin(), pale.end(), [&](const std::string& f) {
      return f.find(title->text) != std::string::npos && f.find("contrast") != std::string::npos;
    })) << "a pale title on the white panel went unnoticed";
    title->color = kept;
    Popups::HideAll();
    Frames(40);
  }
  if (const char* shots = std::getenv("EXITROW_GALLERY_SHOTS"); shots != nullptr && *shots != '\0') {
    // The three stars of a win as they grow and settle, a frame every 0.05 s.
    ASSERT_TRUE(Popups::ShowWin(3, 14, 12));
    for (int step = 0; step <= 48; ++step) {
      SDL_Surface* frame = host->CaptureFrame();
      ASSERT_NE(frame, nullptr);
      const std::string name = fmt::format("{}-win-stars-{:04.2f}s.png", GetParam().name, step * 0.05);
      EXPECT_TRUE(SavePng(Shrink(frame, 2), std::filesystem::path(shots) / name));
      SDL_FreeSurface(frame);
      Frames(3);
    }
    Popups::HideAll();
    Frames(40);
  }
  // Last, a hint: the hand glides over the block to move, which is marked.
  PlayingManager::instance->HintGame();
  Frames(50);
  Look("screen-game-hint");

  // Last, since it pays hints that the title and the game screen count: a day of the daily bonus
  // collected, by a player with the stars that open it.
  Popups::HideAll();
  ASSERT_TRUE(eng::ScreenManager::Instance()->Show(screen_ids::kMain));
  Frames(60);
  GameManager::instance->totalStarEarnAllMode = DailyBonusScreen::starUnlockDailyBonus;
  ASSERT_TRUE(eng::ScreenManager::Instance()->Show(screen_ids::kDailyBonus));
  Frames(60);
  host->Engine().Find("CollectButton")->GetComponent<eng::Button>()->Press();
  Frames(60);
  Look("screen-dailybonus-collected");

  for (const ScreenRow& row : ScreenTable()) EXPECT_TRUE(pictured.contains(row.id)) << "no picture of " << row.id;
  for (const PopupRow& row : PopupTable()) EXPECT_TRUE(pictured.contains(row.id)) << "no picture of " << row.id;
}

// The pictures' budget of differing pixels is smaller than the smallest button the game would add.
TEST_P(GalleryTest, ANewButtonDoesNotSlipThroughTheComparison) {
  ASSERT_TRUE(FramesUntil([] {
    return eng::PopupManager::Instance() != nullptr && eng::PopupManager::Instance()->IsShowing(popup_ids::kGdpr);
  }));
  host->Engine().Find("AcceptButton")->GetComponent<eng::Button>()->Press();
  Frames(40);
  const auto capture = [this] {
    SDL_Surface* frame = host->CaptureFrame();
    Rgb shrunk = Shrink(frame, kShrink);
    SDL_FreeSurface(frame);
    return shrunk;
  };
  const Rgb before = capture();
  EXPECT_EQ(Mismatch(capture(), before), "") << "the title screen stands still";
  UiBuilder ui(host->Engine());
  ui.Button("NewButton", eng::ScreenManager::Instance()->Current()->gameObject(), {0.5f, 0}, {0, 40}, {120, 52}, "New",
            {});
  Frames(1);
  EXPECT_NE(Mismatch(capture(), before), "");
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, GalleryTest, ::testing::ValuesIn(Shapes()), [](const ::testing::TestParamInfo<Shape>& shape) {
      return std::string("Screen") + std::to_string(shape.param.width) + "x" + std::to_string(shape.param.height) +
             (shape.param.notch > 0 && !PicturesToCompare() ? "Notch" + std::to_string(shape.param.notch) : "");
    });

}  // namespace
}  // namespace exitrow::desktop
