// Widgets and the multicast event behind their listeners.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/button.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/signal.h"
#include "engine/slider.h"
#include "engine/toggle.h"
#include "testing/scene_fixture.h"

using ::testing::ElementsAre;

namespace {

class Widgets : public SceneFixture {};

TEST_F(Widgets, AButtonRunsItsListenersOnlyWhenItCanBePressed) {
  auto* button = Add<eng::Button>("skipButton");
  int presses = 0;
  button->onClick.AddListener([&] { ++presses; });
  EXPECT_TRUE(button->Press());
  // The button is refused for one reason at a time: each condition is restored before the next is
  // broken, so every false has a single cause.
  button->interactable = false;
  EXPECT_FALSE(button->Press());
  button->interactable = true;
  button->gameObject()->SetActive(false);
  EXPECT_FALSE(button->Press());
  button->gameObject()->SetActive(true);
  button->SetEnabled(false);
  EXPECT_FALSE(button->Press());
  EXPECT_EQ(presses, 1);
}

TEST_F(Widgets, ToggleAndSliderNotifyChangesOnly) {
  auto* toggle = Add<eng::Toggle>("music");
  std::vector<bool> seen;
  toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
  // The toggle starts off, so the first call notifies true and the second changes nothing. Press
  // then flips it and notifies false, and the last call turns it on silently, which leaves two
  // entries.
  toggle->SetIsOn(true);
  toggle->SetIsOn(true);
  EXPECT_TRUE(toggle->Press());
  toggle->SetIsOnWithoutNotify(true);
  EXPECT_THAT(seen, ElementsAre(true, false));
  EXPECT_TRUE(toggle->isOn());

  auto* slider = Add<eng::Slider>("progress");
  slider->maxValue = 100;
  std::vector<float> values;
  slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
  // The repeated 40 is silent, 250 is clamped to 100 and -3 to 0. Listeners receive the clamped
  // value, not the one asked for.
  slider->SetValue(40);
  slider->SetValue(40);
  slider->SetValue(250);
  slider->SetValue(-3);
  EXPECT_THAT(values, ElementsAre(40.0f, 100.0f, 0.0f));
  slider->wholeNumbers = true;
  // Whole numbers round to the nearest, so 12.6 becomes 13, and 13 of 100 is 0.13.
  slider->SetValue(12.6f);
  EXPECT_EQ(slider->value(), 13);
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.13f);
}

TEST_F(Widgets, ImageFillIsClamped) {
  auto* image = Add<eng::Image>("bar");
  image->SetFillAmount(0.3f);
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.3f);
  image->SetFillAmount(1.7f);
  EXPECT_FLOAT_EQ(image->fillAmount(), 1);
  image->SetFillAmount(-1);
  EXPECT_FLOAT_EQ(image->fillAmount(), 0);
}

TEST(SignalTest, ListenersMayRemoveThemselvesOrAddOthersWhileRaised) {
  eng::Signal<int> signal;
  std::vector<std::string> calls;
  // Declared ahead of the listener, which captures it by reference: the id is known only once
  // AddListener has returned, before the first Invoke.
  eng::Signal<int>::ListenerId first = 0;
  first = signal.AddListener([&](int v) {
    calls.push_back("first " + std::to_string(v));
    signal.RemoveListener(first);
    signal.AddListener([&](int w) { calls.push_back("late " + std::to_string(w)); });
  });
  signal.AddListener([&](int v) { calls.push_back("second " + std::to_string(v)); });
  // The first listener removes itself and adds another during this call. The second one still
  // runs, and the late one waits for the next Invoke, so second and late remain.
  signal.Invoke(1);
  signal.Invoke(2);
  EXPECT_THAT(calls, ElementsAre("first 1", "second 1", "second 2", "late 2"));
  EXPECT_EQ(signal.ListenerCount(), 2u);
  signal.RemoveAllListeners();
  EXPECT_FALSE(signal.HasListeners());
}

TEST_F(Widgets, AListenerBoundToAnOwnerIsDroppedWithIt) {
  eng::Signal<> event;
  auto* owner = Add<eng::Button>("owner");
  int calls = 0;
  event.AddListener(*owner, [&] { ++calls; });
  event.Invoke();
  engine.Destroy(owner->gameObject());
  // After this frame the event has let go of the listener by itself, so the next Invoke reaches
  // nobody and calls stays at 1.
  StepFrame();
  EXPECT_FALSE(event.HasListeners());
  event.Invoke();
  EXPECT_EQ(calls, 1);
}

}  // namespace
