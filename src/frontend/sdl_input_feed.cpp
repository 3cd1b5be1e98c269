/*
 * Translates SDL events into calls on the input state, flipping positions to a bottom-left origin
 * on the way. Handle sorts events by type; left mouse presses and finger touches are first offered
 * to the pointer sink, and the answer given at the press decides where the rest of that press goes
 * until its release. Fingers hold a slot from down to up, which gives them a steady id. Positions
 * depend on the window size, so SetWindowSize has to have run before they mean anything.
 */
#include "frontend/sdl_input_feed.h"

#include <glm/geometric.hpp>

namespace frontend {
namespace {

struct KeyPair {
  SDL_Keycode sdl;
  engine::KeyCode key;
};

// Keys outside the letter and digit runs, which MapKey works out by arithmetic instead.
constexpr KeyPair kNamedKeys[] = {
    {SDLK_UP, engine::KeyCode::UpArrow},       {SDLK_DOWN, engine::KeyCode::DownArrow},
    {SDLK_LEFT, engine::KeyCode::LeftArrow},   {SDLK_RIGHT, engine::KeyCode::RightArrow},
    {SDLK_ESCAPE, engine::KeyCode::Escape},    {SDLK_SPACE, engine::KeyCode::Space},
    {SDLK_RETURN, engine::KeyCode::Return},    {SDLK_TAB, engine::KeyCode::Tab},
    {SDLK_BACKSPACE, engine::KeyCode::Backspace}, {SDLK_LSHIFT, engine::KeyCode::LeftShift},
    {SDLK_RSHIFT, engine::KeyCode::RightShift},
    {SDLK_BACKQUOTE, engine::KeyCode::BackQuote},
    {SDLK_F1, engine::KeyCode::F1},
    {SDLK_F2, engine::KeyCode::F2},
};

std::optional<engine::MouseButton> MapButton(std::uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return engine::MouseButton::Left;
    case SDL_BUTTON_RIGHT: return engine::MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return engine::MouseButton::Middle;
    default: return std::nullopt;
  }
}

}  // namespace

// Letters and digits are mapped by their distance from the first of the run, so the engine's codes
// from A and from Alpha0 must be consecutive too: SDLK_c is 2 past SDLK_a and becomes A + 2. Keys
// found nowhere give nullopt.
std::optional<engine::KeyCode> SdlInputFeed::MapKey(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) {
    return static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::A) + (key - SDLK_a));
  }
  if (key >= SDLK_0 && key <= SDLK_9) {
    return static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Alpha0) + (key - SDLK_0));
  }
  for (const KeyPair& pair : kNamedKeys) {
    if (pair.sdl == key) return pair.key;
  }
  return std::nullopt;
}

void SdlInputFeed::SetWindowSize(int width, int height) {
  width_ = width > 0 ? width : 1;
  height_ = height > 0 ? height : 1;
}

// Pixel rows are flipped: in a window 720 high, row 0 becomes 719 and row 719 becomes 0.
glm::vec2 SdlInputFeed::FromWindow(int x, int y) const {
  return {static_cast<float>(x), static_cast<float>(height_ - 1 - y)};
}

// SDL gives touches as fractions of the window, so they are scaled as well as flipped: y 0.25 in a
// window 720 high becomes 540.
glm::vec2 SdlInputFeed::FromTouch(float x, float y) const {
  return {x * static_cast<float>(width_), (1.0f - y) * static_cast<float>(height_)};
}

// Looks for the finger's present slot before a free one; otherwise a finger in slot 1 could be
// given slot 0 as well once that one empties. Gives -1 for an unknown finger when not claiming, or
// when all slots are taken.
int SdlInputFeed::FingerSlot(SDL_FingerID id, bool claim) {
  for (std::size_t i = 0; i < fingers_.size(); ++i) {
    if (fingers_[i] && *fingers_[i] == id) return static_cast<int>(i);
  }
  if (!claim) return -1;
  for (std::size_t i = 0; i < fingers_.size(); ++i) {
    if (!fingers_[i]) {
      fingers_[i] = id;
      return static_cast<int>(i);
    }
  }
  return -1;
}

