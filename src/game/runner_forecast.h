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

  // The next `frames` frames (at most kMaxFrames) with `move` begun on frame `at` and, when
  // given, `then` on frame `thenAt` (after the first). The outcome's end is that of the last
  // move. Stretches in which the runner just runs on the ground are met in one go: there the
  // body's contacts depend on how far it has come alone.
  ForecastOutcome Play(PilotMove move, int at, int frames, PilotMove then = PilotMove::None, int thenAt = -1) const;
  // The same, stepped frame by frame throughout: the measure the quick way must match.
  ForecastOutcome PlayStepByStep(PilotMove move, int at, int frames, PilotMove then = PilotMove::None,
                                 int thenAt = -1) const;

  static constexpr int kMaxFrames = 256;

  // In the balloon's basket: where it sways to (metres right of the path) `frames` frames on
  // with `tilt` held, stepped by the ride's own steering law from its offset and sideways
  // speed as they stand.
  float BalloonOffsetAfter(float tilt, int frames) const;
  float BalloonOffset() const { return balloonOffset_; }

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

  // The frames, within the foreseen ones, in which a body running on the ground at one height
  // touches a hazard: it only moves on, so they are one unbroken stretch (or none).
  struct Contact {
    int first = 0;
    int last = -1;
  };
  // The contacts of one ground height with every hazard, worked out when first asked for.
  struct GroundContacts {
    float height = 0.0f;
    bool ready = false;
    int frames = 0;  // the frames they were worked out over
    std::array<Contact, kMaxHazards> contacts{};
  };
  struct Hit {
    int frame = -1;
    int hazard = -1;
  };

  void ReadProtection(const GamePlayer& runner, float boostEndingFor);
  void KnowDistancesTo(int frames) const;
  static bool Settled(const Body& body) { return !body.jumping && !body.sliding && !body.boostJump; }
  const GroundContacts* ContactsAt(float height) const;
  Contact ContactOf(const PieceHazard& hazard, float height) const;
  Hit RunOnGround(Body& body, int end, const GroundContacts& ground, std::array<bool, kMaxHazards>& touching) const;
  Hit MeetHazards(const Body& body, int frame, std::array<bool, kMaxHazards>& touching) const;
  bool StartsOn(int frame, PilotMove move, int at, PilotMove then, int thenAt) const;
  // The moves tried: the first at `at`, the second at `thenAt`.
  struct Moves {
    PilotMove move;
    int at;
    PilotMove then;
    int thenAt;
  };
  // One frame stepped: the moves that begin on it, the body's step, the hazards it meets.
  // True once the outcome is decided (a move refused, or a hit).
  bool PlayFrame(Body& body, int frame, const Moves& moves, std::array<bool, kMaxHazards>& touching,
                 ForecastOutcome& out) const;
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
  float balloonOffset_ = 0.0f;
  float balloonVelocity_ = 0.0f;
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
  // How far the runner has come at the end of each foreseen frame: the same for every move,
  // since a jump or a slide does not change the speed.
  mutable std::array<float, kMaxFrames> distance_{};
  mutable int distancesKnown_ = 0;
  // At the height the runner stands at now, and on the ground after a landing.
  mutable std::array<GroundContacts, 2> ground_{};
};

}  // namespace game
