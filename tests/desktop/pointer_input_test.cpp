/*
 * Hand-built SDL events go through PointerInput into eng::Input, and the tests check what the game
 * would read from it. Mouse positions enter in window units and finger positions as fractions of
 * the window, both with y growing downwards. Both come out as pixels with y growing upwards. An
 * event is sent first and its effect read only after NextFrame, so several events sent together
 * are judged as one frame.
 */
#include "pointer_input.h"

#include <gtest/gtest.h>

namespace exitrow::desktop {
namespace {

SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event event{};
  event.type = type;
  // Motion and button data are different members of the SDL_Event union, so the type decides which
  // one is filled in.
  if (type == SDL_MOUSEMOTION) {
    event.motion.which = which;
    event.motion.x = x;
    event.motion.y = y;
  } else {
    event.button.which = which;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
  }
  return event;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.fingerId = id;
  event.tfinger.x = x;
  event.tfinger.y = y;
  return event;
}

SDL_Event Key(SDL_Keycode key) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = key;
  return event;
}

class PointerInputTest : public ::testing::Test {
 protected:
  // A window of 270 x 480 units drawn on 540 x 960 pixels, as on a high-DPI screen.
  PointerInputTest() { pointer.SetWindowSize(270, 480, 540, 960); }

  void Send(const SDL_Event& event) { pointer.Handle(event, input); }
  void NextFrame() { input.BeginFrame(); }

  PointerInput pointer;
  eng::Input input;
};

TEST_F(PointerInputTest, MouseBecomesThePrimaryPointerInPixelsFromTheBottomLeft) {
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
  NextFrame();
  EXPECT_TRUE(input.GetPrimaryDown());
  EXPECT_TRUE(input.GetPrimaryHeld());
  // The scale is 2 on both axes: x = 10 * 2 = 20, and y = 960 - 20 * 2 = 920.
  EXPECT_EQ(input.pointerPosition(), (eng::Vec2{20, 920}));

  Send(Mouse(SDL_MOUSEMOTION, 135, 240));
  NextFrame();
  EXPECT_FALSE(input.GetPrimaryDown());
  EXPECT_EQ(input.pointerPosition(), (eng::Vec2{270, 480}));

  Send(Mouse(SDL_MOUSEBUTTONUP, 270, 480));
  NextFrame();
  EXPECT_TRUE(input.GetPrimaryUp());
  EXPECT_FALSE(input.GetPrimaryHeld());
  EXPECT_EQ(input.pointerPosition(), (eng::Vec2{540, 0}));
}

TEST_F(PointerInputTest, OtherButtonsAndMouseEventsMadeFromTouchesAreIgnored) {
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_RIGHT));
  // SDL marks the mouse events it makes from touches with this id. The finger events already
  // report the same touch, so taking both would count it twice.
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  Send(Mouse(SDL_MOUSEBUTTONUP, 10, 20));  // no press of ours to end
  NextFrame();
  EXPECT_FALSE(input.GetPrimaryDown());
  EXPECT_FALSE(input.GetPrimaryUp());
}

TEST_F(PointerInputTest, TheFirstFingerIsThePrimaryPointerAndEveryFingerCounts) {
  Send(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
  NextFrame();
  EXPECT_TRUE(input.GetPrimaryDown());
  EXPECT_EQ(input.touchCount(), 1);
  // x = 0.5 * 540 = 270, and y = (1 - 0.25) * 960 = 720.
  EXPECT_EQ(input.pointerPosition(), (eng::Vec2{270, 720}));

  // A second finger adds a touch but does not take the pointer.
  Send(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));
  Send(Finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f));
  Send(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
  NextFrame();
  EXPECT_FALSE(input.GetPrimaryDown());
  EXPECT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.pointerPosition(), (eng::Vec2{270, 480}));

  // Lifting a finger that does not hold the pointer lowers the touch count but must not end the
  // primary press.
  Send(Finger(SDL_FINGERUP, 8, 0.1f, 0.1f));
  NextFrame();
  EXPECT_FALSE(input.GetPrimaryUp());
  EXPECT_EQ(input.touchCount(), 1);

  Send(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
  NextFrame();
  EXPECT_TRUE(input.GetPrimaryUp());
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(PointerInputTest, EscapeAndTheAndroidBackKeyAreTheBackKey) {
  for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
    Send(Key(key));
    NextFrame();
    EXPECT_TRUE(input.BackPressed()) << key;
  }
  // This also shows that the back press from the loop does not last into a later frame.
  Send(Key(SDLK_SPACE));
  NextFrame();
  EXPECT_FALSE(input.BackPressed());
}

}  // namespace
}  // namespace exitrow::desktop