bool SdlInputFeed::HandleFinger(const SDL_TouchFingerEvent& finger, std::uint32_t type) {
  glm::vec2 position = FromTouch(finger.x, finger.y);
  // Only a press may take a slot. A finger that found none stays ignored through its moves and
  // release.
  int slot = FingerSlot(finger.fingerId, type == SDL_FINGERDOWN);
  if (slot < 0) return false;
  // Shifted by one because id 0 belongs to the mouse.
  int id = slot + 1;
  bool& claimed = fingerClaimed_[static_cast<std::size_t>(slot)];
  if (type == SDL_FINGERDOWN && sink_ && sink_->PointerDown(position)) claimed = true;
  if (claimed) {
    if (type == SDL_FINGERMOTION) sink_->PointerMove(position);
    if (type == SDL_FINGERUP) {
      sink_->PointerUp(position);
      claimed = false;
      fingers_[static_cast<std::size_t>(slot)].reset();
    }
    return true;
  }
  if (type == SDL_FINGERDOWN) {
    // A second tap close by in time and place counts as a double tap (the power).
    int taps = 1;
    // The unsigned difference stays right when the tick counter wraps. Taps at 1000 and 1250 ms,
    // 40 pixels apart, make a double; a third at 1400 ms is measured against the second and counts
    // as 2 again. The far-off starting position keeps the very first tap single.
    if (finger.timestamp - lastTapTicks_ <= static_cast<std::uint32_t>(kDoubleTapSeconds * 1000.0f) &&
        glm::distance(position, lastTapPosition_) <= kDoubleTapPixels) {
      taps = 2;
    }
    lastTapTicks_ = finger.timestamp;
    lastTapPosition_ = position;
    input_.FeedTouch(id, engine::TouchPhase::Began, position, taps);
  } else if (type == SDL_FINGERMOTION) {
    input_.FeedTouch(id, engine::TouchPhase::Moved, position);
  } else {
    input_.FeedTouch(id, engine::TouchPhase::Ended, position);
    // Frees the slot for the next finger; without this the slots would run out after a few taps.
    fingers_[static_cast<std::size_t>(slot)].reset();
  }
  return true;
}

// The sink is asked only when no press is under way, so one that began as the game's swipe cannot
// change hands halfway. While the sink holds a press, further downs are swallowed, and the release
// ends its hold.
bool SdlInputFeed::ClaimMousePress(bool down, glm::vec2 position) {
  if (down && !mouseFingerDown_ && !mouseClaimed_ && sink_ && sink_->PointerDown(position)) mouseClaimed_ = true;
  if (!mouseClaimed_) return false;
  if (!down) {
    sink_->PointerUp(position);
    mouseClaimed_ = false;
  }
  return true;
}

bool SdlInputFeed::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEMOTION: {
      if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
      glm::vec2 position = FromWindow(event.motion.x, event.motion.y);
      input_.FeedMouseMove(position);
      if (sink_) sink_->PointerMove(position);
      // A drag owned by the sink moves the cursor but makes no swipe.
      if (mouseFingerDown_ && !mouseClaimed_) input_.FeedTouch(kMouseFinger, engine::TouchPhase::Moved, position);
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) return false;
      auto button = MapButton(event.button.button);
      if (!button) return false;
      bool down = event.type == SDL_MOUSEBUTTONDOWN;
      glm::vec2 position = FromWindow(event.button.x, event.button.y);
      input_.FeedMouseMove(position);
      // Returns before the button is fed, so the game sees neither the press nor its release.
      if (*button == engine::MouseButton::Left && ClaimMousePress(down, position)) return true;
      input_.FeedMouseButton(*button, down, event.button.clicks);
      if (*button == engine::MouseButton::Left) {
        // The flag pairs each Began with one Ended: a repeated down starts no second touch, and a
        // release without a start ends none.
        if (down && !mouseFingerDown_) {
          input_.FeedTouch(kMouseFinger, engine::TouchPhase::Began, position, event.button.clicks);
          mouseFingerDown_ = true;
        } else if (!down && mouseFingerDown_) {
          input_.FeedTouch(kMouseFinger, engine::TouchPhase::Ended, position);
          mouseFingerDown_ = false;
        }
      }
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      return HandleFinger(event.tfinger, event.type);
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Key repeats count as used but feed nothing, so a held key is one press.
      if (event.key.repeat) return true;
      auto key = MapKey(event.key.keysym.sym);
      if (!key) return false;
      input_.FeedKey(*key, event.type == SDL_KEYDOWN);
      return true;
    }
    case SDL_SENSORUPDATE: {
      SDL_Sensor* sensor = SDL_SensorFromInstanceID(event.sensor.which);
      // Other sensors, a gyroscope for example, are left unused.
      if (!sensor || SDL_SensorGetType(sensor) != SDL_SENSOR_ACCEL) return false;
      // SDL reports m/s^2; the game reads acceleration in g.
      constexpr float kG = SDL_STANDARD_GRAVITY;
      input_.SetAccelerometerPresent(true);
      input_.SetAcceleration({event.sensor.data[0] / kG, event.sensor.data[1] / kG, event.sensor.data[2] / kG});
      return true;
    }
    case SDL_WINDOWEVENT:
      // Takes the new size for later positions, yet still reports the event as unused.
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) SetWindowSize(event.window.data1, event.window.data2);
      return false;
    default:
      return false;
  }
}

}  // namespace frontend
