/*
 * Chooses the track piece by piece from type definitions. Construction loads the tables for the
 * tunnel, the balloon and the current set into order_, which owns the definitions, while lookup_
 * finds them by type. ChooseNextTrackPiece serves queued pieces first; otherwise it turns the
 * distances in a TrackRunningState into ChoiceFlags, filters order_ through Passes and draws by
 * odds. RunningStateAfter works out the state that the following choice starts from. available_ is
 * scratch space shared by the choices and must be at least as long as order_.
 */
#include "track/track_builder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/kx.h"
#include "engine/random.h"
#include "track/track_settings.h"

namespace {

TrackBuilder* gSharedBuilder = nullptr;

bool KnownSet(int envset) { return envset >= 0 && envset <= 4; }

// A settings-driven weight must stay a usable, non-negative number.
float SaneOdds(float odds, float fallback) {
  // The weighted pick adds the odds up and subtracts them again, so one NaN or negative weight
  // would upset the draw for every candidate. Zero is let through.
  if (!std::isfinite(odds) || odds < 0.0f) {
    KX::WARN("Track: odds {0} from the settings is unusable; using {1}", odds, fallback);
    return std::max(0.0f, fallback);
  }
  return odds;
}

}  // namespace

// What one choice allows (the OK and due flags) and what it presses for (the force and want
// flags). Passes only reads them, so a second attempt can run on a relaxed copy.
struct TrackBuilder::ChoiceFlags {
  bool obstacleNow = false;
  bool turnOK = false;
  bool sideEntryDue = false;
  bool sideExitDue = false;
  bool forceTunnel = false;
  bool exitForTunnel = false;
  bool forceTurn = false;
  bool forceObstacle = false;
  bool forceExit = false;
  bool wantEnvsetJunction = false;
  bool turnLimitsLifted = false;
  bool envsetJunctionSetting = true;
  bool AnyForce() const { return forceTunnel || forceTurn || forceObstacle || forceExit || wantEnvsetJunction; }
};

// settings_ and gSharedBuilder are set before the tables load, since loading reads the settings.
// The builder made last is the shared one.
TrackBuilder::TrackBuilder(const TrackSettingsSource* settings) : settings_(settings ? settings : &SettingsTrackSource::Shared()) {
  gSharedBuilder = this;
  PopulatePieceTypes();
}

TrackBuilder::~TrackBuilder() {
  // A builder made later stays shared when an older one goes.
  if (gSharedBuilder == this) gSharedBuilder = nullptr;
}

TrackBuilder* TrackBuilder::SharedInstance() { return gSharedBuilder; }

// The order counts: AddDefinition keeps the first definition of a type, so the tunnel and balloon
// tables win over the set's own table.
void TrackBuilder::PopulatePieceTypes() {
  order_.clear();
  lookup_.fill(nullptr);
  if (settings_->GetBool("allow-environment-set-transition", true)) PopulateTunnelTransitionPieceTypes();
  if (settings_->GetBool("balloon-enabled", true)) PopulateBalloonPieceTypes();
  PopulateEnvironmentSetPieces(CurrentEnvironmentSetId());
  TrackSegment::PopulateSegmentDictionary();
}

// Adds to the definitions already there without removing a previous set; DeletePieceTypes does
// that.
void TrackBuilder::PopulateEnvironmentSetPieces(int envset) {
  switch (envset) {
    case 0: PopulateZuvazPieceTypes(); break;
    case 1: PopulateFHPieceTypes(); break;
    case 2: PopulateDFPieceTypes(); break;
    case 3: PopulateAMBPieceTypes(); break;
    case 4: PopulateCVPieceTypes(); break;
    default: break;
  }
  RebuildLookup();
}

void TrackBuilder::PopulateZuvazPieceTypes() { AddTable(TrackPieceTableReader::SetTablePath(0)); }
void TrackBuilder::PopulateFHPieceTypes() { AddTable(TrackPieceTableReader::SetTablePath(1)); }
void TrackBuilder::PopulateDFPieceTypes() { AddTable(TrackPieceTableReader::SetTablePath(2)); }
void TrackBuilder::PopulateAMBPieceTypes() { AddTable(TrackPieceTableReader::SetTablePath(3)); }
void TrackBuilder::PopulateCVPieceTypes() { AddTable(TrackPieceTableReader::SetTablePath(4)); }
void TrackBuilder::PopulateTunnelTransitionPieceTypes() { AddTable(TrackPieceTableReader::kTunnel); }
void TrackBuilder::PopulateBalloonPieceTypes() { AddTable(TrackPieceTableReader::kBalloon); }

