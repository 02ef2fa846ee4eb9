#pragma once

// A scene with one canvas at the engine's screen size (1080 x 1920), so canvas units are screen
// pixels, a pointer router, and helpers that build elements and move the pointer over frames.

#include <string>

#include "engine/canvas.h"
#include "engine/image.h"
#include "engine/pointer_router.h"
#include "engine/rect_area.h"
#include "testing/scene_fixture.h"

class InterfaceFixture : public SceneFixture {
 protected:
  InterfaceFixture() {
    canvas = Create("Canvas");
    canvas->AddComponent<eng::Canvas>()->referenceResolution = {1080, 1920};
    canvas->AddComponent<eng::RectArea>()->Stretch();
    router = canvas->AddComponent<eng::PointerRouter>();
  }

  // An element of its own size, its pivot at `at` from the anchor.
  eng::GameObject* Element(const std::string& name, eng::GameObject* parent, eng::Vec2 anchor, eng::Vec2 pivot,
                           eng::Vec2 at, eng::Vec2 size) {
    eng::GameObject* o = Create(name, parent);
    o->AddComponent<eng::RectArea>()->Place(anchor, pivot, at, size);
    return o;
  }
  // The same, carrying a picture the pointer can hit.
  eng::GameObject* Panel(const std::string& name, eng::GameObject* parent, eng::Vec2 anchor, eng::Vec2 at,
                         eng::Vec2 size) {
    eng::GameObject* o = Element(name, parent, anchor, {0.5f, 0.5f}, at, size);
    o->AddComponent<eng::Image>();
    return o;
  }
  static eng::Rect RectOf(const eng::GameObject* o) { return eng::ScreenRectOf(*o).value_or(eng::Rect{}); }

  void Tap(eng::Vec2 at) {
    PressScreen(at);
    StepFrame();
    ReleaseScreen(at);
    StepFrame();
  }
  // Press, move in `frames` even steps, release; one frame per event.
  void Drag(eng::Vec2 from, eng::Vec2 to, int frames = 10) {
    PressScreen(from);
    StepFrame();
    for (int i = 1; i <= frames; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(frames);
      MoveScreen(from + (to - from) * t);
      StepFrame();
    }
    ReleaseScreen(to);
    StepFrame();
  }

  eng::GameObject* canvas = nullptr;
  eng::PointerRouter* router = nullptr;
};
