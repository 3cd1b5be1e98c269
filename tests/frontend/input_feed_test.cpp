/*
 * Checks how SDL mouse, finger and key events turn into the engine's touches, mouse position and
 * key states. The helpers push events through the feed, which writes to the Input it is bound to,
 * and BeginFrame makes what has arrived readable as that frame's state. The tests therefore keep
 * to one order: send events, call BeginFrame, then check.
 */
#include <gtest/gtest.h>

#include "frontend/sdl_input_feed.h"
#include "frontend/sdl_test_events.h"

namespace {

class InputFeedTest : public ::testing::Test {
 protected:
  // The 800x600 size sets the numbers expected below, since flipping mouse y and scaling finger
  // positions both depend on it.
  void SetUp() override { feed.SetWindowSize(800, 600); }

  void Mouse(std::uint32_t type, int x, int y, int clicks = 1) { feed.Handle(MouseEvent(type, x, y, clicks)); }
  void Key(SDL_Keycode key, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    feed.Handle(e);
  }

  // Declared before feed because members are built in declaration order and the feed is bound to
  // this object.
  engine::Input input;
  frontend::SdlInputFeed feed{input};
};

TEST_F(InputFeedTest, AnUpwardMouseDragIsAnUpwardSwipeFromTheBottomLeft) {
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 500);  // near the bottom of the window
  input.BeginFrame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, frontend::SdlInputFeed::kMouseFinger);
  EXPECT_EQ(input.GetTouch(0).phase, engine::TouchPhase::Began);
  // Mouse rows count from 0, so the flip is 600 - 1 - 500 = 99.
  EXPECT_FLOAT_EQ(input.GetTouch(0).position.y, 99.0f);
  Mouse(SDL_MOUSEMOTION, 100, 300);
  input.BeginFrame();
  EXPECT_EQ(input.GetTouch(0).phase, engine::TouchPhase::Moved);
  EXPECT_GT(input.GetTouch(0).position.y, 99.0f);  // up the screen is +y
  EXPECT_GT(input.GetTouch(0).deltaPosition.y, 0.0f);
  Mouse(SDL_MOUSEBUTTONUP, 100, 300);
  input.BeginFrame();
  EXPECT_EQ(input.GetTouch(0).phase, engine::TouchPhase::Ended);
}

TEST_F(InputFeedTest, MovingWithoutAPressIsNoTouch) {
  Mouse(SDL_MOUSEMOTION, 10, 10);
  input.BeginFrame();
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_FLOAT_EQ(input.mousePosition().y, 589.0f);
}

TEST_F(InputFeedTest, ADoubleClickIsADoubleTap) {
  Mouse(SDL_MOUSEBUTTONDOWN, 400, 300, 1);
  Mouse(SDL_MOUSEBUTTONUP, 400, 300, 1);
  input.BeginFrame();
  // The second BeginFrame moves past the first click's release, so the single touch counted below
  // is the second press alone.
  input.BeginFrame();
  Mouse(SDL_MOUSEBUTTONDOWN, 400, 300, 2);
  input.BeginFrame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).tapCount, 2);
  EXPECT_TRUE(input.mouseDoubleClick());
}

TEST_F(InputFeedTest, PlayKeysReachTheInputAndRepeatsAreIgnored) {
  struct Case {
    SDL_Keycode sdl;
    engine::KeyCode key;
  };
  const Case cases[] = {{SDLK_w, engine::KeyCode::W},        {SDLK_a, engine::KeyCode::A},
                        {SDLK_s, engine::KeyCode::S},        {SDLK_d, engine::KeyCode::D},
                        {SDLK_UP, engine::KeyCode::UpArrow}, {SDLK_LEFT, engine::KeyCode::LeftArrow},
                        {SDLK_z, engine::KeyCode::Z},        {SDLK_x, engine::KeyCode::X},
                        {SDLK_p, engine::KeyCode::P},        {SDLK_ESCAPE, engine::KeyCode::Escape}};
  for (const Case& c : cases) {
    SCOPED_TRACE(engine::KeyName(c.key));
    Key(c.sdl, true);
    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyDown(c.key));
    Key(c.sdl, true, true);  // the OS repeating a held key is not a new press
    input.BeginFrame();
    EXPECT_FALSE(input.GetKeyDown(c.key));
    EXPECT_TRUE(input.GetKey(c.key));
    Key(c.sdl, false);
    input.BeginFrame();
    EXPECT_FALSE(input.GetKey(c.key));
  }
  // A key the game has no use for maps to an empty optional, not to some default key.
  EXPECT_FALSE(frontend::SdlInputFeed::MapKey(SDLK_F5).has_value());
}

TEST_F(InputFeedTest, FingersAreFlippedAndNeverDoubledByTheirMouseEcho) {
  SDL_Event down{};
  down.type = SDL_FINGERDOWN;
  down.tfinger.fingerId = 77;
  down.tfinger.x = 0.25f;
  down.tfinger.y = 0.75f;  // SDL's y runs down
  feed.Handle(down);
  SDL_Event echo{};
  echo.type = SDL_MOUSEBUTTONDOWN;
  // SDL marks the mouse events it makes out of touches with this id. If the feed took this one as
  // a real press, touchCount would be 2.
  echo.button.which = SDL_TOUCH_MOUSEID;
  echo.button.button = SDL_BUTTON_LEFT;
  feed.Handle(echo);
  input.BeginFrame();
  ASSERT_EQ(input.touchCount(), 1);
  // Finger positions are fractions of the window: x is 0.25 * 800 = 200, and y is (1 - 0.75) * 600
  // = 150, without the extra 1 that mouse rows need.
  EXPECT_FLOAT_EQ(input.GetTouch(0).position.x, 200.0f);
  EXPECT_FLOAT_EQ(input.GetTouch(0).position.y, 150.0f);
  EXPECT_NE(input.GetTouch(0).fingerId, frontend::SdlInputFeed::kMouseFinger);
}

}  // namespace