void TrackBuilder::PopulateSimplifiedFHPieceTypes() {
  auto definition = std::make_unique<TrackPieceTypeDefinition>();
  definition->TrackType = PieceType::kTPStraightFlat;
  definition->EnvironmentSet = 1;
  definition->Environment = 0;
  definition->AddVariation("qix_fh_cliffs_straight_a");
  AddDefinition(std::move(definition));
}

void TrackBuilder::AddTable(std::string_view resourcePath) {
  const auto& table = TrackPieceTableReader::Load(resourcePath);
  const bool balloonEnabled = settings_->GetBool("balloon-enabled", true);
  const int current = CurrentEnvironmentSetId();
  for (const auto& row : table.rows) {
    if (row.condition == "balloon-enabled" && !balloonEnabled) continue;
    if (row.condition == "full-track-pieces" && LessTrackPieces) continue;
    auto definition = std::make_unique<TrackPieceTypeDefinition>(row.definition);
    // Passes admits only pieces of the same set as the previous one, so shared rows take on the
    // set being played.
    if (row.environmentSetIsCurrent) definition->EnvironmentSet = current;
    if (!row.oddsSetting.empty())
      definition->SelectionOdds = SaneOdds(settings_->GetFloat(row.oddsSetting, row.oddsDefault), row.oddsDefault);
    AddDefinition(std::move(definition));
  }
}

void TrackBuilder::AddDefinition(std::unique_ptr<TrackPieceTypeDefinition> definition) {
  const int slot = ToInt(definition->TrackType);
  // The last slot is refused too, so looking that type up gives null.
  if (slot < 0 || slot >= kPieceTypeCount - 1) return;
  if (lookup_[slot] != nullptr) {
    KX::ERROR("Track: {0} is defined twice; the first definition stays", PieceTypeName(definition->TrackType));
    return;
  }
  // The raw pointer stays good when order_ grows, since only the owning pointers move and not the
  // definitions.
  lookup_[slot] = definition.get();
  order_.push_back(std::move(definition));
}

void TrackBuilder::RebuildLookup() {
  lookup_.fill(nullptr);
  for (const auto& definition : order_) lookup_[ToInt(definition->TrackType)] = definition.get();
  // Resized and emptied with the definitions, so that no pointer to a deleted one is left behind.
  available_.assign(order_.size(), nullptr);
}

int TrackBuilder::CurrentEnvironmentSetId() const {
  // The setting is read with one default for every reader; without it the player's saved
  // set is the start (a saved set that changes must not make readers disagree).
  int chosen = environmentSetOverride;
  // An override of 0 or more wins, then the setting, then the saved set. A setting outside 0 to 4
  // does not fall back to the saved set but ends at set 1.
  if (chosen < 0) chosen = settings_->GetInt("starting-envset", kNoStartingSet);
  if (chosen == kNoStartingSet) chosen = savedEnvSet;
  if (KnownSet(chosen)) return chosen;
  KX::WARN("Track: environment set {0} is unknown; playing set 1", chosen);
  return 1;
}

const TrackPieceTypeDefinition* TrackBuilder::GetTypesFromTrackType(PieceType type) const {
  const int slot = ToInt(type);
  return slot >= 0 && slot < kPieceTypeCount ? lookup_[slot] : nullptr;
}

TrackPieceTypeDefinition* TrackBuilder::GetMutableTypesFromTrackType(PieceType type) {
  return const_cast<TrackPieceTypeDefinition*>(GetTypesFromTrackType(type));
}

std::vector<PieceType> TrackBuilder::GetPieceTypesKeys() const {
  std::vector<PieceType> keys;
  keys.reserve(order_.size());
  for (const auto& definition : order_) keys.push_back(definition->TrackType);
  return keys;
}

