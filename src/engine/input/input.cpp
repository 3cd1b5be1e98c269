/*
 * Turns fed events into one stable picture of the input per frame. The Feed methods offer each
 * valid event to the tap, then append it to a fixed queue; acceleration goes to pending fields
 * instead. BeginFrame lets the tap act, retires lifted touches, clears the edges and replays the
 * queue through the Apply methods. Those return true when an event is finished with, even if
 * ignored, and false when it must stay queued for a later frame. Readers see only the applied
 * state, so it holds still between two BeginFrame calls.
 */
#include "engine/input/input.h"

#include "engine/log.h"
#include "engine/text_format.h"

namespace engine {

// What already changed this frame, and which keys, buttons and fingers have events waiting
// for a later frame (their later events must wait too, to keep their order).
struct Input::FrameMarks {
  std::array<bool, kKeyCodeCount> keyChanged{};
  std::array<bool, kKeyCodeCount> keyBlocked{};
  std::array<bool, kMouseButtons> buttonChanged{};
  bool mouseBlocked = false;
  // Indexed by touch slot, not finger id. That holds because slots are renumbered only in
  // RetireTouches, before the queue is applied.
  std::array<bool, kMaxTouches> touchChanged{};
  // As long as the queue: each newly blocked finger leaves an event waiting there, so this list
  // can't run out first.
  std::array<int, kMaxQueuedEvents> blockedFingers{};
  std::size_t blockedFingerCount = 0;

