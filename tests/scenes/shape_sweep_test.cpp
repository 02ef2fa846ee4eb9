// Every screen and popup at a sweep of screen shapes — portrait phones from 4:3 to 21:9, tablets both
// ways, wide landscape windows — each with no notch and with notches of two depths, and after a live
// resize: geometry only, no pictures. At each: no two buttons or texts overlap, none leaves the safe
// area or (in a popup) its panel, no text needs more lines than its box holds, the board's 36 cells
// are all uncovered and on screen with cells within a tenth of the largest that fit, and every level
// of the list lies in its viewport or in the range its pager scrolls to.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/image.h"
#include "engine/pager.h"
#include "engine/scroll_view.h"
#include "engine/text.h"
#include "monetisation/web_view_offer_wall.h"
#include "scenes/game_scene.h"
#include "scenes/screens/board_editor_screen.h"
#include "scenes/screens/level_screen.h"
#include "scenes/ui_table.h"
#include "screens_fixture.h"
#include "testing/interface_elements.h"
#include "ui/popups/popups.h"
#include "ui/ui_ids.h"

namespace exitrow::testing {
namespace {

struct Shape {
  int width;
  int height;
  int notch;  // pixels at the top edge (portrait) or the left edge (landscape)
};

std::string NameOf(const Shape& s) {
  return std::to_string(s.width) + "x" + std::to_string(s.height) + "Notch" + std::to_string(s.notch);
}

void PrintTo(const Shape& shape, std::ostream* out) { *out << NameOf(shape); }

std::vector<Shape> Sweep() {
  const std::vector<std::pair<int, int>> sizes = {// Portrait phones, 16:9 to 21:9.
                                                  {360, 640},
                                                  {720, 1280},
                                                  {1080, 1920},
                                                  {1080, 2160},
                                                  {1080, 2340},
                                                  {1080, 2400},
                                                  {1080, 2520},
                                                  {1440, 3200},
                                                  // Tablets, 4:3 and 3:2, both ways.
                                                  {768, 1024},
                                                  {1536, 2048},
                                                  {1024, 768},
                                                  {1200, 1800},
                                                  {1800, 1200},
                                                  // Landscape windows, 16:9 and 21:9.
                                                  {1280, 720},
                                                  {1920, 1080},
                                                  {2520, 1080}};
  std::vector<Shape> shapes;
  for (const auto& [w, h] : sizes) {
    for (const int notch : {0, 60, 120}) shapes.push_back({w, h, notch});
  }
  return shapes;
}

// A rectangle with its object, for the messages.
using Element = InterfaceElement;

// The object's path of names, to tell a failure's elements apart.
std::string PathOf(const eng::GameObject* object) {
  std::string path;
  for (const eng::GameObject* o = object; o != nullptr; o = o->Parent()) path = "/" + o->name + path;
  return path;
}

std::string Describe(const eng::Rect& r) {
  std::ostringstream out;
  out << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
  return out.str();
}

bool Inside(const eng::Rect& inner, const eng::Rect& outer, float slack = 0.5f) {
  return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.xMax() <= outer.xMax() + slack &&
         inner.yMax() <= outer.yMax() + slack;
}

bool Overlap(const eng::Rect& a, const eng::Rect& b, float slack = 1) {
  const eng::Rect o = a.Intersect(b);
  return o.width > slack && o.height > slack;
}

bool Holds(const eng::GameObject* outer, const eng::GameObject* inner) {
  for (const eng::GameObject* p = inner->Parent(); p != nullptr; p = p->Parent()) {
    if (p == outer) return true;
  }
  return false;
}

// Lines a text needs in a box of that width, at about half an em a character (the game's font is a
// little narrower on average), breaking at spaces and at its own line breaks.
int LinesNeeded(const std::string& text, float width, float fontSize) {
  const float charWidth = fontSize * 0.5f;
  const auto perLine = std::max(1, static_cast<int>(width / charWidth));
  int lines = 0;
  std::istringstream paragraphs(text);
  std::string paragraph;
  while (std::getline(paragraphs, paragraph)) {
    int used = 0;
    ++lines;
    std::istringstream words(paragraph);
    std::string word;
    while (words >> word) {
      const int length = static_cast<int>(word.size());
      if (used > 0 && used + 1 + length > perLine) {
        ++lines;
        used = 0;
      }
      used += (used > 0 ? 1 : 0) + length;
    }
  }
  return lines;
}

class ShapeSweepTest : public ScreensTest, public ::testing::WithParamInterface<Shape> {
 protected:
  void UseShape(const Shape& s) {
    engine.SetScreenSize(s.width, s.height);
    platform.app.SetScreen(s.width, s.height);
    const auto w = static_cast<float>(s.width);
    const auto h = static_cast<float>(s.height);
    const auto n = static_cast<float>(s.notch);
    platform.app.SetSafeArea(s.width > s.height ? platform::ScreenRect{n, 0, w - n, h}
                                                : platform::ScreenRect{0, 0, w, h - n});
  }