// Destroys the definitions, so a pointer fetched earlier, such as the one in a TrackRunningState,
// must not be used for a deleted type afterwards.
void TrackBuilder::DeletePieceTypes(const std::vector<PieceType>& types) {
  std::erase_if(order_, [&](const auto& definition) {
    return std::find(types.begin(), types.end(), definition->TrackType) != types.end();
  });
  RebuildLookup();
}

void TrackBuilder::FixupForTransitionExit() { available_.assign(order_.size(), nullptr); }

const std::string& TrackBuilder::GetPrefabNameFromTrackTypeDef(TrackPieceTypeDefinition* definition) const {
  static const std::string kNone;
  if (definition == nullptr || definition->Variations.empty()) return kNone;
  // The choice is stored in the definition, which is why it is taken as mutable. The returned
  // reference lives only as long as the definition does.
  definition->LastChosenVariation = definition->ChooseVariation();
  return definition->Variations[static_cast<std::size_t>(definition->LastChosenVariation)].first;
}

TrackSegment::IsDefined TrackBuilder::DefinedFilter() const {
  // The filter holds this builder by pointer and must not outlive it.
  return [this](PieceType type) { return GetTypesFromTrackType(type) != nullptr; };
}

// Each predicate answers false for a type without a definition, so callers may ask about pieces of
// a set that is not loaded.
#define AMBERTRAIL_TRACK_PREDICATE(Name, Expression)        \
  bool TrackBuilder::Name(PieceType t) const {             \
    const TrackPieceTypeDefinition* d = GetTypesFromTrackType(t); \
    return d != nullptr && (Expression);                   \
  }
// A junction counts as a left turn and as a right turn in the two side tests.
AMBERTRAIL_TRACK_PREDICATE(IsTurnType, d->IsTurn())
AMBERTRAIL_TRACK_PREDICATE(IsTurnLeftType, d->IsTurnLeft || d->IsJunction)
AMBERTRAIL_TRACK_PREDICATE(IsTurnRightType, d->IsTurnRight || d->IsJunction)
AMBERTRAIL_TRACK_PREDICATE(IsSlightType, d->IsSlight())
AMBERTRAIL_TRACK_PREDICATE(IsLedgeType, d->IsLedge())
AMBERTRAIL_TRACK_PREDICATE(IsObstacleType, d->IsObstacle())
AMBERTRAIL_TRACK_PREDICATE(IsSlightLeftType, d->IsSlightLeft)
AMBERTRAIL_TRACK_PREDICATE(IsSlightRightType, d->IsSlightRight)
AMBERTRAIL_TRACK_PREDICATE(IsSlideUnderType, d->IsSlideUnder)
AMBERTRAIL_TRACK_PREDICATE(IsJunctionType, d->IsJunction)
AMBERTRAIL_TRACK_PREDICATE(IsJumpOverType, d->IsJumpOver)
AMBERTRAIL_TRACK_PREDICATE(IsAttackingBaboonType, d->IsAttackingBaboon)
AMBERTRAIL_TRACK_PREDICATE(IsGapType, d->IsGap)
AMBERTRAIL_TRACK_PREDICATE(IsTransitionTunnelType, d->IsTransitionTunnel)
AMBERTRAIL_TRACK_PREDICATE(IsStumbleType, d->IsStumble)
AMBERTRAIL_TRACK_PREDICATE(IsNarrowType, d->IsNarrow)
AMBERTRAIL_TRACK_PREDICATE(IsAnyLeftLedgeType, d->IsLedgeLeft)
AMBERTRAIL_TRACK_PREDICATE(IsAnyRightLedgeType, d->IsLedgeRight)
AMBERTRAIL_TRACK_PREDICATE(IsCurveType, d->IsCurve)
AMBERTRAIL_TRACK_PREDICATE(IsMineType, d->IsMine)
AMBERTRAIL_TRACK_PREDICATE(IsStairType, d->IsStairs)
AMBERTRAIL_TRACK_PREDICATE(IsAnimatedType, d->IsAnimated)
AMBERTRAIL_TRACK_PREDICATE(IsEnemyType, d->IsEnemy)
AMBERTRAIL_TRACK_PREDICATE(IsBalloonType, d->IsBalloon)
AMBERTRAIL_TRACK_PREDICATE(IsBalloonJunctionType, d->IsBalloonJunction)
AMBERTRAIL_TRACK_PREDICATE(IsCloudsJunctionType, d->IsCloudsJunction)
#undef AMBERTRAIL_TRACK_PREDICATE

