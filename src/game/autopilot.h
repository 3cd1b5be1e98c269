#pragma once

#include "game/game_options.h"

#include <array>
#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/random.h"
#include "game/runner_forecast.h"

namespace engine {
class Input;
}
class GameController;
class GameInput;
class GamePlayer;
class PlacedRunPiece;
class RunPiece;

namespace game {

// What the autopilot sees of a run, and where its finger and its tilt go.
struct AutopilotView {
  GameController* controller = nullptr;
  GamePlayer* runner = nullptr;
  // The active input, for the tilt sensitivity the player set (may be missing).
  const GameInput* input = nullptr;
  // Where a boost pickup hovers over a piece's path; negative for none (may be missing).
  float (*boostAlong)(const RunPiece& piece) = nullptr;
  // The finger and the accelerometer feed into this input state.
  engine::Input* feed = nullptr;
  glm::vec2 screenSize{1080.0f, 1920.0f};
  float screenDpi = 160.0f;
  // The run's fixed frame time, which the pilot's foresight steps by.
  float frameTime = 1.0f / 60.0f;
};

// Plays the run as a person would: reads the track ahead (its corners, the colliders of its
// obstacles, gaps, roots and ledges, and the coins and items laid on it), and swipes,
// double-taps and tilts through the input state at the moments a good player would. Skill
// 1.0 never misses an action the track leaves room for; lower skill reacts later or earlier,
// now and then not at all, and now and then with the wrong gesture. Its own random source
// keeps the game's draws (and so the track of a seed) untouched.
class Autopilot {
 public:
  static constexpr float kDefaultSkill = 0.85f;

  Autopilot(AutopilotView view, float skill, std::uint32_t seed);

  // Before the frame's input is read: looks ahead, then moves the finger and the device.
  void Update(int frame);
  // A new run on the same world: forgets the plans of the last one and reseeds.
  void Restart(std::uint32_t seed);

  float Skill() const { return skill_; }
  // At an environment-set junction: the tunnel branch by chance, always or never.
  void SetEnvChange(EnvChange choice) { envChange_ = choice; }
  // At a balloon junction: the ride's branch always, or either by chance.
  void SetTakeBalloons(bool always) { takeBalloons_ = always; }
  int GesturesMade() const { return gesturesMade_; }

 private:
  enum class Action : std::uint8_t { None, Jump, Slide, TurnLeft, TurnRight, DoubleTap };

  // A corner ahead that asks for a turn.
  struct Challenge {
    int pieceIndex = -1;
    RunPiece* piece = nullptr;
    Action needed = Action::None;
    float distance = 0.0f;  // metres ahead of the runner, along the route it will take
  };


  // How this pilot means to meet one challenge or hazard, drawn once when it first comes into
  // view: its slip of timing, and whether it sees it at all or mixes up the gesture.
  struct Plan {
    int key = -1;
    float timingOffset = 0.0f;  // seconds; positive reacts late
    bool lapse = false;
    bool mixUp = false;
    float hastyMetres = 0.0f;  // a turn swiped this far before the corner; 0: in good time
    bool done = false;
    int gestures = 0;
    int lastGestureFrame = -1000;
  };

  // The jump or slide chosen for the next hazard, and the frame the finger moves.
  struct Dodge {
    int key = -1;
    Action action = Action::None;
    int frame = 0;         // when the finger moves: the aim, slipped by the player's timing
    int aim = 0;
    int from = 0, to = 0;  // the frames of the window in which the move clears it
    bool leavesAWay = false;  // the window also leaves room for the move after
  };

  // What the pilot has read of one placed piece: fixed once the piece is laid, so read once
  // per placement (a pooled piece laid again has a new index).
  struct ItemSpot {
    float along = 0.0f;
    float side = 0.0f;
  };
  static constexpr int kMaxItemSpots = 48;
  struct PieceReading {
    RunPiece* piece = nullptr;
    int index = -1;
    int lookedAt = -1;  // the last look ahead that read it
    PlacedRunPiece* placed = nullptr;
    bool pathRead = false;  // the main path was there to be read
    float mainLength = 0.0f;
    float alternateLength = -1.0f;  // -1: not read yet
    int itemsRead = -1;             // how many laid items the spots below were read from
    int spotCount = 0;
    std::array<ItemSpot, kMaxItemSpots> spots{};
  };

  // One piece of the route ahead: where it starts, in metres from the runner.
  struct RouteStep {
    RunPiece* piece = nullptr;
    float start = 0.0f;
    bool alternate = false;
    PieceReading* reading = nullptr;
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
  static constexpr int kMaxRoute = 12;
  static constexpr int kMaxReadings = 2 * kMaxRoute;

  PieceReading& ReadingOf(RunPiece* piece);
  static float RouteLength(PieceReading& reading, bool alternate);
  void LookAhead();
  void AddHazards(const RouteStep& step);
  // What the tutorial's lessons ask for beyond the track's own hazards.
  void AddLessonHazards(const RouteStep& step);
  RunPiece* NextOnRoute(RunPiece* piece, bool& right);
  bool TakesRightBranch(RunPiece* piece);
  float RunnerAlong(RunPiece* piece) const;
  bool TurnedOn(RunPiece* piece) const;

  Plan& PlanFor(int key);
  void PlanDodge(int frame);
  bool LeavesAWayOn(PilotMove move, int at, const ForecastOutcome& first) const;
  bool StillClears(const Dodge& dodge, int frame, int target) const;
  void ChooseDodge(int frame, const ForecastOutcome& none, int key);
  bool DodgeDueWithin(int frame, int frames) const;
  bool TurnDue(const Challenge& challenge, const Plan& plan) const;
  bool MayTurn(const Challenge& challenge, const Plan& plan) const;
  void Decide(int frame);
  void DecidePower(int frame);
  bool DecideDodge(int frame);
  bool DecideTurn(int frame);
  void BeginGesture(Action action);
  void StepGesture();
  void StepTilt();
  float LeanTarget();
  // The side of the nearest laid item ahead within `reach` of the path.
  float ItemAhead(float reach);
  // Moves the device to give the tilt `tilt_`.
  void FeedTilt();
  // In the balloon's basket: the offset to steer for, and the tilt that gets there.
  void StepBalloonTilt();
  float BalloonTarget();
  float BalloonTiltFor(float targetOffset) const;
  void KeepClearOfDrops(float& lateral) const;
  bool WantsPower() const;

  float ReactionNoise();

  AutopilotView view_;
  float skill_;
  EnvChange envChange_ = EnvChange::Random;
  bool takeBalloons_ = false;
  engine::GameRandom random_;
  std::array<Challenge, kMaxChallenges> challenges_{};
  int challengeCount_ = 0;
  std::array<RouteStep, kMaxRoute> route_{};
  int routeCount_ = 0;
  std::array<PieceReading, kMaxReadings> readings_{};
  int nextReading_ = 0;
  int readingHint_ = 0;
  int lookAheads_ = 0;
  RunnerForecast forecast_;
  Dodge dodge_;
  std::array<Plan, kMaxPlans> plans_{};
  int nextPlan_ = 0;
  std::array<std::array<int, 2>, kMaxRouteChoices> routeChoices_{};  // piece index, 1 = right
  int nextRouteChoice_ = 0;
  Gesture gesture_;
  int gesturesMade_ = 0;
  int lastTapFrame_ = -1000;
  float tilt_ = 0.0f;
  float lastSpeed_ = 0.0f;
  float speedTrend_ = 0.0f;
  int boostEndingFrames_ = 0;  // how long the ending of a boost has run
};

}  // namespace game
