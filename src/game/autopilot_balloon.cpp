// The autopilot in the balloon's basket: it reads the crystals ahead, picks the offset that
// keeps the basket clear of them (and near the coins), and tilts toward it; the forecast says
// how far the basket can sway before each crystal arrives.
#include <algorithm>
#include <array>
#include <cmath>

#include "game/autopilot.h"
#include "game/placed_run_piece.h"
#include "game/runner_contacts.h"
#include "run/game_player.h"
#include "run/run_piece.h"

namespace game {
namespace {

constexpr float kBalloonEdge = 5.5f;
constexpr float kLaneStep = 0.5f;
constexpr int kLanes = 21;  // -5 .. 5 m
// The basket's body stands at this share of its offset from the path.
constexpr float kColliderShare = 0.9f;
constexpr float kCrystalMargin = 0.35f;
// How far ahead a steady player reads the crystals, in seconds of flight.
constexpr float kSeeSeconds = 2.2f;
constexpr float kSteerGain = 3.0f;
constexpr float kMaxSideSpeed = 11.0f;
constexpr float kMaxTilt = 4.0f;
constexpr float kCrystalCost = 100.0f;
constexpr float kMoveCost = 0.15f;
constexpr float kItemPull = 0.3f;
constexpr int kMaxThreats = 12;

struct Threat {
  float ahead = 0.0f;  // metres
  float left = 0.0f, right = 0.0f;
};

}  // namespace

float Autopilot::BalloonTiltFor(float targetOffset) const {
  // The steering law's inverse: a sideways speed v asks for a tilt of sign(v) (v / 5.5)^2.
  const float wanted = std::clamp((targetOffset - forecast_.BalloonOffset()) * kSteerGain, -kMaxSideSpeed, kMaxSideSpeed);
  const float ratio = wanted / (kMaxSideSpeed * 0.5f);
  return std::clamp(std::copysign(ratio * ratio, wanted), -kMaxTilt, kMaxTilt);
}

float Autopilot::BalloonTarget() {
  const GamePlayer& r = *view_.runner;
  const float speed = std::max(r.getRunVelocity(), 1.0f);
  std::array<Threat, kMaxThreats> threats{};
  int count = 0;
  for (int s = 0; s < routeCount_ && count < kMaxThreats; ++s) {
    const RouteStep& step = route_[s];
    PlacedRunPiece* placed = step.reading->placed;
    if (step.alternate || placed == nullptr) continue;
    const auto& hazards = placed->Hazards();
    for (std::size_t i = 0; i < hazards.size() && count < kMaxThreats; ++i) {
      const PieceHazard& h = hazards[i];
      if (h.kind != PieceHazard::Kind::Crystal) continue;
      const float ahead = step.start + h.from;
      if (step.start + h.to < -RunnerContacts::kBodyRadius) continue;
      // A player sees each crystal once, a little early or late, and now and then not at all.
      const Plan& plan = PlanFor(step.piece->PieceIndex() * 64 + static_cast<int>(i));
      if (plan.lapse || ahead > speed * (kSeeSeconds - std::max(0.0f, plan.timingOffset))) continue;
      threats[static_cast<std::size_t>(count++)] = Threat{ahead, h.left, h.right};
    }
  }
  const float now = forecast_.BalloonOffset();
  const float item = ItemAhead(kBalloonEdge);
  const float preferred = item != 0.0f ? item : now;
  float best = now;
  float bestCost = 1e9f;
  for (int lane = 0; lane < kLanes; ++lane) {
    const float offset = -kBalloonEdge + 0.5f + kLaneStep * static_cast<float>(lane);
    float cost = std::fabs(offset - now) * kMoveCost + std::fabs(offset - preferred) * kItemPull;
    const float fullTilt = offset >= now ? kMaxTilt : -kMaxTilt;
    for (int t = 0; t < count; ++t) {
      const Threat& threat = threats[static_cast<std::size_t>(t)];
      const int frames = static_cast<int>(std::max(0.0f, threat.ahead) / (speed * view_.frameTime));
      // Where the basket can be when the crystal arrives, swaying for this lane at full tilt.
      const float reach = forecast_.BalloonOffsetAfter(fullTilt, frames);
      const float at = offset >= now ? std::min(offset, reach) : std::max(offset, reach);
      const float body = at * kColliderShare;
      const float half = RunnerContacts::kBodyRadius + kCrystalMargin;
      if (body + half > threat.left && body - half < threat.right) cost += kCrystalCost;
    }
    if (cost < bestCost) {
      bestCost = cost;
      best = offset;
    }
  }
  return best;
}

void Autopilot::StepBalloonTilt() {
  tilt_ = BalloonTiltFor(BalloonTarget());
  FeedTilt();
}

}  // namespace game