PieceType TrackBuilder::Record(PieceType type) {
  PieceHistory.push_back(type);
  while (PieceHistory.size() > kPieceHistoryLimit) PieceHistory.pop_front();
  return type;
}

// Tests one candidate d against the previous definition p, which may be null and then counts as
// set 0, environment 0. It changes nothing, so it can be run again with other flags. A high turn
// count stands for too many lefts, a low one for too many rights.
bool TrackBuilder::Passes(const TrackPieceTypeDefinition& d, const TrackPieceTypeDefinition* p,
                          const TrackRunningState& prev, const ChoiceFlags& f, int turn) const {
  const auto& c = Context;
  const int prevSet = p ? p->EnvironmentSet : 0;
  const int prevEnv = p ? p->Environment : 0;
  const bool prevIsEnvEnd = p && p->IsEnvironmentTransitionEnd();
  const bool isEnvSetJunction = d.TrackType == PieceType::kTPEnvSetJunction;
  const bool isBalloonJunction = d.TrackType == PieceType::kTPBalloonJunction;
  const bool plainLeft = d.IsTurnLeft && !d.IsJunction;
  const bool plainRight = d.IsTurnRight && !d.IsJunction;

  if (!d.AllowInRegularRotation) return false;
  if (!d.AllowWhenFastTravelling && (c.hasFastTravel || c.hasSuperBoost)) return false;
  if (d.EnvironmentSet != prevSet) return false;
  if (prev.LeadingToTransitionTunnel() && d.IsJunction) return false;
  // Balloon and environment set junctions are exempt from the limit on active junctions.
  if (!d.IsBalloonJunction && !isEnvSetJunction && d.IsJunction && ActiveJunctions >= MaxJunctions) return false;
  // The environment changes only through its transition pieces. From environment 0 a start piece
  // leads out once a side entry is due; after an end piece the same environment is refused and
  // only environment 0 may follow.
  if (d.Environment == prevEnv) {
    if (prevIsEnvEnd) return false;
  } else if (!((d.IsEnvironmentTransitionStart() && f.sideEntryDue) || (prevIsEnvEnd && d.Environment == 0))) {
    return false;
  }
  if ((prev.DistanceSinceLastBalloon < MinDistanceBetweenBalloons || c.hasBoost) && isBalloonJunction) return false;
  if (!f.sideEntryDue && d.IsEnvironmentTransitionStart()) return false;
  if (!f.sideExitDue && d.IsEnvironmentTransitionEnd()) return false;
  if (f.forceExit && !d.IsEnvironmentTransitionEnd()) return false;
  // The later parts of a compound piece never win the draw; they can come in through the queue.
  if (d.TrackCategory == TrackPieceTypeCategory::kTrackPieceCategoryCompoundPieceMiddle ||
      d.TrackCategory == TrackPieceTypeCategory::kTrackPieceCategoryCompoundPieceEnd)
    return false;
  if (d.DifficultyLevel > MaxTrackPieceDifficulty) return false;
  if (!f.turnOK && d.IsTurn()) return false;
  // At a count of 3 further lefts are refused, at -3 further rights, and junctions and slight
  // bends to that side with them.
  const bool leftLimit = turn >= 3 && !f.turnLimitsLifted;
  const bool rightLimit = turn <= -3 && !f.turnLimitsLifted;
  if (leftLimit && (d.IsTurnLeft || d.IsJunction || d.IsSlightLeft)) return false;
  if (rightLimit) {
    if (d.IsTurnRight || d.IsJunction || d.IsSlightRight) return false;
  } else if (prev.lastTurnType == 1 && plainLeft) {
    return false;
  }
  if (!leftLimit && prev.lastTurnType == -1 && plainRight) return false;
  if (!f.obstacleNow && d.IsObstacle()) return false;
  // A due tunnel admits nothing but its entrance; at other times, or under a super boost, the
  // entrance is refused.
  if (f.forceTunnel && !c.hasSuperBoost) {
    if (!d.IsEnvironmentSetTransitionStart()) return false;
  } else if (d.IsEnvironmentSetTransitionStart()) {
    return false;
  }
  // The lesser pressures give way to the tunnel, and each counts only while its own permission
  // holds; otherwise it would refuse every piece.
  if (!f.forceTunnel) {
    if (f.forceTurn && f.turnOK && !d.IsTurn()) return false;
    if (f.forceObstacle && f.obstacleNow && !d.IsObstacle()) return false;
    if (f.wantEnvsetJunction && f.turnOK && !isEnvSetJunction) return false;
  }
  // This junction is laid on request only, never by its odds alone.
  if (isEnvSetJunction && !(f.wantEnvsetJunction && f.envsetJunctionSetting)) return false;
  return true;
}

