#pragma once

// The tutorial's lessons in the order a first-time player meets them. The lesson counter
// steps one lesson at a time: forward as each is passed, back one after a death so the
// lesson is run again.
enum class TutorialLesson : int {
  None = -1,  // before the first lesson
  Jump = 0,
  Kestor = 1,  // the boost companion carries the runner over a gap
  Turn = 2,
  Slide = 3,
  Avoid = 4,  // outrun the chasers
  Tilt = 5,
  Meter = 6,  // fill the coin meter and use the power
  MeterCheck = 7,
  End = 8,
  Done = 9,  // the tutorial ends once its last message has gone
};

inline constexpr int ToInt(TutorialLesson lesson) { return static_cast<int>(lesson); }
inline constexpr TutorialLesson NextLesson(TutorialLesson lesson) {
  return static_cast<TutorialLesson>(ToInt(lesson) + 1);
}
inline constexpr TutorialLesson PreviousLesson(TutorialLesson lesson) {
  return static_cast<TutorialLesson>(ToInt(lesson) - 1);
}