  bool FingerBlocked(int fingerId) const {
    for (std::size_t i = 0; i < blockedFingerCount; ++i) {
      if (blockedFingers[i] == fingerId) return true;
    }
    return false;
  }
  void BlockFinger(int fingerId) {
    if (!FingerBlocked(fingerId) && blockedFingerCount < blockedFingers.size()) {
      blockedFingers[blockedFingerCount++] = fingerId;
    }
  }
};

namespace {

bool IsLifted(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

std::size_t ButtonIndex(MouseButton button) { return static_cast<std::size_t>(button); }

std::size_t KeyIndex(KeyCode key) { return static_cast<std::size_t>(key); }

// The cast to an unsigned type turns a negative value into a huge one, so a single comparison
// rejects both ends, and KeyCode::Count too.
bool ValidKey(KeyCode key) { return KeyIndex(key) < kKeyCodeCount; }

bool ValidButton(MouseButton button) { return ButtonIndex(button) < Input::kMouseButtons; }

}  // namespace

Input::Input() = default;

Input& Input::Shared() {
  static Input shared;
  return shared;
}

void Input::BeginFrame() {
  // Runs before the queue is applied, so whatever the tap feeds here still counts for this frame.
  if (tap_ != nullptr) tap_->OnBeginFrame(*this);
  // Must come before ApplyQueue: it frees the slots of lifted fingers for new ones and zeroes the
  // deltas that this frame's moves add to.
  RetireTouches();
  ClearEdges();
  acceleration_ = pendingAcceleration_;
  accelerometerPresent_ = pendingAccelerometerPresent_;
  ApplyQueue();
  // Reports only the losses since the last warning. With an empty queue, 300 events between two
  // frames give one warning for 44.
  if (droppedEvents_ != droppedReported_) {
    LogSink::Write(LogLevel::Warning,
                   Format("Input queue full: {0} events dropped", droppedEvents_ - droppedReported_));
    droppedReported_ = droppedEvents_;
  }
}

void Input::Reset() {
  // The assignment below overwrites every member, the tap pointer included, so it is carried
  // across by hand.
  InputTap* tap = tap_;
  *this = Input();
  tap_ = tap;
  if (tap_ != nullptr) tap_->OnReset();
}

void Input::FeedTouch(int fingerId, TouchPhase phase, glm::vec2 position, int tapCount) {
  // The tap is asked before the queue is, so it also sees events that a full queue then drops.
  if (tap_ != nullptr && !tap_->OnFed({FedKind::Touch, fingerId, static_cast<int>(phase), tapCount, {position, 0.0f}})) return;
  Enqueue({EventKind::Touch, fingerId, static_cast<int>(phase), tapCount, position});
}

void Input::FeedMouseMove(glm::vec2 position) {
  if (tap_ != nullptr && !tap_->OnFed({FedKind::MouseMove, 0, 0, 1, {position, 0.0f}})) return;
  Enqueue({EventKind::MouseMove, 0, 0, 1, position});
}

void Input::FeedMouseButton(MouseButton button, bool down, int clickCount) {
  if (!ValidButton(button)) return;
  if (tap_ != nullptr && !tap_->OnFed({FedKind::MouseButton, static_cast<int>(ButtonIndex(button)), down ? 1 : 0, clickCount, {}})) return;
  Enqueue({EventKind::MouseButton, static_cast<int>(ButtonIndex(button)), down ? 1 : 0, clickCount, {}});
}

void Input::FeedKey(KeyCode key, bool down) {
  if (!ValidKey(key)) return;
  if (tap_ != nullptr && !tap_->OnFed({FedKind::Key, static_cast<int>(KeyIndex(key)), down ? 1 : 0, 1, {}})) return;
  Enqueue({EventKind::Key, static_cast<int>(KeyIndex(key)), down ? 1 : 0, 1, {}});
}

// Goes through the public feed methods, so the input is validated and shown to the tap again like
// a live one.
void Input::Feed(const FedInput& input) {
  const glm::vec2 position{input.value.x, input.value.y};
  switch (input.kind) {
    case FedKind::Touch: FeedTouch(input.id, static_cast<TouchPhase>(input.state), position, input.count); break;
    case FedKind::MouseMove: FeedMouseMove(position); break;
    case FedKind::MouseButton: FeedMouseButton(static_cast<MouseButton>(input.id), input.state != 0, input.count); break;
    case FedKind::Key: FeedKey(static_cast<KeyCode>(input.id), input.state != 0); break;
    case FedKind::Acceleration: SetAcceleration(input.value); break;
    case FedKind::AccelerometerPresent: SetAccelerometerPresent(input.state != 0); break;
  }
}

// True means the name is known, not that the event got past the tap or the queue.
bool Input::FeedKey(std::string_view keyName, bool down) {
  const auto key = KeyCodeFromName(keyName);
  if (!key) return false;
  FeedKey(*key, down);
  return true;
}

void Input::SetAcceleration(glm::vec3 acceleration) {
  if (tap_ != nullptr && !tap_->OnFed({FedKind::Acceleration, 0, 0, 1, acceleration})) return;
  // Bypasses the queue: a later value simply replaces this one, and none counts as dropped.
  pendingAcceleration_ = acceleration;
}

void Input::SetAccelerometerPresent(bool present) {
  if (tap_ != nullptr && !tap_->OnFed({FedKind::AccelerometerPresent, 0, present ? 1 : 0, 1, {}})) return;
  pendingAccelerometerPresent_ = present;
}

const Touch& Input::GetTouch(int index) const {
  // An index out of range yields this shared default touch (finger 0, Stationary), so the returned
  // reference is valid for any index.
  static const Touch kNoTouch{};
  if (index < 0 || static_cast<std::size_t>(index) >= touchCount_) return kNoTouch;
  return touches_[static_cast<std::size_t>(index)];
}

bool Input::GetMouseButton(MouseButton button) const { return ValidButton(button) && mouseHeld_[ButtonIndex(button)]; }

bool Input::GetMouseButtonDown(MouseButton button) const {
  return ValidButton(button) && mouseDown_[ButtonIndex(button)];
}

bool Input::GetMouseButtonUp(MouseButton button) const { return ValidButton(button) && mouseUp_[ButtonIndex(button)]; }

bool Input::GetKey(KeyCode key) const { return ValidKey(key) && keyHeld_[KeyIndex(key)]; }

bool Input::GetKeyDown(KeyCode key) const { return ValidKey(key) && keyDown_[KeyIndex(key)]; }

bool Input::GetKeyUp(KeyCode key) const { return ValidKey(key) && keyUp_[KeyIndex(key)]; }

bool Input::GetKey(std::string_view keyName) const {
  const auto key = KeyCodeFromName(keyName);
  return key && GetKey(*key);
}

bool Input::GetKeyDown(std::string_view keyName) const {
  const auto key = KeyCodeFromName(keyName);
  return key && GetKeyDown(*key);
}

bool Input::GetKeyUp(std::string_view keyName) const {
  const auto key = KeyCodeFromName(keyName);
  return key && GetKeyUp(*key);
}

// When the queue is full the newest event is lost; those already waiting keep their place and
// order.
void Input::Enqueue(const Event& event) {
  if (queueSize_ >= queue_.size()) {
    ++droppedEvents_;
    return;
  }
  queue_[queueSize_++] = event;
}

// Closes the gaps in place and keeps the order: if slot 1 of 0, 1, 2 was lifted, the finger in
// slot 2 moves to slot 1. A slot number is therefore good for one frame only.
void Input::RetireTouches() {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < touchCount_; ++i) {
    Touch touch = touches_[i];
    if (IsLifted(touch.phase)) continue;
    touch.phase = TouchPhase::Stationary;
    touch.deltaPosition = {0.0f, 0.0f};
    touches_[kept++] = touch;
  }
  touchCount_ = kept;
}

void Input::ClearEdges() {
  mouseDown_.fill(false);
  mouseUp_.fill(false);
  mouseDoubleClick_ = false;
  keyDown_.fill(false);
  keyUp_.fill(false);
}

void Input::ApplyQueue() {
  FrameMarks marks;
  std::size_t waiting = 0;
  // Events that must wait are packed to the front of the same array. The write position never
  // passes the read position, so no unread event is overwritten.
  for (std::size_t i = 0; i < queueSize_; ++i) {
    const Event& event = queue_[i];
    bool applied = true;
    switch (event.kind) {
      case EventKind::Touch: applied = ApplyTouch(event, marks); break;
      case EventKind::MouseMove:
        // A move behind a waiting button event waits too; otherwise that press or release would be
        // seen at a later pointer position.
        applied = !marks.mouseBlocked;
        if (applied) mousePosition_ = event.position;
        break;
      case EventKind::MouseButton: applied = ApplyMouseButton(event, marks); break;
      case EventKind::Key: applied = ApplyKey(event, marks); break;
    }
    if (!applied) queue_[waiting++] = event;
  }
  queueSize_ = waiting;
}

bool Input::ApplyTouch(const Event& event, FrameMarks& marks) {
  if (marks.FingerBlocked(event.id)) return false;
  const auto phase = static_cast<TouchPhase>(event.state);
  const int slot = FindTouch(event.id);
  if (phase == TouchPhase::Began) {
    if (slot >= 0) {
      // The same finger lifting and landing again before a frame: land it next frame.
      if (!IsLifted(touches_[static_cast<std::size_t>(slot)].phase)) return true;
      marks.BlockFinger(event.id);
      return false;
    }
    // A finger lifted this frame still holds its slot until the next RetireTouches. A finger that
    // finds no slot is dropped, and its later events fall out at the unknown-finger test below.
    if (touchCount_ >= kMaxTouches) return true;
    // Landing counts as this frame's change, which makes a lift in the same batch wait.
    marks.touchChanged[touchCount_] = true;
    touches_[touchCount_++] = Touch{event.id, TouchPhase::Began, event.position, {0.0f, 0.0f}, event.count};
    return true;
  }
  if (slot < 0) return true;
  Touch& touch = touches_[static_cast<std::size_t>(slot)];
  if (IsLifted(touch.phase)) return true;
  if (IsLifted(phase)) {
    // Began at x=100 and Ended at x=110 in one batch show as Began at 100 this frame, then Ended
    // at 110 with a delta of 10 the next.
    if (marks.touchChanged[static_cast<std::size_t>(slot)]) {
      marks.BlockFinger(event.id);
      return false;
    }
    marks.touchChanged[static_cast<std::size_t>(slot)] = true;
    touch.phase = phase;
  } else if (phase == TouchPhase::Moved && touch.phase == TouchPhase::Stationary) {
    touch.phase = TouchPhase::Moved;
  }
  // Summed, so several moves merged into one frame report the whole distance. Moves after a
  // landing in the same frame add up here too, while the phase stays Began.
  touch.deltaPosition += event.position - touch.position;
  touch.position = event.position;
  return true;
}

bool Input::ApplyMouseButton(const Event& event, FrameMarks& marks) {
  if (marks.mouseBlocked) return false;
  const auto index = static_cast<std::size_t>(event.id);
  const bool down = event.state != 0;
  // A repeat of the current state is used up without an edge, so a second press while held doesn't
  // report down again.
  if (mouseHeld_[index] == down) return true;
  if (marks.buttonChanged[index]) {
    // Stops the whole pointer, moves and other buttons included, since they share one position and
    // their order matters. Press, release, move gives the press now and the other two next frame.
    marks.mouseBlocked = true;
    return false;
  }
  marks.buttonChanged[index] = true;
  mouseHeld_[index] = down;
  (down ? mouseDown_ : mouseUp_)[index] = true;
  if (down && index == ButtonIndex(MouseButton::Left) && event.count >= 2) mouseDoubleClick_ = true;
  return true;
}

// Blocks per key, so other keys in the batch still apply. Press, release, press of one key takes
// three frames: down, up, down.
bool Input::ApplyKey(const Event& event, FrameMarks& marks) {
  const auto index = static_cast<std::size_t>(event.id);
  if (marks.keyBlocked[index]) return false;
  const bool down = event.state != 0;
  if (keyHeld_[index] == down) return true;
  if (marks.keyChanged[index]) {
    // Without this mark, a second press after the waiting release would match the held state and
    // be swallowed as a repeat.
    marks.keyBlocked[index] = true;
    return false;
  }
  marks.keyChanged[index] = true;
  keyHeld_[index] = down;
  (down ? keyDown_ : keyUp_)[index] = true;
  return true;
}

int Input::FindTouch(int fingerId) const {
  for (std::size_t i = 0; i < touchCount_; ++i) {
    if (touches_[i].fingerId == fingerId) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace engine