// The result is recorded in PieceHistory on every path. queueList may be null, in which case
// neither a debugging nor a random segment can be laid.
PieceType TrackBuilder::ChooseNextTrackPiece(const TrackRunningState& prev, std::vector<PieceType>* queueList,
                                             int turn) {
  auto& random = engine::GameRandom::Shared();
  LastCandidateCount = 0;
  // Step 1 and 2: queued pieces, then an authored debugging segment.
  if (queueList != nullptr && !queueList->empty()) {
    const PieceType next = queueList->front();
    queueList->erase(queueList->begin());
    return Record(next);
  }
  if (DebugTrackSegment != nullptr && !DebugTrackSegment->Pieces.empty() && queueList != nullptr) {
    queueList->insert(queueList->end(), DebugTrackSegment->Pieces.begin(), DebugTrackSegment->Pieces.end());
    const PieceType next = queueList->front();
    queueList->erase(queueList->begin());
    return Record(next);
  }

  // Step 3: what the previous piece allows.
  const auto& c = Context;
  const TrackPieceTypeDefinition* p = prev.definition ? prev.definition : GetTypesFromTrackType(prev.TrackType);
  const int prevEnv = p ? p->Environment : 0;
  ChoiceFlags f;
  bool obstacleOK = AllowObstacles && prev.DistanceSinceLastTurn >= MinDistanceAfterTurnForObstacle &&
                    prev.BackToBackObstacleCount < MaxBackToBackObstacles;
  if (prev.DistanceSinceLastObstacle < MinDistanceBetweenObstacles) {
    const int r = random.Range(1, 1000);
    // DoubleObstaclePercent is a fraction: at 0.2 a draw above 200 forbids the obstacle, so about
    // four in five close followers are turned down.
    if (static_cast<float>(r) > DoubleObstaclePercent * 1000.0f) obstacleOK = false;
  }
  const bool prevIsTurn = p != nullptr && p->IsTurn();
  f.turnOK = AllowTurns && prev.DistanceSinceLastTurn >= MinDistanceBetweenTurns;
  if (p != nullptr && p->IsObstacle()) f.turnOK = f.turnOK && AllowTurnAfterObstacle;
  // After a slight bend a real turn has to wait for the longer distance, except in set 2.
  if (p != nullptr && p->IsSlight() && CurrentEnvironmentSetId() != 2)
    f.turnOK = f.turnOK && prev.DistanceSinceLastTurn >= MaxDistanceBetweenTurns;
  const float sinceChange = prev.DistanceSinceLastEnvironmentChange;
  // Side zones are entered from environment 0 only, and each of environments 1, 2 and 9 has its
  // own least length before its exit is due.
  f.sideEntryDue = prevEnv == 0 && sinceChange > c.zones.Env0MinLength;
  f.sideExitDue = (prevEnv == 1 && sinceChange > c.zones.Env1MinLength) ||
                  (prevEnv == 2 && sinceChange > c.zones.Env2MinLength) ||
                  (prevEnv == 9 && sinceChange > c.zones.BalloonMinLength);
  // The way to a tunnel takes several choices. In a side zone the exit is asked for first; back in
  // environment 0 the tunnel is forced once the stretch since the change is long enough. Before
  // the distance to the tunnel is reached, only fast travel asks for the exit.
  if (c.switcherExists && c.wantNewEnvironmentSet && !c.hasSuperBoost && c.switcherInactive) {
    if (prev.DistanceSinceLastEnvsetJunction >= c.distanceToTunnel) {
      if (prevEnv != 0) {
        f.exitForTunnel = true;
        f.sideExitDue = true;
      } else if (sinceChange > c.distInEnvZeroBeforeSetChange) {
        f.forceTunnel = true;
      }
    } else {
      f.exitForTunnel = c.hasFastTravel;
      if (f.exitForTunnel) f.sideExitDue = true;
    }
  }
  f.obstacleNow = obstacleOK && !prevIsTurn;
  // Kept from before step 4, which may switch turnOK on for a junction; the second attempt needs
  // the real answer.
  const bool unforcedTurnOK = f.turnOK;

  // Step 4: pressure to turn, to set an obstacle or to offer another world.
  f.envsetJunctionSetting = settings_->GetBool("envset-junction", true);
  if (c.switcherInactive) {
    if (prevEnv == 0 && !f.sideEntryDue) {
      f.forceTurn = f.turnOK && prev.DistanceSinceLastTurn >= MaxDistanceBetweenTurns;
      f.forceObstacle = f.obstacleNow && prev.DistanceSinceLastObstacle >= MaxDistanceBetweenObstacles;
      if (prev.DistanceSinceLastEnvsetJunction >= MinDistanceBetweenEnvSetJunctions &&
          prev.DistanceSinceLastTurn > MinDistanceBetweenTurns && !c.hasFastTravel && !c.hasSuperBoost &&
          !prev.LeadingToTransitionTunnel() && c.locallyAvailableSets >= 2) {
        f.wantEnvsetJunction = f.envsetJunctionSetting;
      }
      if (f.wantEnvsetJunction) {
        // The junction outranks the other two pressures. Turns are allowed and the limits lifted,
        // because Passes could otherwise refuse the very piece that is wanted.
        f.forceTurn = f.forceObstacle = false;
        f.turnOK = true;
        f.turnLimitsLifted = true;
      }
      // With both set, a piece would have to be a turn and an obstacle at once, so a coin toss
      // drops one.
      if (f.forceTurn && f.forceObstacle) {
        if (random.Range(0, 2) == 0) f.forceTurn = false;
        else f.forceObstacle = false;
      }
    }
    // The random value is drawn only when the tests before it hold, so moving it would change the
    // sequence for later draws. DefinedFilter tells the segment code which types are loaded.
    if ((queueList == nullptr || queueList->empty()) && AllowTurns && AllowObstacles && prevEnv != 9 &&
        c.runnerOnPiece && random.Value() < TrackSegmentChance && queueList != nullptr) {
      TrackSegment::QueueSegmentWithEnvInfo(CurrentEnvironmentSetId(), c.runnerPieceEnvironment,
                                            MaxTrackPieceDifficulty, *queueList, DefinedFilter());
      if (!queueList->empty()) {
        const PieceType next = queueList->front();
        queueList->erase(queueList->begin());
        return Record(next);
      }
    }
  }

  // Step 5: a side zone that has lasted long enough must end.
  if (!f.forceTurn && !f.forceObstacle && !f.forceTunnel && f.sideExitDue && !f.wantEnvsetJunction) {
    if ((prevEnv == 0 && sinceChange > c.zones.Env0MaxLength) || (prevEnv == 1 && sinceChange > c.zones.Env1MaxLength) ||
        (prevEnv == 2 && sinceChange > c.zones.Env2MaxLength)) {
      f.forceExit = true;
    } else if (prevEnv != 0) {
      // Short of the maximum the exit is left to the odds, unless a tunnel waits for it; a
      // previous piece that is already the exit needs no second one.
      f.forceExit = f.exitForTunnel && !(p && p->IsEnvironmentTransitionEnd());
    }
  }

  // Step 6: candidates in dictionary order. When the pressure leaves nothing, choose again
  // without it rather than lay the previous piece twice.
  auto collect = [&](const ChoiceFlags& flags, float& totalOdds) {
    std::size_t count = 0;
    totalOdds = 0.0f;
    for (const auto& definition : order_) {
      if (!Passes(*definition, p, prev, flags, turn)) continue;
      available_[count++] = definition.get();
      totalOdds += definition->SelectionOdds;
    }
    return count;
  };
  if (available_.size() < order_.size()) available_.assign(order_.size(), nullptr);
  float totalOdds = 0.0f;
  std::size_t count = collect(f, totalOdds);
  if (count == 0 && f.AnyForce()) {
    // Only the pressures are taken off. The distances, limits and due flags still hold, and turnOK
    // returns to its value before the junction.
    ChoiceFlags relaxed = f;
    relaxed.forceTunnel = relaxed.forceTurn = relaxed.forceObstacle = relaxed.forceExit = false;
    relaxed.wantEnvsetJunction = false;
    relaxed.turnLimitsLifted = false;
    relaxed.turnOK = unforcedTurnOK;
    count = collect(relaxed, totalOdds);
  }
  LastCandidateCount = count;
  // Even the relaxed rules left nothing, so the previous type is repeated to keep the track going.
  if (count == 0) return Record(prev.TrackType);

  // Step 7: weighted pick; the first candidate stands in when the draw runs past the end.
  float x = random.Range(0.0f, totalOdds);
  std::size_t picked = 0;
  bool found = false;
  for (std::size_t i = 0; i < count && !found; ++i) {
    if (available_[i]->SelectionOdds > x) {
      picked = i;
      found = true;
    } else {
      x -= available_[i]->SelectionOdds;
    }
  }
  // Step 8: never the previous type twice while there is another.
  if (count >= 2 && available_[picked]->TrackType == prev.TrackType) {
    // The last candidate takes the repeated one's slot and the list shrinks by one. From A, B, C
    // with A repeated, C and B remain. This second draw is even and ignores the odds.
    --count;
    if (available_[count]->TrackType != prev.TrackType) available_[picked] = available_[count];
    picked = static_cast<std::size_t>(random.Range(0, static_cast<int>(count)));
  }
  return Record(available_[picked]->TrackType);
}