  // A finished level on the page the list opens at (the second: the player is at level 20).
  static constexpr int kOnTheCurrentPage = 16;

  void StartAt(const Shape& s) {
    UseShape(s);
    // Three pages of levels in the first pack, and packs enough to scroll.
    ShipModes({40, 30, 30, 30, 30, 30}, {0, 10, 20, 30, 40, 50});
    Start(/*level=*/20, /*stars=*/25, /*hints=*/2, /*skips=*/0);
  }

  eng::Rect Safe() const {
    const platform::ScreenRect s = platform.app.SafeArea();
    return {s.x, s.y, s.width, s.height};
  }

  // Everything drawn on the screens (not in a popup): pictures that show and texts.
  static std::vector<Element> Drawn(const std::vector<eng::InterfaceNode>& nodes) {
    std::vector<Element> drawn;
    for (const eng::InterfaceNode& node : nodes) {
      if (node.popup != nullptr) continue;
      const auto* image = node.object->GetComponent<eng::Image>();
      const auto* text = node.object->GetComponent<eng::Text>();
      const bool shows = (image != nullptr && image->enabled() && image->color.a > 0.01f) ||
                         (text != nullptr && text->enabled() && !text->text.empty());
      if (!shows) continue;
      eng::Rect rect = node.screenRect;
      if (node.clip) rect = rect.Intersect(*node.clip);
      if (rect.width >= 1 && rect.height >= 1) drawn.push_back({node.object, rect, nullptr});
    }
    return drawn;
  }

  void Check(const std::string& view) {
    SCOPED_TRACE(view);
    std::vector<eng::InterfaceNode> nodes;
    eng::CollectInterface(engine, engine.ScreenWidth(), engine.ScreenHeight(), nodes);
    const eng::Rect safe = Safe();
    const std::vector<Element> elements = InPlayElements(nodes);
    ASSERT_FALSE(elements.empty());
    for (size_t i = 0; i < elements.size(); ++i) {
      const Element& e = elements[i];
      EXPECT_TRUE(Inside(e.rect, safe)) << PathOf(e.object) << " leaves the safe area: " << Describe(e.rect);
      if (e.popup != nullptr) CheckInPanel(e);
      CheckTextFits(e);
      for (size_t j = i + 1; j < elements.size(); ++j) {
        const Element& f = elements[j];
        if (Holds(e.object, f.object) || Holds(f.object, e.object)) continue;
        EXPECT_FALSE(Overlap(e.rect, f.rect)) << PathOf(e.object) << " " << Describe(e.rect) << " overlaps "
                                              << PathOf(f.object) << " " << Describe(f.rect);
      }
    }
    if (elements.front().popup != nullptr) return;
    if (Current() == screen_ids::kGame) CheckBoard(nodes);
    if (Current() == screen_ids::kLevels) CheckLevelList();
    if (Current() == screen_ids::kEditor) CheckEditorBoard(nodes);
  }

