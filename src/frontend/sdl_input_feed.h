#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include <SDL.h>
#include <glm/vec2.hpp>

#include "engine/input/input.h"
#include "frontend/frame_source.h"

namespace frontend {

// Turns SDL's events into the game's input state. SDL counts pixels from the top left with
// y down; the game from the bottom left with y up, so an upward drag is a jump.
// A left-button drag of the mouse is played as finger 0 (a swipe), its double click as a
// double tap; real fingers take ids 1 and up. Mouse events SDL synthesises from touches
// are dropped, so a finger is never counted twice. With a pointer sink, every press is
// offered to it first; a press it takes never reaches the input state.
class SdlInputFeed {
 public:
  static constexpr int kMouseFinger = 0;
  static constexpr float kDoubleTapSeconds = 0.3f;
  static constexpr float kDoubleTapPixels = 60.0f;

  explicit SdlInputFeed(engine::Input& input) : input_(input) {}

  void SetWindowSize(int width, int height);
  void SetPointerSink(PointerSink* sink) { sink_ = sink; }
  // Returns true for events it used.
  bool Handle(const SDL_Event& event);

  static std::optional<engine::KeyCode> MapKey(SDL_Keycode key);

 private:
  glm::vec2 FromWindow(int x, int y) const;
  glm::vec2 FromTouch(float x, float y) const;
  // A left-button press the sink took, or the release of one: true when it was the sink's.
  bool ClaimMousePress(bool down, glm::vec2 position);
  bool HandleFinger(const SDL_TouchFingerEvent& finger, std::uint32_t type);
  int FingerSlot(SDL_FingerID id, bool claim);

  engine::Input& input_;
  int width_ = 1;
  int height_ = 1;
  bool mouseFingerDown_ = false;
  PointerSink* sink_ = nullptr;
  bool mouseClaimed_ = false;
  std::array<bool, engine::Input::kMaxTouches> fingerClaimed_{};
  std::array<std::optional<SDL_FingerID>, engine::Input::kMaxTouches> fingers_{};
  std::uint32_t lastTapTicks_ = 0;
  glm::vec2 lastTapPosition_{-1000.0f};
};

}  // namespace frontend
