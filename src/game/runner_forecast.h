#pragma once

#include <array>
#include <cstdint>

#include "game/piece_hazard.h"

class GamePlayer;

namespace game {

// A hazard on the route ahead, in metres from the runner.
struct ForecastHazard {
  PieceHazard hazard;
  int key = -1;         // which hazard of which piece, for plans that outlive a frame
  bool onTurn = false;  // water on a turn piece is felt even on the way up
};

enum class PilotMove : std::uint8_t { None, Jump, Slide };

// What one foreseen second or so brings: the first hazard met and when, and when the move
// tried is over (the landing, or the end of the slide).
struct ForecastOutcome {
  bool accepted = true;  // false: the runner would refuse the move at that moment
  int hitFrame = -1;     // -1: clear of every hazard
  int hazard = -1;
  int moveEnds = -1;
};

// The runner as the autopilot foresees it: frame by frame, its height, slide and body against
// the hazards ahead, stepped as the runner's own motion step and the contact step would move
// it at a steady speed. A move begun by the finger on frame `at` takes effect on the next.
class RunnerForecast {
 public:
  static constexpr int kMaxHazards = 24;

  // What the runner's own fields do not say: how its speed has been changing (metres per
  // second, per second) and how long the ending of a boost has been running.
  struct Trend {
    float dt = 1.0f / 60.0f;
    float acceleration = 0.0f;
    float boostEndingFor = 0.0f;
  };

  // Reads the runner as it stands before this frame; forgets the hazards.
  void Begin(const GamePlayer& runner, const Trend& trend);
  void Add(const ForecastHazard& hazard);
  int HazardCount() const { return count_; }
  const ForecastHazard& HazardAt(int i) const { return hazards_[i]; }

  // The next `frames` frames with `move` begun on frame `at` and, when given, `then` on frame
  // `thenAt` (after the first). The outcome's end is that of the last move.
  ForecastOutcome Play(PilotMove move, int at, int frames, PilotMove then = PilotMove::None, int thenAt = -1) const;

 private:
  struct Body {
    float along = 0.0f;
    float height = 0.0f;  // above the path
    float jumpVelocity = 0.0f;
    bool jumping = false;
    bool rising = false;
    bool sliding = false;
    float slideTime = 0.0f;
    float slideDuration = 0.0f;
    float stumbleLeft = 0.0f;
    bool boostJump = false;
    float timeInAir = 0.0f;
    int frame = 0;
  };

  void ReadProtection(const GamePlayer& runner, float boostEndingFor);
  bool Touches(const Body& body, const PieceHazard& hazard) const;
  bool Start(Body& body, PilotMove move) const;
  bool Step(Body& body) const;  // true on the frame the move ends
  float SpeedOn(int frame) const;

  Body start_;
  float dt_ = 1.0f / 60.0f;
  float speed_ = 10.0f;
  float acceleration_ = 0.0f;
  float speedLimit_ = 10.0f;  // where a changing speed settles
  float lateral_ = 0.0f;
  float gravity_ = -20.0f;
  float minJump_ = 9.0f, maxJump_ = 10.0f;
  float slideFactor_ = 0.07f;
  // Frames for which a boost or the bubble still carries the runner through everything, and
  // for which a boost still turns a jump into its fixed arc (and refuses slides).
  int protectedFrames_ = 0;
  int boostFrames_ = 0;
  // When the boost is over the speed drops at once to what it was before.
  int boostOverFrame_ = -1;
  float speedAfterBoost_ = 0.0f;
  std::array<ForecastHazard, kMaxHazards> hazards_{};
  int count_ = 0;
};

}  // namespace game