// Builds the state after a piece of the given length: each distance returns to 0 on its own kind
// of piece and otherwise grows by length. lastTurnType is carried over unchanged, even when the
// piece is a turn.
TrackRunningState TrackBuilder::RunningStateAfter(const TrackRunningState& p, PieceType type, float length,
                                                  bool runnerOnTunnelMiddle) const {
  TrackRunningState n;
  n.TrackType = type;
  n.definition = GetTypesFromTrackType(type);
  n.lastTurnType = p.lastTurnType;
  const auto* d = n.definition;
  const bool isTurn = d && d->IsTurn();
  const bool isObstacle = d && d->IsObstacle();
  const bool prevObstacle = p.definition && p.definition->IsObstacle();
  const bool envChange = d && (d->IsEnvironmentTransitionStart() || d->IsEnvironmentTransitionEnd());
  const bool balloonMark = type == PieceType::kTPBalloonJunction || type == PieceType::kTPBalloonExit ||
                           type == PieceType::kTPBalloonFall;
  n.DistanceSinceLastTurn = isTurn ? 0.0f : p.DistanceSinceLastTurn + length;
  n.DistanceSinceLastObstacle = isObstacle ? 0.0f : p.DistanceSinceLastObstacle + length;
  // Counts the repeats, not the obstacles: three in a row give 0, 1 and 2, so a
  // MaxBackToBackObstacles of 1 lets two stand together.
  n.BackToBackObstacleCount = isObstacle && prevObstacle ? p.BackToBackObstacleCount + 1 : 0;
  n.DistanceSinceLastEnvironmentChange = envChange ? 0.0f : p.DistanceSinceLastEnvironmentChange + length;
  n.DistanceSinceLastBalloon = balloonMark ? 0.0f : p.DistanceSinceLastBalloon + length;
  if (type == PieceType::kTPEnvSetJunction) n.DistanceSinceLastEnvsetJunction = 0.0f;
  else n.DistanceSinceLastEnvsetJunction = runnerOnTunnelMiddle ? 0.0f : p.DistanceSinceLastEnvsetJunction + length;
  // An entrance clears the destination to -1; other pieces pass it on.
  n.TransitionTunnelDestinationId =
      type == PieceType::kTPTransitionTunnelEntrance ? -1 : p.TransitionTunnelDestinationId;
  return n;
}
