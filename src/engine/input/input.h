#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/input/key_code.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger as the game sees it this frame. Positions are screen pixels with the origin at
// the bottom left and y pointing up, so "up the screen" is +y.
struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Stationary;
  glm::vec2 position{0.0f, 0.0f};
  glm::vec2 deltaPosition{0.0f, 0.0f};
  int tapCount = 1;
};

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

// One call a feeder made, as a recording keeps it and a replay makes it again.
enum class FedKind : std::uint8_t { Touch, MouseMove, MouseButton, Key, Acceleration, AccelerometerPresent };
struct FedInput {
  FedKind kind = FedKind::Key;
  int id = 0;     // finger id, button index or key index
  int state = 0;  // touch phase, down (1) / up (0), or accelerometer present (1)
  int count = 1;  // tap count or click count
  glm::vec3 value{0.0f, 0.0f, 0.0f};  // position (x, y) or acceleration

  bool operator==(const FedInput&) const = default;
};

class Input;

// Watches the input from the feeder side: a recorder sees every feed, reset and frame start;
// a replay feeds the frame's recorded input when the frame starts (and keeps the live
// feeders out of it). Kept across `Reset`.
class InputTap {
 public:
  virtual ~InputTap() = default;
  // False keeps the feed out of the input.
  virtual bool OnFed(const FedInput& input) = 0;
  virtual void OnReset() = 0;
  // First thing in `BeginFrame`, before the queued events are applied.
  virtual void OnBeginFrame(Input& input) = 0;
};

// This frame's touches, pointer, keys and accelerometer.
//
// Two sides: a feeder (the desktop front-end, the autopilot, a test) calls the Feed/Set
// methods whenever events arrive; game code only reads. Fed events are queued and become
// visible together at the next BeginFrame(), which the frame loop calls first thing every
// frame, so every reader in a frame sees the same state no matter when the events came in.
//
// Each key, pointer button and finger changes state at most once per frame: a press and
// release that arrive between two frames show as a press this frame and a release the next,
// so a quick tap is never lost. Later events for the same key, button or finger wait
// in order for the following frames. Moves are merged into the latest position.
//
// Fixed-size storage throughout: nothing is allocated after construction.
class Input {
 public:
  static constexpr std::size_t kMaxTouches = 10;
  static constexpr std::size_t kMaxQueuedEvents = 256;
  static constexpr std::size_t kMouseButtons = 3;

  Input();

  // The game's one input state, written by the front-end and read by the game.
  static Input& Shared();

  // ---- frame hook ----
  // Retires fingers that ended last frame, clears last frame's edges (key/button down and
  // up, double-click, touch began/ended) and applies the events queued since.
  void BeginFrame();
  // Forgets everything, including queued events; for tests and a fresh start.
  void Reset();

  // ---- feeder side ----
  // Began adds a finger (ignored when kMaxTouches are down or the id is already down),
  // Moved updates it, Ended/Canceled lifts it; events for unknown fingers are ignored.
  void FeedTouch(int fingerId, TouchPhase phase, glm::vec2 position, int tapCount = 1);
  void FeedMouseMove(glm::vec2 position);
  // clickCount >= 2 on a press of the left button reports a double-click.
  void FeedMouseButton(MouseButton button, bool down, int clickCount = 1);
  void FeedKey(KeyCode key, bool down);
  // By name ("w", "up", "escape", "space" ...); returns false for an unknown name.
  bool FeedKey(std::string_view keyName, bool down);
  // Device acceleration in g; the latest value before BeginFrame() wins.
  void SetAcceleration(glm::vec3 acceleration);
  void SetAccelerometerPresent(bool present);
  // Any of the above, as a recording kept it.
  void Feed(const FedInput& input);

  // The one tap watching this input (none: nullptr).
  void SetTap(InputTap* tap) { tap_ = tap; }
  InputTap* Tap() const { return tap_; }

  // ---- reader side ----
  int touchCount() const { return static_cast<int>(touchCount_); }
  // Touches in the order their fingers went down; index must be below touchCount().
  const Touch& GetTouch(int index) const;

  glm::vec2 mousePosition() const { return mousePosition_; }
  bool GetMouseButton(MouseButton button) const;
  bool GetMouseButtonDown(MouseButton button) const;
  bool GetMouseButtonUp(MouseButton button) const;
  bool mouseDoubleClick() const { return mouseDoubleClick_; }

  bool GetKey(KeyCode key) const;
  bool GetKeyDown(KeyCode key) const;
  bool GetKeyUp(KeyCode key) const;
  // By name; an unknown name reads as not pressed.
  bool GetKey(std::string_view keyName) const;
  bool GetKeyDown(std::string_view keyName) const;
  bool GetKeyUp(std::string_view keyName) const;

  glm::vec3 acceleration() const { return acceleration_; }
  bool accelerometerPresent() const { return accelerometerPresent_; }

  // Events dropped because the queue was full (a feeder flooding between frames).
  std::uint64_t droppedEvents() const { return droppedEvents_; }

 private:
  enum class EventKind : std::uint8_t { Touch, MouseMove, MouseButton, Key };
  struct Event {
    EventKind kind = EventKind::Key;
    int id = 0;          // finger id, button index or key index
    int state = 0;       // touch phase or down (1) / up (0)
    int count = 1;       // tap count or click count
    glm::vec2 position{0.0f, 0.0f};
  };

  struct FrameMarks;

  void Enqueue(const Event& event);
  void RetireTouches();
  void ClearEdges();
  void ApplyQueue();
  bool ApplyTouch(const Event& event, FrameMarks& marks);
  bool ApplyMouseButton(const Event& event, FrameMarks& marks);
  bool ApplyKey(const Event& event, FrameMarks& marks);
  int FindTouch(int fingerId) const;

  std::array<Touch, kMaxTouches> touches_{};
  std::size_t touchCount_ = 0;

  glm::vec2 mousePosition_{0.0f, 0.0f};
  std::array<bool, kMouseButtons> mouseHeld_{};
  std::array<bool, kMouseButtons> mouseDown_{};
  std::array<bool, kMouseButtons> mouseUp_{};
  bool mouseDoubleClick_ = false;

  std::array<bool, kKeyCodeCount> keyHeld_{};
  std::array<bool, kKeyCodeCount> keyDown_{};
  std::array<bool, kKeyCodeCount> keyUp_{};

  glm::vec3 acceleration_{0.0f, 0.0f, 0.0f};
  glm::vec3 pendingAcceleration_{0.0f, 0.0f, 0.0f};
  bool accelerometerPresent_ = false;
  bool pendingAccelerometerPresent_ = false;

  std::array<Event, kMaxQueuedEvents> queue_{};
  std::size_t queueSize_ = 0;
  std::uint64_t droppedEvents_ = 0;
  std::uint64_t droppedReported_ = 0;
  InputTap* tap_ = nullptr;
};

}  // namespace engine