  // The editor's board and its exit lie in the safe area, and nothing else drawn lies over them.
  void CheckEditorBoard(const std::vector<eng::InterfaceNode>& nodes) {
    const auto& editor = dynamic_cast<const BoardEditorScreen&>(*Screens().Get(screen_ids::kEditor));
    const eng::GameObject* board = editor.boardArea;
    ASSERT_NE(board, nullptr);
    const std::vector<Element> drawn = Drawn(nodes);
    std::vector<Element> parts;
    for (const Element& e : drawn) {
      if (e.object == board || Holds(board, e.object)) parts.push_back(e);
    }
    ASSERT_FALSE(parts.empty());
    for (const Element& part : parts) {
      EXPECT_TRUE(Inside(part.rect, Safe())) << PathOf(part.object) << " leaves the safe area: " << Describe(part.rect);
      for (const Element& e : drawn) {
        if (e.object == board || Holds(board, e.object) || Holds(e.object, board)) continue;
        EXPECT_FALSE(Overlap(part.rect, e.rect)) << PathOf(part.object) << " " << Describe(part.rect) << " lies under "
                                                 << PathOf(e.object) << " " << Describe(e.rect);
      }
    }
  }

  // An element of a popup lies on the popup's panel.
  void CheckInPanel(const Element& e) const {
    const eng::GameObject* panel = e.popup->gameObject()->Find("SafeArea/Panel");
    ASSERT_NE(panel, nullptr) << e.popup->gameObject()->name;
    const auto box = CanvasLayout::BoxOf(*panel);
    ASSERT_TRUE(box.has_value());
    EXPECT_TRUE(Inside(e.rect, *box)) << PathOf(e.object) << " " << Describe(e.rect) << " leaves its panel "
                                      << Describe(*box);
  }

  // A text that breaks into lines has the height for them (a line is 1.2 em).
  static void CheckTextFits(const Element& e) {
    const auto* text = e.object->GetComponent<eng::Text>();
    if (text == nullptr || (!text->wrap && text->text.find('\n') == std::string::npos)) return;
    const float scale = eng::CanvasScaleOf(*e.object);
    const int lines = LinesNeeded(text->text, e.rect.width, static_cast<float>(text->fontSize) * scale);
    EXPECT_LE(static_cast<float>(lines) * static_cast<float>(text->fontSize) * scale * 1.2f, e.rect.height + 1)
        << PathOf(e.object) << " needs " << lines << " lines at " << text->fontSize << " in " << Describe(e.rect)
        << ": \"" << text->text << "\"";
  }

  // The board's cells in screen pixels.
  std::vector<eng::Rect> Cells() const {
    const eng::Camera& camera = *engine.MainCamera();
    const float ppu = static_cast<float>(engine.ScreenHeight()) / (2 * camera.orthographicSize);
    std::vector<eng::Rect> cells;
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 6; ++x) {
        const eng::Vec3 c = camera.WorldToScreenPoint({static_cast<float>(x), static_cast<float>(y), 0});
        cells.push_back({c.x - 0.47f * ppu, c.y - 0.47f * ppu, 0.94f * ppu, 0.94f * ppu});
      }
    }
    return cells;
  }

  // The largest board (frame and exit arrow) that fits in the safe area clear of everything drawn,
  // as pixels per cell.
  static float LargestCell(const std::vector<Element>& drawn, const eng::Rect& safe) {
    const eng::Rect bounds = GameScene::kBoardBounds;
    std::vector<float> xs{safe.x};
    std::vector<float> ys{safe.y};
    for (const Element& e : drawn) {
      xs.push_back(e.rect.xMax());
      ys.push_back(e.rect.yMax());
    }
    const auto fits = [&](float cell) {
      const float w = bounds.width * cell;
      const float h = bounds.height * cell;
      for (const float x : xs) {
        for (const float y : ys) {
          const eng::Rect board{x, y, w, h};
          if (!Inside(board, safe, 0)) continue;
          if (std::none_of(drawn.begin(), drawn.end(), [&](const Element& e) { return Overlap(board, e.rect, 0.5f); }))
            return true;
        }
      }
      return false;
    };
    float lo = 0;
    float hi = std::max(safe.width, safe.height);
    for (int i = 0; i < 30; ++i) {
      const float mid = (lo + hi) / 2;
      (fits(mid) ? lo : hi) = mid;
    }
    return lo;
  }

