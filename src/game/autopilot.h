#pragma once

#include <array>
#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/random.h"

namespace engine {
class Input;
}
class GameController;
class GameInput;
class GamePlayer;
class RunPiece;

namespace game {

// What the autopilot sees of a run, and where its finger and its tilt go.
struct AutopilotView {
  GameController* controller = nullptr;
  GamePlayer* runner = nullptr;
  // The active input, for the tilt sensitivity the player set (may be missing).
  const GameInput* input = nullptr;
  // Where the obstacle of a piece stands along its path; negative when it has none.
  float (*obstacleAlong)(const RunPiece& piece) = nullptr;
  // Where a boost pickup hovers over a piece's path; negative for none (may be missing).
  float (*boostAlong)(const RunPiece& piece) = nullptr;
  // The finger and the accelerometer feed into this input state.
  engine::Input* feed = nullptr;
  glm::vec2 screenSize{1080.0f, 1920.0f};
  float screenDpi = 160.0f;
};

// Plays the run as a person would: reads the track ahead, and swipes, double-taps and tilts
// through the input state at the moments a good player would. Skill 1.0 never misses an
// action the track leaves room for; lower skill reacts later or earlier, now and then not at
// all, and now and then with the wrong gesture. Its own random source keeps the game's draws
// (and so the track of a seed) untouched.
class Autopilot {
 public:
  static constexpr float kDefaultSkill = 0.85f;

  Autopilot(AutopilotView view, float skill, std::uint32_t seed);

  // Before the frame's input is read: looks ahead, then moves the finger and the device.
  void Update(int frame);
  // A new run on the same world: forgets the plans of the last one and reseeds.
  void Restart(std::uint32_t seed);

  float Skill() const { return skill_; }
  int GesturesMade() const { return gesturesMade_; }

 private:
  enum class Action : std::uint8_t { None, Jump, Slide, TurnLeft, TurnRight, DoubleTap };

  // One thing on the track ahead that asks for an action.
  struct Challenge {
    int pieceIndex = -1;
    RunPiece* piece = nullptr;
    Action needed = Action::None;
    float distance = 0.0f;  // metres ahead of the runner, along the route it will take
    bool isTurn = false;
  };

  // How this pilot means to meet one challenge, drawn once when it first comes into view.
  struct Plan {
    int key = -1;
    Action action = Action::None;
    float timingOffset = 0.0f;  // seconds; positive reacts late
    bool done = false;
    int lastGestureFrame = -1000;
  };

  // A finger on the glass: down, one or two moves, up; one event a frame.
  struct Gesture {
    Action action = Action::None;
    int step = 0;
    glm::vec2 start{0.0f};
    glm::vec2 direction{0.0f};
  };

  static constexpr int kMaxChallenges = 8;
  static constexpr int kMaxPlans = 32;
  static constexpr int kMaxRouteChoices = 16;

  void LookAhead();
  void AddChallenge(RunPiece* piece, Action needed, float distance, bool isTurn);
  // What the tutorial's lessons ask for beyond the track's own obstacles.
  void AddLessonChallenges(RunPiece* piece, float start);
  RunPiece* NextOnRoute(RunPiece* piece, bool& right);
  bool TakesRightBranch(RunPiece* piece);
  float RunnerAlong(RunPiece* piece) const;
  bool TurnedOn(RunPiece* piece) const;

  Plan& PlanFor(const Challenge& challenge);
  bool Due(const Challenge& challenge, const Plan& plan) const;
  bool Reacted(const Challenge& challenge) const;
  bool MayAct(const Challenge& challenge, const Plan& plan) const;
  void Decide(int frame);
  void BeginGesture(Action action, int frame);
  void StepGesture();
  void StepTilt();
  bool WantsPower() const;

  float ReactionNoise();

  AutopilotView view_;
  float skill_;
  engine::GameRandom random_;
  std::array<Challenge, kMaxChallenges> challenges_{};
  int challengeCount_ = 0;
  std::array<Plan, kMaxPlans> plans_{};
  int nextPlan_ = 0;
  std::array<std::array<int, 2>, kMaxRouteChoices> routeChoices_{};  // piece index, 1 = right
  int nextRouteChoice_ = 0;
  Gesture gesture_;
  int gesturesMade_ = 0;
  int lastTapFrame_ = -1000;
  float tilt_ = 0.0f;
};

}  // namespace game
