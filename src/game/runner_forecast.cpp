#include "game/runner_forecast.h"

#include <algorithm>
#include <cmath>

#include <glm/vec2.hpp>

#include "game/runner_contacts.h"
#include "run/game_player.h"
#include "run/run_formulas.h"
#include "run/runner_effects.h"

namespace game {

namespace {

// Squared distance from `value` to the range [low, high] along one axis.
float Outside(float value, float low, float high) {
  const float d = value < low ? low - value : (value > high ? value - high : 0.0f);
  return d * d;
}

}  // namespace

void RunnerForecast::Begin(const GamePlayer& r, const Trend& trend) {
  dt_ = trend.dt > 0.0f ? trend.dt : 1.0f / 60.0f;
  speed_ = std::max(r.getRunVelocity(), 1.0f);
  // Speeding up stops at the cap of the moment; slowing down (after a boost) at the run's own.
  acceleration_ = trend.acceleration;
  speedLimit_ = acceleration_ >= 0.0f ? std::max(speed_, r.getModfiedMaxRunVelocity())
                                      : std::min(speed_, r._MaxRunVelocity);
  // An airborne runner falls twice as fast once it has lost the ground under it.
  gravity_ = r.IsOnGround ? r.PlayerGravity : 2.0f * r.PlayerGravity;
  minJump_ = r.MinJumpVelocity;
  maxJump_ = r.MaxJumpVelocity;
  slideFactor_ = r.SlideDurationFactor;
  ReadProtection(r, trend.boostEndingFor);
  // The lean moves the runner off the path point to the right of its direction (up x ahead).
  const glm::vec3 offset = r.position - r.currentPosition;
  const glm::vec2 ahead(r.currentDirection.x, r.currentDirection.z);
  const float flat = std::hypot(ahead.x, ahead.y);
  lateral_ = flat > 1e-5f ? (offset.x * ahead.y - offset.z * ahead.x) / flat : 0.0f;
  balloonOffset_ = r.IsOnBalloon ? r.currentBalloonOffset : 0.0f;
  balloonVelocity_ = r.IsOnBalloon ? r.balloonVelocity : 0.0f;
  start_ = Body{};
  start_.height = std::max(0.0f, r.position.y - r.currentPosition.y);
  start_.jumping = r.IsJumping;
  start_.jumpVelocity = r.IsJumping ? r.CurrentJumpVelocity : 0.0f;
  start_.rising = r.IsJumping && r.IsJumpingUpPhase;
  start_.sliding = r.IsSliding;
  start_.slideTime = r.TimeSinceSlideStart;
  start_.slideDuration = r.SlideDuration;
  start_.stumbleLeft = r.IsStumbling ? std::max(0.0f, r.StumbleDuration - r.TimeSinceStumbleStart) : 0.0f;
  start_.boostJump = r.IsJumping && r.useBoostJump;
  start_.timeInAir = r.timeInAir;
  count_ = 0;
  distancesKnown_ = 0;
  ground_[0] = GroundContacts{start_.height};
  ground_[1] = GroundContacts{0.0f};
}

// Summed frame by frame, as the step would, so every move sees the same distances to the bit;
// in whole blocks, as far as a forecast of this frame has looked.
void RunnerForecast::KnowDistancesTo(int frames) const {
  if (frames <= distancesKnown_) return;
  constexpr int kBlock = 32;
  const int to = std::min(kMaxFrames, (frames + kBlock - 1) / kBlock * kBlock);
  float along = distancesKnown_ > 0 ? distance_[static_cast<std::size_t>(distancesKnown_ - 1)] : start_.along;
  for (int frame = distancesKnown_; frame < to; ++frame) {
    along += SpeedOn(frame) * dt_;
    distance_[static_cast<std::size_t>(frame)] = along;
  }
  distancesKnown_ = to;
}

// A boost runs its distance, then its ending; the bubble lasts its time. The boost's arc
// jump needs distance left, and slides wait for the whole boost to be over.
void RunnerForecast::ReadProtection(const GamePlayer& r, float boostEndingFor) {
  const RunnerEffects* effects = r.Effects;
  const float boostLeft = r.boostDistanceLeft > 0.0f ? r.boostDistanceLeft / speed_ : 0.0f;
  float boostOver = 0.0f;
  boostOverFrame_ = -1;
  if (r.HasBoostEffect() && effects != nullptr) {
    const float distance = effects->BoostDistanceLeft();
    if (effects->boostEnding) {
      boostOver = std::max(0.0f, RunnerEffects::kBoostEndSeconds - boostEndingFor);
    } else if (distance > 0.0f) {
      boostOver = distance / speed_ + RunnerEffects::kBoostEndSeconds;
    }
    boostOverFrame_ = static_cast<int>(boostOver / dt_);
    speedAfterBoost_ = std::max(r.playerSpeedMinAfterHeadstart, effects->VelocityBeforeBoost);
  }
  float shield = boostOver;
  if (r.HasInvincibility) {
    const bool ending = effects != nullptr && effects->isEndingBubble;
    const float left = effects != nullptr ? effects->InvincibilityTimeLeft : r.bubbleTimeLeft;
    if (!ending) shield = std::max(shield, left);
  }
  protectedFrames_ = static_cast<int>(shield / dt_);
  boostFrames_ = static_cast<int>(boostLeft / dt_);
}

void RunnerForecast::Add(const ForecastHazard& hazard) {
  if (count_ >= kMaxHazards) return;
  hazards_[count_++] = hazard;
  for (GroundContacts& ground : ground_) ground.ready = false;
}

// The body capsule against obstacles and roots, the foot sphere against water, as the
// contact step tests them; the hazard is a box in the route's frame.
bool RunnerForecast::Touches(const Body& body, const PieceHazard& h) const {
  const float along = Outside(body.along, h.from, h.to);
  // Far off along the route is out of reach whatever the height and the side: the terms that
  // follow only add to it.
  const float reach = h.kind == PieceHazard::Kind::Water ? RunnerContacts::kFootRadius : RunnerContacts::kBodyRadius;
  if (along > reach * reach) return false;
  const float side = Outside(lateral_, h.left, h.right);
  if (h.kind == PieceHazard::Kind::Water) {
    const float r = RunnerContacts::kFootRadius;
    const float centre = body.height - RunnerContacts::kFootDepth;
    return along + side + Outside(centre, h.bottom, h.top) <= r * r;
  }
  const float r = RunnerContacts::kBodyRadius;
  const float tall = body.sliding ? RunnerContacts::kSlideHeight : RunnerContacts::kBodyHeight;
  const float low = body.height + RunnerContacts::kBodyLift + r;
  const float high = body.height + RunnerContacts::kBodyLift + tall - r;
  // The capsule's spine against the box, upwards.
  const float up = std::max({h.bottom - high, 0.0f, low - h.top});
  return along + side + up * up <= r * r;
}

// The runner's own refusals: no jump while airborne or stumbling, no slide while airborne
// or sliding already.
bool RunnerForecast::Start(Body& body, PilotMove move) const {
  const bool boosting = body.frame < boostFrames_;
  const bool boostOn = body.frame < boostOverFrame_;
  if (move == PilotMove::Jump) {
    if (body.jumping || body.stumbleLeft > 0.0f) return false;
    body.sliding = false;
    body.jumping = true;
    body.boostJump = boosting;
    body.timeInAir = 0.0f;
    body.jumpVelocity = std::clamp(SpeedOn(body.frame), minJump_, maxJump_);
    return true;
  }
  if (move == PilotMove::Slide) {
    if (body.jumping || body.sliding || boostOn) return false;
    body.sliding = true;
    body.slideTime = 0.0f;
    body.slideDuration = RunFormulas::SlideDurationFor(SpeedOn(body.frame), slideFactor_);
    return true;
  }
  return true;
}

float RunnerForecast::SpeedOn(int frame) const {
  if (boostOverFrame_ >= 0 && frame >= boostOverFrame_) return speedAfterBoost_;
  const float speed = speed_ + acceleration_ * dt_ * static_cast<float>(frame + 1);
  return acceleration_ >= 0.0f ? std::min(speed, speedLimit_) : std::max(speed, speedLimit_);
}

bool RunnerForecast::Step(Body& body) const {
  bool ended = false;
  const float previous = body.height;
  if (body.jumping && body.boostJump) {
    // The boost's jump is an arc 2 high that lands after exactly one second.
    constexpr float kTwoPi = 6.2831853f;
    body.height = 1.0f - std::cos(kTwoPi * std::clamp(body.timeInAir, 0.0f, 1.0f));
    if (body.timeInAir >= 1.0f) {
      body.height = 0.0f;
      body.jumping = body.boostJump = false;
      ended = true;
    }
  } else if (body.jumping) {
    body.jumpVelocity += gravity_ * dt_;
    body.height += body.jumpVelocity * dt_;
    if (body.height <= 0.0f) {
      body.height = 0.0f;
      body.jumping = false;
      body.jumpVelocity = 0.0f;
      ended = true;
    }
  }
  body.rising = body.jumping && body.height > previous;
  if (body.jumping) body.timeInAir += dt_;
  if (body.sliding) {
    body.slideTime += dt_;
    if (body.slideTime > body.slideDuration) {
      body.sliding = false;
      ended = true;
    }
  }
  body.stumbleLeft = std::max(0.0f, body.stumbleLeft - dt_);
  body.along = distance_[static_cast<std::size_t>(body.frame)];
  body.frame += 1;
  return ended;
}

// The contact step's rule: a contact starts once; none counts while the runner is carried
// through; going up in a jump, the runner sails over the edge of a gap on a straight piece.
RunnerForecast::Hit RunnerForecast::MeetHazards(const Body& body, int frame, std::array<bool, kMaxHazards>& touching) const {
  for (int i = 0; i < count_; ++i) {
    const ForecastHazard& h = hazards_[i];
    const bool now = Touches(body, h.hazard);
    const bool fresh = now && !touching[i];
    touching[i] = now;
    if (!fresh || frame < protectedFrames_) continue;
    if (h.hazard.kind == PieceHazard::Kind::Water && body.jumping && body.rising && !h.onTurn) continue;
    return Hit{frame, i};
  }
  return Hit{};
}

// On the ground the body only moves on, and its contact with a box is nearest, then farther:
// the frames that touch are found by halving, on the distances every move shares.
RunnerForecast::Contact RunnerForecast::ContactOf(const PieceHazard& hazard, float height) const {
  Body body;
  body.height = height;
  const auto touchesOn = [&](int frame) {
    body.along = distance_[static_cast<std::size_t>(frame)];
    return Touches(body, hazard);
  };
  const int known = distancesKnown_;
  const auto firstFrom = [known](int low, const auto& holds) {
    int high = known;
    while (low < high) {
      const int mid = low + (high - low) / 2;
      if (holds(mid)) {
        high = mid;
      } else {
        low = mid + 1;
      }
    }
    return low;
  };
  const auto beyond = [&](int frame) { return distance_[static_cast<std::size_t>(frame)] > hazard.to; };
  const int first = firstFrom(0, [&](int frame) { return touchesOn(frame) || beyond(frame); });
  if (first >= known || !touchesOn(first)) return Contact{};
  const int after = firstFrom(first, [&](int frame) { return !touchesOn(frame) && beyond(frame); });
  return Contact{first, after - 1};
}

// Worked out over the frames whose distances are known, again when a forecast looks farther.
const RunnerForecast::GroundContacts* RunnerForecast::ContactsAt(float height) const {
  for (GroundContacts& ground : ground_) {
    if (ground.height != height) continue;
    if (!ground.ready || ground.frames < distancesKnown_) {
      for (int i = 0; i < count_; ++i) ground.contacts[i] = ContactOf(hazards_[i].hazard, height);
      ground.ready = true;
      ground.frames = distancesKnown_;
    }
    return &ground;
  }
  return nullptr;
}

// Runs the body on the ground up to frame `end`: the first contact that starts in between,
// the earliest and, on one frame, the first hazard, as the frame-by-frame walk would meet it.
RunnerForecast::Hit RunnerForecast::RunOnGround(Body& body, int end, const GroundContacts& ground,
                                                std::array<bool, kMaxHazards>& touching) const {
  const int from = body.frame;
  Hit hit;
  for (int i = 0; i < count_; ++i) {
    const Contact& c = ground.contacts[i];
    const int starts = std::max(c.first, from);
    const bool met = starts <= c.last && starts < end && !(starts == from && touching[i]);
    if (met && starts >= protectedFrames_ && (hit.frame < 0 || starts < hit.frame)) hit = Hit{starts, i};
    if (end > from) touching[i] = c.first <= end - 1 && end - 1 <= c.last;
  }
  if (hit.frame >= 0 || end <= from) return hit;
  for (int frame = from; frame < end && body.stumbleLeft > 0.0f; ++frame) body.stumbleLeft = std::max(0.0f, body.stumbleLeft - dt_);
  body.along = distance_[static_cast<std::size_t>(end - 1)];
  body.rising = false;
  body.frame = end;
  return hit;
}

bool RunnerForecast::StartsOn(int frame, PilotMove move, int at, PilotMove then, int thenAt) const {
  return (move != PilotMove::None && frame == at + 1) || (then != PilotMove::None && frame == thenAt + 1);
}

ForecastOutcome RunnerForecast::Play(PilotMove move, int at, int frames, PilotMove then, int thenAt) const {
  ForecastOutcome out;
  // Nothing ahead and nothing tried: nothing to meet, nothing to end.
  if (count_ == 0 && move == PilotMove::None && then == PilotMove::None) return out;
  frames = std::min(frames, kMaxFrames);
  KnowDistancesTo(frames);
  Body body = start_;
  // A contact starts once: what the body already touches now is no news.
  std::array<bool, kMaxHazards> touching{};
  for (int i = 0; i < count_; ++i) touching[i] = Touches(body, hazards_[i].hazard);
  for (int frame = 0; frame < frames;) {
    if (Settled(body) && !StartsOn(frame, move, at, then, thenAt)) {
      int end = frames;
      if (move != PilotMove::None && at + 1 > frame) end = std::min(end, at + 1);
      if (then != PilotMove::None && thenAt + 1 > frame) end = std::min(end, thenAt + 1);
      if (const GroundContacts* ground = ContactsAt(body.height)) {
        const Hit hit = RunOnGround(body, end, *ground, touching);
        if (hit.frame >= 0) {
          out.hitFrame = hit.frame;
          out.hazard = hit.hazard;
          return out;
        }
        frame = end;
        continue;
      }
    }
    if (PlayFrame(body, frame, {move, at, then, thenAt}, touching, out)) return out;
    ++frame;
  }
  return out;
}

bool RunnerForecast::PlayFrame(Body& body, int frame, const Moves& moves, std::array<bool, kMaxHazards>& touching,
                               ForecastOutcome& out) const {
  if ((moves.move != PilotMove::None && frame == moves.at + 1 && !Start(body, moves.move)) ||
      (moves.then != PilotMove::None && frame == moves.thenAt + 1 && !Start(body, moves.then))) {
    out.accepted = false;
    return true;
  }
  const PilotMove last = moves.then != PilotMove::None ? moves.then : moves.move;
  const int lastAt = moves.then != PilotMove::None ? moves.thenAt : moves.at;
  if (Step(body) && last != PilotMove::None && frame > lastAt && out.moveEnds < 0) out.moveEnds = frame;
  const Hit hit = MeetHazards(body, frame, touching);
  if (hit.frame < 0) return false;
  out.hitFrame = hit.frame;
  out.hazard = hit.hazard;
  return true;
}

ForecastOutcome RunnerForecast::PlayStepByStep(PilotMove move, int at, int frames, PilotMove then, int thenAt) const {
  frames = std::min(frames, kMaxFrames);
  KnowDistancesTo(frames);
  ForecastOutcome out;
  Body body = start_;
  std::array<bool, kMaxHazards> touching{};
  for (int i = 0; i < count_; ++i) touching[i] = Touches(body, hazards_[i].hazard);
  for (int frame = 0; frame < frames; ++frame) {
    if (PlayFrame(body, frame, {move, at, then, thenAt}, touching, out)) return out;
  }
  return out;
}

float RunnerForecast::BalloonOffsetAfter(float tilt, int frames) const {
  float offset = balloonOffset_;
  float velocity = balloonVelocity_;
  for (int i = 0; i < frames && i < kMaxFrames; ++i) {
    velocity = RunFormulas::StepBalloonSideSpeed(velocity, offset, tilt, false, dt_);
    offset = RunFormulas::StepBalloonOffset(offset, velocity, dt_);
  }
  return offset;
}

}  // namespace game