  void CheckBoard(const std::vector<eng::InterfaceNode>& nodes) const {
    ASSERT_TRUE(Board()->activeInHierarchy());
    const eng::Rect safe = Safe();
    const std::vector<Element> drawn = Drawn(nodes);
    const std::vector<eng::Rect> cells = Cells();
    for (size_t i = 0; i < cells.size(); ++i) {
      const std::string cell = "cell (" + std::to_string(i % 6) + ", " + std::to_string(i / 6) + ")";
      EXPECT_TRUE(Inside(cells[i], safe)) << cell << " is off the safe area: " << Describe(cells[i]);
      for (const Element& e : drawn) {
        EXPECT_FALSE(Overlap(cells[i], e.rect))
            << cell << " " << Describe(cells[i]) << " is covered by " << PathOf(e.object) << " " << Describe(e.rect);
      }
    }
    const float cell = cells.front().width / 0.94f;
    const float largest = LargestCell(drawn, safe);
    EXPECT_GE(cell, 0.9f * largest) << "cells of " << cell << " pixels where " << largest << " fit";
  }

  // Every level of the list lies in its viewport's height, and those of the page in view in the
  // viewport itself; the others are a page turn away.
  void CheckLevelList() const {
    const auto& list = dynamic_cast<const LevelScreen&>(*Screens().Get(screen_ids::kLevels));
    const auto mode = static_cast<size_t>(list.currentPositionMode);
    const eng::ScrollView& view = *list.scrollViews.at(mode);
    const eng::Pager& pager = *list.pagers.at(mode);
    const auto viewport = CanvasLayout::BoxOf(*view.gameObject());
    ASSERT_TRUE(viewport.has_value());
    const eng::GameObject* shown = pager.PageIn(pager.CurrentPage());
    ASSERT_NE(shown, nullptr);
    int inView = 0;
    for (const LevelListItem* item : engine.FindObjectsOfType<LevelListItem>()) {
      if (!item->gameObject()->activeInHierarchy() || !Holds(view.gameObject(), item->gameObject())) continue;
      const auto box = CanvasLayout::BoxOf(*item->gameObject());
      ASSERT_TRUE(box.has_value());
      const std::string what = "level " + std::to_string(item->dataObject->levelStage) + " " + Describe(*box);
      EXPECT_TRUE(box->y >= viewport->y - 0.5f && box->yMax() <= viewport->yMax() + 0.5f)
          << what << " is out of the list's height " << Describe(*viewport);
      if (Holds(shown, item->gameObject())) {
        ++inView;
        EXPECT_TRUE(Inside(*box, *viewport)) << what << " is cut by the list " << Describe(*viewport);
      }
    }
    EXPECT_EQ(inView, LevelPage::kItemsPerPage) << "the page in view shows a full page";
  }

  // Steps until transitions are over.
  void Settle() { StepFrames(40); }

