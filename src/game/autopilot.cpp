#include "game/autopilot.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/input/input.h"
#include "game/placed_run_piece.h"
#include "game/runner_contacts.h"
#include "pickups/base_power.h"
#include "run/game_controller.h"
#include "run/game_input.h"
#include "run/game_player.h"
#include "run/run_piece.h"
#include "run/runner_effects.h"
#include "track/track_piece.h"

namespace game {

namespace {

constexpr int kFinger = 0;
constexpr float kHorizonMetres = 80.0f;
// Pixels the finger travels on its first and second frame of a swipe: the first clears the
// shortest swipe the input counts, the second is what a sideways swipe far from a corner
// needs to count at all.
constexpr float kSwipeFirstStep = 30.0f;
constexpr float kSwipeSecondStep = 60.0f;
// A good player swipes a turn a few metres before the corner, inside the reach where a
// sideways swipe counts as a turn.
constexpr float kTurnLeadMetres = 5.0f;
constexpr float kTurnReachMetres = 9.0f;
// A hasty swipe comes this far before the corner, beyond the reach of a turn.
constexpr float kHastyFrom = 12.0f, kHastyTo = 16.0f;
// How often, for each challenge, a player slips, in proportion to how far its skill falls
// short of 1: not reacting at all, the wrong gesture, and a hasty turn.
constexpr float kLapsePerMiss = 0.15f;
constexpr float kMixUpPerMiss = 0.05f;
constexpr float kHastyPerMiss = 1.0f;
// How far the pilot foresees the runner's motion: a jump and what follows its landing.
constexpr int kForecastFrames = 96;
// A move is foreseen to its end and a little beyond, however late it begins: a jump lasts a
// second, a slide less.
constexpr int kMoveFrames = 64;
constexpr int kAfterMoveFrames = 24;
constexpr int FramesFor(int at) { return at + 1 + kMoveFrames + kAfterMoveFrames; }
static_assert(FramesFor(kForecastFrames) <= RunnerForecast::kMaxFrames, "the forecast sees every frame a move is tried over");
// A move is aimed a third of the way into its window: early, it ends early and leaves room
// for what follows; not at the edge, it forgives a slip of the speed or of the finger.
constexpr int kAimDivisor = 3;
// The largest change of speed, per second, the pilot expects to go on, and how quickly its
// estimate follows a new one.
constexpr float kSpeedTrend = 1.0f;
constexpr float kSpeedTrendSmoothing = 0.05f;
// Frames from one move's end to the next move taking effect: the finger goes down on the
// frame after, and the swipe counts on the one after that.
constexpr int kReactFrames = 2;
// A swipe that did not take is tried again after this many frames, once.
constexpr int kRetryFrames = 12;
constexpr int kMaxGesturesPerPlan = 2;
// The finger is busy this long with a swipe, and with a double tap.
constexpr int kSwipeFrames = 4;
constexpr int kDoubleTapFrames = 10;
// The second tap of a double tap comes after the input's tap-ignore window.
constexpr int kDoubleTapGapFrames = 8;
// Plans for corners and for hazards share a table, keyed by piece and slot.
constexpr int kSlotsPerPiece = 32;
constexpr int kTurnSlot = kSlotsPerPiece - 1;
constexpr int kLessonSlot = kTurnSlot - 1;
// The runner stands this far to the side at full lean.
constexpr float kLeanMetres = 0.85f;
// Coins and items are steered for between these distances ahead, when within reach sideways.
constexpr float kItemNearest = 1.5f, kItemFarthest = 16.0f, kItemReach = 1.2f;
// A drop or a wall to one side is kept at least this far from the runner's body or feet.
constexpr float kSideMargin = 0.15f;
constexpr float kSideLookBehind = 1.0f, kSideLookAhead = 16.0f;

float Length(const std::vector<glm::vec3>& path) {
  float total = 0.0f;
  for (std::size_t i = 1; i < path.size(); ++i) total += glm::length(path[i] - path[i - 1]);
  return total;
}

std::uint32_t PilotSeed(std::uint32_t runSeed) { return runSeed * 2654435761u + 0x5bd1e995u; }

struct GestureShape {
  glm::vec2 direction;
  PilotMove move;
};

// Where each action's swipe goes on the screen (up the screen is +y), and the move it makes.
constexpr GestureShape kGestureShapes[] = {
    {{0.0f, 0.0f}, PilotMove::None},    // none
    {{0.0f, 1.0f}, PilotMove::Jump},    // jump: up
    {{0.0f, -1.0f}, PilotMove::Slide},  // slide: down
    {{-1.0f, 0.0f}, PilotMove::None},   // turn left
    {{1.0f, 0.0f}, PilotMove::None},    // turn right
    {{0.0f, 0.0f}, PilotMove::None},    // double tap
};

const GestureShape& ShapeOf(auto action) { return kGestureShapes[static_cast<int>(action)]; }

// Whether `o`, the outcome of a move meant for hazard `target`, clears it: nothing is met
// until the move is over, and what is met after is another hazard, far enough on for the
// finger to move again (a jump that lands in a gap is no way over it).
bool ClearsTarget(const ForecastOutcome& o, int target) {
  return o.accepted &&
         (o.hitFrame < 0 || (o.moveEnds >= 0 && o.hitFrame > o.moveEnds + kReactFrames && o.hazard != target));
}

}  // namespace

Autopilot::Autopilot(AutopilotView view, float skill, std::uint32_t seed)
    : view_(view), skill_(std::clamp(skill, 0.0f, 1.0f)), random_(PilotSeed(seed)) {}

void Autopilot::Restart(std::uint32_t seed) {
  random_.Seed(PilotSeed(seed));
  challenges_ = {};
  challengeCount_ = 0;
  route_ = {};
  routeCount_ = 0;
  readings_ = {};
  nextReading_ = readingHint_ = 0;
  dodge_ = Dodge{};
  plans_ = {};
  nextPlan_ = 0;
  routeChoices_ = {};
  nextRouteChoice_ = 0;
  gesture_ = Gesture{};
  lastTapFrame_ = -1000;
  tilt_ = 0.0f;
  lastSpeed_ = 0.0f;
  speedTrend_ = 0.0f;
  boostEndingFrames_ = 0;
  if (view_.feed != nullptr) view_.feed->FeedTouch(kFinger, engine::TouchPhase::Ended, view_.screenSize * 0.5f);
}

void Autopilot::Update(int frame) {
  if (view_.runner == nullptr || view_.controller == nullptr || view_.feed == nullptr) return;
  LookAhead();
  // In the basket no swipe is taken (the tilt steers it between the crystals); a power the
  // meter made ready is still fired.
  if (gesture_.action != Action::None) {
    StepGesture();
  } else if (!view_.runner->IsOnBalloon) {
    Decide(frame);
  } else {
    DecidePower(frame);
  }
  if (view_.runner->IsOnBalloon) {
    StepBalloonTilt();
  } else {
    StepTilt();
  }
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
  // A gate dropped across one exit: anyone takes the other.
  if (const auto* placed = dynamic_cast<const PlacedRunPiece*>(piece); placed != nullptr && placed->BlockedExit() != 0)
    return placed->BlockedExit() < 0;
  const int index = piece->PieceIndex();
  for (const auto& choice : routeChoices_) {
    if (choice[0] == index) return choice[1] == 1;
  }
  // Either branch of a junction can be run; a person picks one on sight. At an
  // environment-set junction a pilot told so takes (or shuns) the branch its sign points down.
  bool right = random_.Value() < 0.5f;
  // The ride lies down the balloon junction's left branch.
  if (piece->TrackType() == PieceType::kTPBalloonJunction && takeBalloons_) right = false;
  if (piece->TrackType() == PieceType::kTPEnvSetJunction && envChange_ != EnvChange::Random) {
    const RunPiece* left = piece->NextTrackPiece();
    const RunPiece* alternate = piece->Alternate_NextTrackPiece();
    const bool leftLeads = left != nullptr && left->TransitionTunnelDestinationId() >= 0;
    const bool rightLeads = alternate != nullptr && alternate->TransitionTunnelDestinationId() >= 0;
    if (left == nullptr || alternate == nullptr) return right;  // not laid yet: decided later
    if (leftLeads || rightLeads) right = (envChange_ == EnvChange::Always) == rightLeads;
  }
  routeChoices_[nextRouteChoice_] = {index, right ? 1 : 0};
  nextRouteChoice_ = (nextRouteChoice_ + 1) % kMaxRouteChoices;
  return right;
}

RunPiece* Autopilot::NextOnRoute(RunPiece* piece, bool& right) {
  right = piece->IsJunction() ? TakesRightBranch(piece) : piece->IsTurnRight() && !piece->IsTurnLeft();
  if (piece->IsJunction() && right && piece->Alternate_NextTrackPiece() != nullptr) return piece->Alternate_NextTrackPiece();
  return piece->NextTrackPiece();
}

// The route is read in the same order every frame, so the search starts after the last found.
// A reading in use this frame is never the one given up for a new piece.
Autopilot::PieceReading& Autopilot::ReadingOf(RunPiece* piece) {
  const int index = piece->PieceIndex();
  for (int n = 0; n < kMaxReadings; ++n) {
    PieceReading& reading = readings_[static_cast<std::size_t>((readingHint_ + n) % kMaxReadings)];
    if (reading.piece != piece || reading.index != index) continue;
    readingHint_ = (readingHint_ + n + 1) % kMaxReadings;
    reading.lookedAt = lookAheads_;
    // A piece's path is generated when first asked for; until then nothing on it is read to keep.
    if (!reading.pathRead) {
      reading.mainLength = Length(piece->GeneratedPath());
      reading.pathRead = piece->GeneratedPath().size() >= 2;
    }
    return reading;
  }
  while (readings_[static_cast<std::size_t>(nextReading_)].lookedAt == lookAheads_) nextReading_ = (nextReading_ + 1) % kMaxReadings;
  PieceReading& reading = readings_[static_cast<std::size_t>(nextReading_)];
  nextReading_ = (nextReading_ + 1) % kMaxReadings;
  reading = PieceReading{};
  reading.piece = piece;
  reading.index = index;
  reading.lookedAt = lookAheads_;
  reading.placed = dynamic_cast<PlacedRunPiece*>(piece);
  reading.mainLength = Length(piece->GeneratedPath());
  reading.pathRead = piece->GeneratedPath().size() >= 2;
  return reading;
}

float Autopilot::RouteLength(PieceReading& reading, bool alternate) {
  if (!alternate) return reading.mainLength;
  if (reading.alternateLength >= 0.0f) return reading.alternateLength;
  const auto& path = reading.piece->Alternate_GeneratedPath();
  const float length = Length(path);
  if (path.size() >= 2) reading.alternateLength = length;
  return length;
}

void Autopilot::LookAhead() {
  ++lookAheads_;
  challengeCount_ = 0;
  routeCount_ = 0;
  const GamePlayer& r = *view_.runner;
  // The speed's change over the last frame says how it goes on (it slows after a boost).
  const float speed = r.getRunVelocity();
  // The trend is smoothed over many frames: a stumble's sudden loss, or the wobble of the
  // speed on a slope, is no trend.
  if (lastSpeed_ > 0.0f) {
    const float change = std::clamp((speed - lastSpeed_) / view_.frameTime, -kSpeedTrend, kSpeedTrend);
    speedTrend_ += (change - speedTrend_) * kSpeedTrendSmoothing;
  }
  lastSpeed_ = speed;
  const bool boostEnding = r.Effects != nullptr && r.Effects->boostEnding;
  boostEndingFrames_ = boostEnding ? boostEndingFrames_ + 1 : 0;
  forecast_.Begin(r, {view_.frameTime, speedTrend_, static_cast<float>(boostEndingFrames_) * view_.frameTime});
  RunPiece* piece = r.OnTrackPiece;
  if (piece == nullptr || r.IsDead || r.dying) return;
  float start = -RunnerAlong(piece);
  while (routeCount_ < kMaxRoute && piece != nullptr && start < kHorizonMetres) {
    const bool current = piece == r.OnTrackPiece;
    bool right = false;
    RunPiece* next = NextOnRoute(piece, right);
    const auto& main = piece->GeneratedPath();
    if (piece->IsTurn() && main.size() >= 2 && !TurnedOn(piece) && challengeCount_ < kMaxChallenges) {
      challenges_[challengeCount_++] = Challenge{piece->PieceIndex(), piece, right ? Action::TurnRight : Action::TurnLeft,
                                                start + glm::length(main[1] - main[0])};
    }
    const bool alternate = current ? piece->UseAlternatePath() : (piece->IsJunction() && right);
    PieceReading& reading = ReadingOf(piece);
    route_[routeCount_++] = RouteStep{piece, start, alternate, &reading};
    AddHazards(route_[routeCount_ - 1]);
    AddLessonHazards(route_[routeCount_ - 1]);
    start += RouteLength(reading, alternate);
    piece = next;
  }
}

// The piece's colliders, moved into metres from the runner. They are measured along the
// main route, which the runner leaves only on a junction's right branch, where none stand.
void Autopilot::AddHazards(const RouteStep& step) {
  if (step.alternate) return;
  PlacedRunPiece* placed = step.reading->placed;
  if (placed == nullptr) return;
  const auto& hazards = placed->Hazards();
  const float reach = view_.runner->getRunVelocity() * FramesFor(kForecastFrames) * view_.frameTime + 2.0f;
  for (std::size_t i = 0; i < hazards.size() && i < static_cast<std::size_t>(kLessonSlot); ++i) {
    // Crystals are steered around in the basket, never jumped.
    if (hazards[i].kind == PieceHazard::Kind::Crystal) continue;
    ForecastHazard h{hazards[i], step.piece->PieceIndex() * kSlotsPerPiece + static_cast<int>(i), step.piece->IsTurn()};
    h.hazard.from += step.start;
    h.hazard.to += step.start;
    if (h.hazard.to < -2.0f || h.hazard.from > reach) continue;
    forecast_.Add(h);
  }
}

// The companion lesson is passed by jumping to catch the boost hovering before its gaps: the
// pilot sees a body-high wall under the boost, which only a jump near its top clears.
void Autopilot::AddLessonHazards(const RouteStep& step) {
  const GameController& gc = *view_.controller;
  if (!gc.IsTutorialMode || gc.TutorialID != TutorialLesson::Kestor || gc.kestorPowerUsed || view_.boostAlong == nullptr) return;
  const float along = view_.boostAlong(*step.piece);
  if (along < 0.0f || step.start + along <= 0.0f) return;
  PieceHazard wall;
  wall.from = step.start + along - 0.3f;
  wall.to = step.start + along + 0.3f;
  wall.bottom = 0.0f;
  wall.top = 2.0f;
  wall.left = -4.0f;
  wall.right = 4.0f;
  forecast_.Add(ForecastHazard{wall, step.piece->PieceIndex() * kSlotsPerPiece + kLessonSlot, false});
}

// ------------------------------------------------------------------ deciding

float Autopilot::ReactionNoise() {
  // Three uniform draws make a bell that never strays past 1.5 of its halfwidth.
  const float bell = random_.Value() + random_.Value() + random_.Value() - 1.5f;
  return bell * 2.0f * (0.8f * (1.0f - skill_));
}

Autopilot::Plan& Autopilot::PlanFor(int key) {
  for (auto& plan : plans_) {
    if (plan.key == key) return plan;
  }
  Plan& plan = plans_[nextPlan_];
  nextPlan_ = (nextPlan_ + 1) % kMaxPlans;
  plan = Plan{};
  plan.key = key;
  plan.timingOffset = ReactionNoise();
  const float miss = 1.0f - skill_;
  // Now and then a player does not see it coming, swipes the wrong way, or swipes for a
  // corner before it is within reach (a bad turn: a stumble, and the pack closes in).
  plan.lapse = random_.Value() < kLapsePerMiss * miss;
  plan.mixUp = random_.Value() < kMixUpPerMiss * miss;
  const bool hasty = random_.Value() < kHastyPerMiss * miss;
  const float hastyAt = kHastyFrom + (kHastyTo - kHastyFrom) * random_.Value();
  plan.hastyMetres = hasty ? hastyAt : 0.0f;
  return plan;
}

void Autopilot::Decide(int frame) {
  const GameController& gc = *view_.controller;
  if (!gc.IsGameStarted || gc.IsPaused || gc.IsInCountdown || gc.IsGameOver || view_.runner->IsDead) return;
  PlanDodge(frame);
  if (DecideDodge(frame)) return;
  if (DecideTurn(frame)) return;
  if (!DodgeDueWithin(frame, kDoubleTapFrames + 2)) DecidePower(frame);
}

void Autopilot::DecidePower(int frame) {
  const GameController& gc = *view_.controller;
  if (!gc.IsGameStarted || gc.IsPaused || gc.IsInCountdown || gc.IsGameOver || view_.runner->IsDead) return;
  if (!WantsPower() || frame - lastTapFrame_ <= 60) return;
  lastTapFrame_ = frame;
  BeginGesture(Action::DoubleTap);
}

// ------------------------------------------------------------------ jumps and slides

// Whether, after `move` begun on frame `at`, a second jump or slide still meets what comes
// next: a jump landing just before a wall leaves no time to jump again.
bool Autopilot::LeavesAWayOn(PilotMove move, int at, const ForecastOutcome& first) const {
  if (first.hitFrame < 0) return true;
  for (const PilotMove then : {PilotMove::Jump, PilotMove::Slide}) {
    for (int k = at + 1; k < first.hitFrame; ++k) {
      if (ClearsTarget(forecast_.Play(move, at, FramesFor(k), then, k), first.hazard)) return true;
    }
  }
  return false;
}

// Whether the move still clears the hazard from the frame aimed at (the runner's speed
// changes a little from frame to frame, and more of the track comes into view).
bool Autopilot::StillClears(const Dodge& dodge, int frame, int target) const {
  if (dodge.action == Action::None) return true;
  const PilotMove move = ShapeOf(dodge.action).move;
  const int at = std::max(0, dodge.aim - frame);
  const ForecastOutcome o = forecast_.Play(move, at, FramesFor(at));
  return ClearsTarget(o, target) && (!dodge.leavesAWay || LeavesAWayOn(move, at, o));
}

// Tries every frame from now to the hit for a jump and for a slide, and keeps the move with
// the widest window of frames that clear the hazard and leave a way past the next one (when
// none leaves a way on, the widest that clears this one), aimed early in its window.
void Autopilot::ChooseDodge(int frame, const ForecastOutcome& none, int key) {
  static constexpr Action kMoves[] = {Action::Jump, Action::Slide};
  for (const bool wayOn : {true, false}) {
    Dodge best;
    int widest = 0;
    for (const Action action : kMoves) {
      const PilotMove move = ShapeOf(action).move;
      int run = 0;
      for (int at = 0; at < none.hitFrame; ++at) {
        const ForecastOutcome o = forecast_.Play(move, at, FramesFor(at));
        const bool clears = ClearsTarget(o, none.hazard) && (!wayOn || LeavesAWayOn(move, at, o));
        run = clears ? run + 1 : 0;
        if (run > widest) {
          widest = run;
          best = Dodge{key, action, 0, 0, frame + at - run + 1, frame + at, wayOn};
        }
      }
    }
    if (widest == 0) continue;
    Plan& plan = PlanFor(key);
    if (plan.lapse) best.action = Action::None;
    if (plan.mixUp) best.action = best.action == Action::Jump ? Action::Slide : Action::Jump;
    const int slip = static_cast<int>(std::lround(plan.timingOffset / view_.frameTime));
    best.aim = best.from + (best.to - best.from) / kAimDivisor;
    best.frame = best.aim + slip;
    dodge_ = best;
    return;
  }
  dodge_ = Dodge{key, Action::None, 0, 0, frame, frame, false};
}

void Autopilot::PlanDodge(int frame) {
  const ForecastOutcome none = forecast_.Play(PilotMove::None, -1, kForecastFrames);
  if (none.hitFrame < 0) {
    dodge_ = Dodge{};
    return;
  }
  const int key = forecast_.HazardAt(none.hazard).key;
  if (dodge_.key == key && StillClears(dodge_, frame, none.hazard)) return;
  ChooseDodge(frame, none, key);
}

bool Autopilot::DodgeDueWithin(int frame, int frames) const {
  return dodge_.action != Action::None && dodge_.frame <= frame + frames;
}

bool Autopilot::DecideDodge(int frame) {
  if (dodge_.action == Action::None || frame < dodge_.frame) return false;
  Plan& plan = PlanFor(dodge_.key);
  if (plan.done || frame - plan.lastGestureFrame < kRetryFrames) return false;
  plan.lastGestureFrame = frame;
  plan.done = ++plan.gestures >= kMaxGesturesPerPlan;
  BeginGesture(dodge_.action);
  return true;
}

// ------------------------------------------------------------------ corners

bool Autopilot::TurnDue(const Challenge& c, const Plan& plan) const {
  const float speed = std::max(view_.runner->getRunVelocity(), 1.0f);
  if (plan.hastyMetres > 0.0f && plan.lastGestureFrame < 0) return c.distance <= plan.hastyMetres;
  return c.distance <= kTurnLeadMetres - plan.timingOffset * speed;
}

// A turn swiped while the runner is still on another corner of that side would be taken
// there and lost; a careful player waits for the runner to reach the corner meant.
bool Autopilot::MayTurn(const Challenge& c, const Plan& plan) const {
  // A hasty first swipe may come from too far away (and cost a stumble); a second try waits
  // until the corner is within reach.
  if (plan.lastGestureFrame >= 0 && c.distance > kTurnReachMetres) return false;
  RunPiece* on = view_.runner->OnTrackPiece;
  if (on == nullptr || on == c.piece || !on->IsTurn()) return true;
  return c.needed == Action::TurnLeft ? !on->CanTurnLeft() : !on->CanTurnRight();
}

bool Autopilot::DecideTurn(int frame) {
  for (int i = 0; i < challengeCount_; ++i) {
    const Challenge& c = challenges_[i];
    Plan& plan = PlanFor(c.pieceIndex * kSlotsPerPiece + kTurnSlot);
    if (plan.done || plan.lapse) continue;
    if (plan.lastGestureFrame >= 0 && TurnedOn(c.piece)) {
      plan.done = true;
      continue;
    }
    if (!TurnDue(c, plan) || frame - plan.lastGestureFrame < kRetryFrames || !MayTurn(c, plan)) continue;
    // A jump or a slide about to be swiped goes first; the turn waits a few frames.
    if (DodgeDueWithin(frame, kSwipeFrames)) return false;
    plan.lastGestureFrame = frame;
    const bool left = (c.needed == Action::TurnLeft) != plan.mixUp;
    BeginGesture(left ? Action::TurnLeft : Action::TurnRight);
    return true;
  }
  return false;
}

bool Autopilot::WantsPower() const {
  const GameController& gc = *view_.controller;
  if (gc.IsTutorialMode && gc.TutorialID == TutorialLesson::Meter && !gc.tutorialPowerUsed) return true;
  // The meter has filled and made the power ready; one already running is left to run.
  const auto& power = gc.activePower();
  if (power == nullptr || power->Active) return false;
  const GamePlayer& r = *view_.runner;
  return r.PowerMeterThreshold() > 0 && r.PowerMeterPoints() >= static_cast<float>(r.PowerMeterThreshold());
}

// ------------------------------------------------------------------ the finger

void Autopilot::BeginGesture(Action action) {
  gesture_.action = action;
  gesture_.step = 0;
  gesture_.start = glm::vec2(view_.screenSize.x * 0.5f, view_.screenSize.y * 0.35f);
  gesture_.direction = ShapeOf(action).direction;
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

// The nearest coin or item ahead that a lean can reach, as its distance to the side of the
// route; none: the middle.
float Autopilot::ItemAhead(float reach) {
  for (int s = 0; s < routeCount_; ++s) {
    const RouteStep& step = route_[s];
    if (step.alternate || step.start > kItemFarthest) continue;
    PieceReading& reading = *step.reading;
    PlacedRunPiece* placed = reading.placed;
    if (placed == nullptr) continue;
    const auto& items = placed->Piece()->BonusItems;
    // Where each item lies along the route is read once; too many to keep are read each time.
    const bool keep = reading.pathRead && static_cast<int>(items.size()) <= kMaxItemSpots;
    if (keep && reading.itemsRead != static_cast<int>(items.size())) {
      reading.spotCount = 0;
      for (const LaidBonusItem& item : items) {
        ItemSpot spot;
        if (placed->RouteSpotOf(item.position, spot.along, spot.side)) reading.spots[static_cast<std::size_t>(reading.spotCount++)] = spot;
      }
      reading.itemsRead = static_cast<int>(items.size());
    }
    float nearest = kItemFarthest, lateral = 0.0f;
    bool found = false;
    const auto consider = [&](float along, float side) {
      const float ahead = step.start + along;
      if (ahead < kItemNearest || ahead >= nearest || std::fabs(side) > reach) return;
      nearest = ahead;
      lateral = side;
      found = true;
    };
    if (keep) {
      for (int i = 0; i < reading.spotCount; ++i) consider(reading.spots[static_cast<std::size_t>(i)].along, reading.spots[static_cast<std::size_t>(i)].side);
    } else {
      for (const LaidBonusItem& item : items) {
        float along = 0.0f, side = 0.0f;
        if (placed->RouteSpotOf(item.position, along, side)) consider(along, side);
      }
    }
    if (found) return lateral;
  }
  return 0.0f;
}

// Drops and walls to one side of the route (a ledge's edge) bound the lean: the feet keep off
// the drop, the body off the wall.
void Autopilot::KeepClearOfDrops(float& lateral) const {
  for (int i = 0; i < forecast_.HazardCount(); ++i) {
    const PieceHazard& h = forecast_.HazardAt(i).hazard;
    if (h.to < -kSideLookBehind || h.from > kSideLookAhead || (h.left <= 0.0f && h.right >= 0.0f)) continue;
    const float reach = (h.kind == PieceHazard::Kind::Water ? RunnerContacts::kFootRadius : RunnerContacts::kBodyRadius) +
                        kSideMargin;
    if (h.left > 0.0f) lateral = std::min(lateral, h.left - reach);
    if (h.right < 0.0f) lateral = std::max(lateral, h.right + reach);
  }
}

float Autopilot::LeanTarget() {
  float lateral = ItemAhead(kItemReach);
  KeepClearOfDrops(lateral);
  return std::clamp(lateral / kLeanMetres, -1.0f, 1.0f);
}

// Leans toward the coins and items ahead when nothing to the side is in the way, as a
// player's hands follow the coin lines; held flat otherwise.
void Autopilot::StepTilt() {
  const float target = view_.runner->OnTrackPiece != nullptr ? LeanTarget() : 0.0f;
  tilt_ += (target - tilt_) * 0.25f;
  FeedTilt();
}

void Autopilot::FeedTilt() {
  // The input leans by (sensitivity + 0.5) x gain x x|x| of the device's sideways gravity.
  const float sensitivity = view_.input != nullptr ? view_.input->Sensitivity() : 0.5f;
  const float gain = std::max((sensitivity + 0.5f) * 20.0f, 1e-3f);
  const float x = std::copysign(std::sqrt(std::min(std::fabs(tilt_) / gain, 1.0f)), tilt_);
  view_.feed->SetAcceleration(glm::vec3(x, 0.0f, -std::sqrt(std::max(1.0f - x * x, 0.0f))));
}

}  // namespace game
