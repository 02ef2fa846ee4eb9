// The pointer router: presses reach the topmost widget under the pointer, an open popup takes them
// first, a drag cancels a click, and viewports clip what can be hit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/popup_base.h"
#include "engine/popup_manager.h"
#include "engine/scroll_view.h"
#include "engine/slider.h"
#include "engine/toggle.h"
#include "interface_fixture.h"

namespace {

class PointerRouting : public InterfaceFixture {
 protected:
  eng::Button* MakeButton(const std::string& name, eng::GameObject* parent, eng::Vec2 at, eng::Vec2 size) {
    auto* button = Panel(name, parent, {0, 0}, at, size)->AddComponent<eng::Button>();
    button->onClick.AddListener([this, name] { pressed.push_back(name); });
    return button;
  }
  std::vector<std::string> pressed;
};

TEST_F(PointerRouting, APressReachesTheTopmostButtonUnderThePointer) {
  MakeButton("Back", canvas, {300, 300}, {200, 200});
  MakeButton("Front", canvas, {350, 300}, {200, 200});  // created later: drawn over Back
  eng::Button* child = MakeButton("Child", engine.Find("Back"), {20, 20}, {40, 40});
  Tap({220, 300});  // only Back
  Tap({320, 300});  // both: Front is on top
  Tap({800, 800});  // nothing
  // A label over a button (a picture without a button) passes the press to the button below it.
  Panel("Label", child->gameObject(), {0.5f, 0.5f}, {}, {40, 40});
  Tap(RectOf(child->gameObject()).Center());
  EXPECT_EQ(pressed, (std::vector<std::string>{"Back", "Front", "Child"}));
}

TEST_F(PointerRouting, ANonInteractableButtonSwallowsThePressAndADecorationDoesNot) {
  MakeButton("Below", canvas, {300, 300}, {200, 200});
  eng::Button* above = MakeButton("Above", canvas, {300, 300}, {100, 100});
  above->interactable = false;
  Tap({300, 300});
  EXPECT_TRUE(pressed.empty());
  above->gameObject()->GetComponent<eng::Image>()->raycastTarget = false;
  Tap({300, 300});
  // Released elsewhere, or dragged away, is no click.
  PressScreen({300, 300});
  StepFrame();
  ReleaseScreen({900, 900});
  StepFrame();
  EXPECT_EQ(pressed, (std::vector<std::string>{"Below"}));
  EXPECT_TRUE(router->PressTaken());  // through the frame of the release, for the board's reading
  StepFrame();
  EXPECT_FALSE(router->PressTaken());
}

class Dialog : public eng::PopupBase {};

TEST_F(PointerRouting, AnOpenPopupTakesPressesBeforeWhatLiesBeneath) {
  eng::GameObject* popupsObject = Create("Popups", canvas);
  popupsObject->AddComponent<eng::RectArea>()->Stretch();
  auto* dialog = Create("Dialog", popupsObject)->AddComponent<Dialog>();
  dialog->id = "dialog";
  dialog->gameObject()->AddComponent<eng::RectArea>()->Stretch();
  MakeButton("Ok", dialog->gameObject(), {540, 900}, {200, 100});
  auto* manager = popupsObject->AddComponent<eng::PopupManager>();
  manager->popups = {dialog};
  dialog->gameObject()->SetActive(false);
  // Created after the popups, so drawn over them in scene order.
  MakeButton("Play", canvas, {540, 900}, {400, 400});
  MakeButton("Corner", canvas, {100, 100}, {100, 100});

  Tap({540, 900});
  manager->Show("dialog");
  Tap({540, 900});  // the popup's button, over the later Play button
  Tap({100, 100});  // outside the popup: nothing
  manager->Hide("dialog");
  Tap({100, 100});
  EXPECT_EQ(pressed, (std::vector<std::string>{"Play", "Ok", "Corner"}));
}

TEST_F(PointerRouting, TogglesClickAndSlidersFollowThePointer) {
  auto* toggle = Panel("Music", canvas, {0, 0}, {200, 200}, {100, 100})->AddComponent<eng::Toggle>();
  Tap({200, 200});
  EXPECT_TRUE(toggle->isOn());

  eng::GameObject* bar = Panel("Volume", canvas, {0, 0}, {600, 600}, {400, 40});  // x 400 .. 800
  auto* slider = bar->AddComponent<eng::Slider>();
  eng::GameObject* fillObject = Panel("Fill", bar, {0.5f, 0.5f}, {}, {400, 40});
  slider->fill = fillObject->GetComponent<eng::Image>();
  slider->maxValue = 10;
  std::vector<float> values;
  slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
  Drag({500, 600}, {900, 605}, 4);
  EXPECT_EQ(values, (std::vector<float>{2.5f, 5, 7.5f, 10}));
  EXPECT_FLOAT_EQ(slider->fill->fillAmount(), 1);
}

TEST_F(PointerRouting, ADragInAScrollViewCancelsTheClickOfTheButtonUnderIt) {
  // A 400 x 400 viewport at (100, 100) with a 400 x 1000 content hanging from its top.
  eng::GameObject* viewport = Panel("Viewport", canvas, {0, 0}, {300, 300}, {400, 400});
  viewport->GetComponent<eng::RectArea>()->clipsChildren = true;
  auto* scroll = viewport->AddComponent<eng::ScrollView>();
  eng::GameObject* content = Element("Content", viewport, {0, 1}, {0, 1}, {0, 0}, {400, 1000});
  scroll->content = content->GetComponent<eng::RectArea>();
  scroll->horizontal = false;
  scroll->inertia = false;
  MakeButton("Item", content, {200, 900}, {400, 100});   // screen y 350 .. 450: in sight
  MakeButton("Hidden", content, {200, 50}, {400, 100});  // far below the viewport

  Drag({300, 450}, {300, 650}, 4);  // scrolls down by 200
  EXPECT_TRUE(pressed.empty());
  EXPECT_FLOAT_EQ(scroll->ScrollOffset().y, 200);
  Drag({300, 300}, {300, 2000}, 4);  // far past the end: stops at the bottom
  EXPECT_FLOAT_EQ(scroll->ScrollOffset().y, 600);
  EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 0);
  Tap({300, 150});  // Hidden is in sight now
  // Item is now at y 950 .. 1050, above the viewport: clipped, it cannot be hit.
  Tap({300, 1000});
  EXPECT_EQ(pressed, (std::vector<std::string>{"Hidden"}));
}

