#include "game/autopilot.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/input/input.h"
#include "run/game_controller.h"
#include "run/game_input.h"
#include "run/game_player.h"
#include "run/run_piece.h"

namespace game {

namespace {

constexpr int kFinger = 0;
constexpr int kMaxLookAheadPieces = 12;
constexpr float kHorizonMetres = 60.0f;
// Pixels the finger travels on its first and second frame of a swipe: the first clears the
// shortest swipe the input counts, the second is what a sideways swipe far from a corner
// needs to count at all.
constexpr float kSwipeFirstStep = 30.0f;
constexpr float kSwipeSecondStep = 60.0f;
// A jump reaches its top half a second in, and a slide lasts about three quarters of one:
// these leads put the top of the jump and the middle of the slide on the obstacle.
constexpr float kJumpLead = 0.5f;
constexpr float kSlideLead = 0.3f;
// A good player swipes a turn a few metres before the corner, inside the reach where a
// sideways swipe counts as a turn.
constexpr float kTurnLeadMetres = 5.0f;
constexpr float kTurnReachMetres = 9.0f;
// Windows in which a started action still carries the runner over (or under) the obstacle.
constexpr float kJumpCoverFrom = 0.06f, kJumpCoverTo = 0.92f;
constexpr float kSlideCoverFrom = 0.0f, kSlideCoverTo = 0.7f;
// A swipe that did not take is tried again after this many frames.
constexpr int kRetryFrames = 12;
// The second tap of a double tap comes after the input's tap-ignore window.
constexpr int kDoubleTapGapFrames = 8;
constexpr float kSlightCurveLean = 0.3f;

float Length(const std::vector<glm::vec3>& path) {
  float total = 0.0f;
  for (std::size_t i = 1; i < path.size(); ++i) total += glm::length(path[i] - path[i - 1]);
  return total;
}

std::uint32_t PilotSeed(std::uint32_t runSeed) { return runSeed * 2654435761u + 0x5bd1e995u; }

glm::vec2 SwipeDirectionOf(int action) {
  switch (action) {
    case 1: return {0.0f, 1.0f};    // jump: up the screen
    case 2: return {0.0f, -1.0f};   // slide: down
    case 3: return {-1.0f, 0.0f};   // turn left
    case 4: return {1.0f, 0.0f};    // turn right
    default: return {0.0f, 0.0f};
  }
}

}  // namespace

Autopilot::Autopilot(AutopilotView view, float skill, std::uint32_t seed)
    : view_(view), skill_(std::clamp(skill, 0.0f, 1.0f)), random_(PilotSeed(seed)) {}

void Autopilot::Restart(std::uint32_t seed) {
  random_.Seed(PilotSeed(seed));
  challenges_ = {};
  challengeCount_ = 0;
  plans_ = {};
  nextPlan_ = 0;
  routeChoices_ = {};
  nextRouteChoice_ = 0;
  gesture_ = Gesture{};
  lastTapFrame_ = -1000;
  tilt_ = 0.0f;
  if (view_.feed != nullptr) view_.feed->FeedTouch(kFinger, engine::TouchPhase::Ended, view_.screenSize * 0.5f);
}

void Autopilot::Update(int frame) {
  if (view_.runner == nullptr || view_.controller == nullptr || view_.feed == nullptr) return;
  if (gesture_.action != Action::None) {
    StepGesture();
  } else {
    LookAhead();
    Decide(frame);
  }
  StepTilt();
}

// ------------------------------------------------------------------ reading the track

float Autopilot::RunnerAlong(RunPiece* piece) const {
  const GamePlayer& r = *view_.runner;
  const auto& path = piece->UseAlternatePath() ? piece->Alternate_GeneratedPath() : piece->GeneratedPath();
  float along = 0.0f;
  const int n = static_cast<int>(path.size());
  for (int i = 0; i < r.CurrentSegment && i + 1 < n; ++i) along += glm::length(path[i + 1] - path[i]);
  if (r.CurrentSegment + 1 < n) {
    const glm::vec3 d = path[r.CurrentSegment + 1] - path[r.CurrentSegment];
    const float len = glm::length(d);
    if (len > 1e-5f) along += glm::dot(r.currentPosition - path[r.CurrentSegment], d / len);
  }
  return along;
}

bool Autopilot::TurnedOn(RunPiece* piece) const {
  const GamePlayer& r = *view_.runner;
  if (r.OnTrackPiece != piece) return false;
  return r.IsTurningLeft() || r.IsTurningRight() || (r.CurrentSegment >= 1 && !r.heldStraightAtCorner);
}

bool Autopilot::TakesRightBranch(RunPiece* piece) {
  if (piece == view_.runner->OnTrackPiece && piece->UseAlternatePath()) return true;
  const int index = piece->PieceIndex();
  for (const auto& choice : routeChoices_) {
    if (choice[0] == index) return choice[1] == 1;
  }
  // Either branch of a junction can be run; a person picks one on sight.
  const bool right = random_.Value() < 0.5f;
  routeChoices_[nextRouteChoice_] = {index, right ? 1 : 0};
  nextRouteChoice_ = (nextRouteChoice_ + 1) % kMaxRouteChoices;
  return right;
}

RunPiece* Autopilot::NextOnRoute(RunPiece* piece, bool& right) {
  right = piece->IsJunction() ? TakesRightBranch(piece) : piece->IsTurnRight() && !piece->IsTurnLeft();
  if (piece->IsJunction() && right && piece->Alternate_NextTrackPiece() != nullptr) return piece->Alternate_NextTrackPiece();
  return piece->NextTrackPiece();
}

void Autopilot::AddChallenge(RunPiece* piece, Action needed, float distance, bool isTurn) {
  if (challengeCount_ >= kMaxChallenges) return;
  challenges_[challengeCount_++] = Challenge{piece->PieceIndex(), piece, needed, distance, isTurn};
}

void Autopilot::LookAhead() {
  challengeCount_ = 0;
  RunPiece* piece = view_.runner->OnTrackPiece;
  if (piece == nullptr || view_.runner->IsDead || view_.runner->dying) return;
  float start = -RunnerAlong(piece);
  for (int k = 0; k < kMaxLookAheadPieces && piece != nullptr && start < kHorizonMetres; ++k) {
    const bool current = piece == view_.runner->OnTrackPiece;
    bool right = false;
    RunPiece* next = NextOnRoute(piece, right);
    const auto& main = piece->GeneratedPath();
    if (piece->IsTurn() && main.size() >= 2 && !TurnedOn(piece)) {
      AddChallenge(piece, right ? Action::TurnRight : Action::TurnLeft, start + glm::length(main[1] - main[0]), true);
    }
    const float obstacle = view_.obstacleAlong != nullptr ? view_.obstacleAlong(*piece) : -1.0f;
    if (obstacle >= 0.0f && start + obstacle > 0.0f) {
      // A jump clears everything but what must be slid under, as the colliders decide.
      const Action needed = (!piece->IsJumpOver() && piece->IsSlideUnder()) ? Action::Slide : Action::Jump;
      AddChallenge(piece, needed, start + obstacle, false);
    }
    AddLessonChallenges(piece, start);
    const bool alternate = current ? piece->UseAlternatePath() : (piece->IsJunction() && right);
    start += Length(alternate ? piece->Alternate_GeneratedPath() : main);
    piece = next;
  }
}

void Autopilot::AddLessonChallenges(RunPiece* piece, float start) {
  // The companion lesson is passed by jumping to catch the boost hovering before its gaps.
  const GameController& gc = *view_.controller;
  if (!gc.IsTutorialMode || gc.TutorialID != 1 || gc.kestorPowerUsed || view_.boostAlong == nullptr) return;
  const float along = view_.boostAlong(*piece);
  if (along >= 0.0f && start + along > 0.0f) AddChallenge(piece, Action::Jump, start + along, false);
}

// ------------------------------------------------------------------ deciding

float Autopilot::ReactionNoise() {
  // Three uniform draws make a bell that never strays past 1.5 of its halfwidth.
  const float bell = random_.Value() + random_.Value() + random_.Value() - 1.5f;
  return bell * 2.0f * (0.8f * (1.0f - skill_));
}

Autopilot::Plan& Autopilot::PlanFor(const Challenge& c) {
  const int key = c.pieceIndex * 2 + (c.isTurn ? 1 : 0);
  for (auto& plan : plans_) {
    if (plan.key == key) return plan;
  }
  Plan& plan = plans_[nextPlan_];
  nextPlan_ = (nextPlan_ + 1) % kMaxPlans;
  plan = Plan{};
  plan.key = key;
  plan.action = c.needed;
  plan.timingOffset = ReactionNoise();
  const float miss = 1.0f - skill_;
  // Now and then a player does not see it coming, or swipes the wrong way.
  const float lapse = random_.Value();
  const float mixUp = random_.Value();
  if (lapse < 0.2f * miss * miss) {
    plan.action = Action::None;
  } else if (mixUp < 0.1f * miss * miss) {
    static constexpr Action kMixedUp[] = {Action::None, Action::Slide, Action::Jump, Action::TurnRight, Action::TurnLeft};
    plan.action = kMixedUp[static_cast<int>(c.needed)];
  }
  return plan;
}

bool Autopilot::Due(const Challenge& c, const Plan& plan) const {
  const float speed = std::max(view_.runner->getRunVelocity(), 1.0f);
  const float frame = 1.0f / 60.0f;
  if (c.isTurn) return c.distance <= kTurnLeadMetres - plan.timingOffset * speed;
  const float lead = (c.needed == Action::Slide ? kSlideLead : kJumpLead) + frame;
  return c.distance / speed <= lead - plan.timingOffset;
}

// Whether the runner already does what the challenge asks, so that it will clear it.
bool Autopilot::Reacted(const Challenge& c) const {
  const GamePlayer& r = *view_.runner;
  if (c.isTurn) return TurnedOn(c.piece);
  const float speed = std::max(r.getRunVelocity(), 1.0f);
  const float t = c.distance / speed;
  if (c.needed == Action::Slide) return r.IsSliding && r.SlideDuration - r.TimeSinceSlideStart > t;
  if (!r.IsJumping) return false;
  // Airborne for about one second; the rest of the flight must reach past the obstacle.
  const float takeOff = std::clamp(speed, r.MinJumpVelocity, r.MaxJumpVelocity);
  const float flight = 2.0f * takeOff / std::max(-r.PlayerGravity, 1.0f);
  return r.timeInAir + t <= flight * kJumpCoverTo && r.timeInAir + t >= flight * kJumpCoverFrom;
}

// A turn swiped while the runner is still on another corner of that side would be taken
// there and lost; a careful player waits for the runner to reach the corner meant.
bool Autopilot::MayAct(const Challenge& c, const Plan& plan) const {
  if (!c.isTurn) return true;
  // A hasty first swipe may come from too far away (and cost a stumble); a second try waits
  // until the corner is within reach.
  if (plan.lastGestureFrame >= 0 && c.distance > kTurnReachMetres) return false;
  RunPiece* on = view_.runner->OnTrackPiece;
  if (on == nullptr || on == c.piece || !on->IsTurn()) return true;
  return c.needed == Action::TurnLeft ? !on->CanTurnLeft() : !on->CanTurnRight();
}

void Autopilot::Decide(int frame) {
  const GameController& gc = *view_.controller;
  if (!gc.IsGameStarted || gc.IsPaused || gc.IsInCountdown || gc.IsGameOver || view_.runner->IsDead) return;
  if (WantsPower() && frame - lastTapFrame_ > 60) {
    lastTapFrame_ = frame;
    BeginGesture(Action::DoubleTap, frame);
    return;
  }
  for (int i = 0; i < challengeCount_; ++i) {
    const Challenge& c = challenges_[i];
    Plan& plan = PlanFor(c);
    if (plan.done) continue;
    if (plan.lastGestureFrame >= 0 && Reacted(c)) {
      plan.done = true;
      continue;
    }
    if (plan.action == Action::None || !Due(c, plan)) continue;
    if (frame - plan.lastGestureFrame < kRetryFrames || !MayAct(c, plan)) continue;
    plan.lastGestureFrame = frame;
    BeginGesture(plan.action, frame);
    return;
  }
}

bool Autopilot::WantsPower() const {
  const GameController& gc = *view_.controller;
  if (gc.IsTutorialMode && gc.TutorialID == 6 && !gc.tutorialPowerUsed) return true;
  const GamePlayer& r = *view_.runner;
  return r.CoinCountForBonusThreshold > 0 && r.CoinCountForBonus >= static_cast<float>(r.CoinCountForBonusThreshold);
}

// ------------------------------------------------------------------ the finger

void Autopilot::BeginGesture(Action action, int) {
  gesture_.action = action;
  gesture_.step = 0;
  gesture_.start = glm::vec2(view_.screenSize.x * 0.5f, view_.screenSize.y * 0.35f);
  gesture_.direction = SwipeDirectionOf(static_cast<int>(action));
  gesturesMade_ += 1;
  StepGesture();
}

void Autopilot::StepGesture() {
  engine::Input& in = *view_.feed;
  const float scale = view_.screenDpi > 0.0f ? view_.screenDpi / 160.0f : 1.0f;
  const int step = gesture_.step++;
  if (gesture_.action == Action::DoubleTap) {
    // Down, up, a short pause, down, up.
    if (step == 0 || step == kDoubleTapGapFrames) in.FeedTouch(kFinger, engine::TouchPhase::Began, gesture_.start);
    if (step == 1 || step == kDoubleTapGapFrames + 1) in.FeedTouch(kFinger, engine::TouchPhase::Ended, gesture_.start);
    if (step >= kDoubleTapGapFrames + 1) gesture_.action = Action::None;
    return;
  }
  const glm::vec2 along = gesture_.direction * scale;
  switch (step) {
    case 0: in.FeedTouch(kFinger, engine::TouchPhase::Began, gesture_.start); break;
    case 1: in.FeedTouch(kFinger, engine::TouchPhase::Moved, gesture_.start + along * kSwipeFirstStep); break;
    case 2: in.FeedTouch(kFinger, engine::TouchPhase::Moved, gesture_.start + along * kSwipeSecondStep); break;
    default:
      in.FeedTouch(kFinger, engine::TouchPhase::Ended, gesture_.start + along * kSwipeSecondStep);
      gesture_.action = Action::None;
      break;
  }
}

// ------------------------------------------------------------------ the device

// Leans gently into slight curves, as a player's hands follow the road; held flat otherwise.
void Autopilot::StepTilt() {
  float target = 0.0f;
  RunPiece* piece = view_.runner->OnTrackPiece;
  if (piece != nullptr && piece->IsSlightLeft()) target = -kSlightCurveLean;
  if (piece != nullptr && piece->IsSlightRight()) target = kSlightCurveLean;
  tilt_ += (target - tilt_) * 0.1f;
  // The input leans by (sensitivity + 0.5) x gain x x|x| of the device's sideways gravity.
  const float sensitivity = view_.input != nullptr ? view_.input->Sensitivity() : 0.5f;
  const float gain = std::max((sensitivity + 0.5f) * 20.0f, 1e-3f);
  const float x = std::copysign(std::sqrt(std::min(std::fabs(tilt_) / gain, 1.0f)), tilt_);
  view_.feed->SetAcceleration(glm::vec3(x, 0.0f, -std::sqrt(std::max(1.0f - x * x, 0.0f))));
}

}  // namespace game