  // Every screen and popup, each checked once it has settled.
  void Walk() {
    Settle();
    Check("screen main");
    const auto showEach = [&](Seen seen) {
      for (const PopupRow& row : PopupTable()) {
        if (row.seen != seen) continue;
        for (const PopupForm& form : row.forms) {
          ASSERT_TRUE(form.show()) << form.name;
          Settle();
          Check("popup " + std::string(form.name));
          Popups::HideAll();
          Settle();
        }
      }
    };
    showEach(Seen::OverTitle);
    // The consent question holds the game's time until it is answered.
    ASSERT_TRUE(Popups().Show(popup_ids::kGdpr));
    Settle();
    Check("popup consent");
    Tap("AcceptButton");
    Settle();
    // The web offer wall covers the screen; its one button keeps clear of the notch.
    auto* wall = engine.FindObjectOfType<WebViewOfferWall>();
    ASSERT_NE(wall, nullptr);
    wall->ShowBitlabsOfferWall();
    Settle();
    const auto exit = CanvasLayout::BoxOf(*wall->exitButton);
    ASSERT_TRUE(wall->exitButton->activeInHierarchy() && exit.has_value());
    EXPECT_TRUE(Inside(*exit, Safe())) << "the offer wall's exit " << Describe(*exit);
    wall->OnClickExitButton();
    Settle();
    for (const ScreenRow& row : ScreenTable()) {
      if (row.seen != Seen::OverTitle) continue;
      ASSERT_TRUE(Screens().Show(row.id));
      Settle();
      Check("screen " + std::string(row.id));
      ASSERT_TRUE(Screens().Back());
      Settle();
    }
    OpenFromList(kOnTheCurrentPage);
    Settle();
    Check("screen game");
    showEach(Seen::InPlay);
  }

  // From the game screen back to the level list, checked there (OpenFromList checks it on the way in
  // only by tapping).
  void CheckListAgain() {
    Back();
    Settle();
    ASSERT_EQ(Current(), screen_ids::kLevels);
    Check("screen levels");
  }

  // Where every interface element is, by its path, to compare two runs.
  std::map<std::string, std::string> Layout() const {
    std::vector<eng::InterfaceNode> nodes;
    eng::CollectInterface(engine, engine.ScreenWidth(), engine.ScreenHeight(), nodes);
    std::map<std::string, std::string> layout;
    for (const eng::InterfaceNode& node : nodes) {
      std::string path = PathOf(node.object);
      while (layout.contains(path)) path += "+";
      layout[path] = Describe(node.screenRect);
    }
    const eng::Camera& camera = *engine.MainCamera();
    layout["camera"] =
        Describe({camera.gameObject()->Position().x, camera.gameObject()->Position().y, camera.orthographicSize, 0});
    return layout;
  }
};

TEST_P(ShapeSweepTest, EveryScreenAndPopupFits) {
  StartAt(GetParam());
  Walk();
  CheckListAgain();
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeSweepTest, ::testing::ValuesIn(Sweep()),
                         [](const ::testing::TestParamInfo<Shape>& shape) { return NameOf(shape.param); });

// A session of its own, to run two in one test: one turned mid-game, one started at the new shape.
class Session : public ShapeSweepTest {
 public:
  void TestBody() override {}
  using ShapeSweepTest::StartAt;
  using ShapeSweepTest::UseShape;

  // The game screen of a level and then the level list, each checked; where everything was on both.
  std::map<std::string, std::string> GameThenList() {
    Settle();
    Check("screen game");
    std::map<std::string, std::string> layout = Layout();
    CheckListAgain();
    for (auto& [path, rect] : Layout()) layout["list " + path] = rect;
    return layout;
  }
  void Play() {
    OpenFromList(kOnTheCurrentPage);
    Settle();
  }
};

TEST(LiveResize, EndsInTheLayoutOfAFreshStartAtTheNewSize) {
  const Shape phone{1080, 2400, 60};
  for (const Shape& to : {Shape{2400, 1080, 60}, Shape{768, 1024, 120}}) {
    SCOPED_TRACE(NameOf(to));
    std::map<std::string, std::string> resized;
    std::map<std::string, std::string> fresh;
    {
      Session session;
      session.StartAt(phone);
      session.Play();
      session.UseShape(to);
      resized = session.GameThenList();
    }
    {
      Session session;
      session.StartAt(to);
      session.Play();
      fresh = session.GameThenList();
    }
    for (const auto& [path, rect] : fresh) {
      const auto found = resized.find(path);
      if (found == resized.end()) continue;  // shown in one run only (a popup's, a page object)
      EXPECT_EQ(found->second, rect) << path;
    }
  }
}

}  // namespace
}  // namespace exitrow::testing