TEST_F(PointerRouting, TheButtonUnderAHeldPressIsHeldUntilTheReleaseOrADrag) {
  eng::GameObject* viewport = Panel("Viewport", canvas, {0, 0}, {300, 300}, {400, 400});
  auto* scroll = viewport->AddComponent<eng::ScrollView>();
  eng::GameObject* content = Element("Content", viewport, {0, 1}, {0, 1}, {0, 0}, {400, 1000});
  scroll->content = content->GetComponent<eng::RectArea>();
  scroll->horizontal = false;
  eng::Button* item = MakeButton("Item", content, {200, 900}, {400, 100});
  PressScreen({300, 400});
  StepFrame();
  EXPECT_EQ(router->HeldClickObject(), item->gameObject());
  ReleaseScreen({300, 400});
  StepFrame();
  EXPECT_EQ(router->HeldClickObject(), nullptr);
  // A press that turns into a scroll lets go of the button.
  PressScreen({300, 400});
  StepFrame();
  MoveScreen({300, 480});
  StepFrame();
  EXPECT_EQ(router->HeldClickObject(), nullptr);
  ReleaseScreen({300, 480});
  StepFrame();
}

TEST_F(PointerRouting, AScrollViewGlidesAfterAFlickAndSlowsDown) {
  eng::GameObject* viewport = Panel("Viewport", canvas, {0, 0}, {540, 960}, {1080, 400});
  auto* scroll = viewport->AddComponent<eng::ScrollView>();
  eng::GameObject* content = Element("Content", viewport, {0, 1}, {0, 1}, {0, 0}, {4000, 400});
  scroll->content = content->GetComponent<eng::RectArea>();
  scroll->vertical = false;
  Drag({900, 960}, {700, 960}, 4);  // 50 px a frame: 3000 px/s
  const float released = scroll->ScrollOffset().x;
  StepFrames(30);
  const float glided = scroll->ScrollOffset().x - released;
  EXPECT_GT(glided, 200);
  StepFrames(600);
  EXPECT_FLOAT_EQ(scroll->velocity().x, 0);
  EXPECT_LE(scroll->ScrollOffset().x, 4000 - 1080);
}

}  // namespace
