#include "run/direct_swipe_detector.h"

DirectSwipeDetector::DirectSwipeDetector(TouchInput* manager, engine::Input& input)
    : IManager(manager), input_(input) {}

void DirectSwipeDetector::Update() {
  if (IManager == nullptr) return;
  FeedFirstTouch();
  // A platform that mirrors touches as pointer presses reaches both paths in one frame;
  // the touch input's tap-ignore window keeps the tap from counting twice.
  FeedPointer();
}

void DirectSwipeDetector::FeedFirstTouch() {
  if (input_.touchCount() == 0) return;
  const engine::Touch& touch = input_.GetTouch(0);
  switch (touch.phase) {
    case engine::TouchPhase::Began: IManager->TouchBegan(touch.position); break;
    case engine::TouchPhase::Moved: IManager->TouchMoved(touch.position); break;
    case engine::TouchPhase::Stationary: break;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Canceled: IManager->TouchEnded(touch.position); break;
  }
}

void DirectSwipeDetector::FeedPointer() {
  const glm::vec2 pointer = input_.mousePosition();
  if (input_.GetMouseButtonDown(engine::MouseButton::Left)) {
    IManager->TouchBegan(pointer);
    isPressed = true;
  } else if (input_.GetMouseButtonUp(engine::MouseButton::Left)) {
    IManager->TouchEnded(pointer);
    isPressed = false;
  } else if (isPressed) {
    IManager->TouchMoved(pointer);
  }
}
