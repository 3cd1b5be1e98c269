/*
 * Moves a run into another environment set in steps that two drivers share. The runner's piece
 * changes ask for the change, begin it at the tunnel entrance, start the routine and finish it
 * after the exit; the routine does the slow work between, waiting on frames and fog. Both read and
 * write _transitionState, the destination id and routine_, and each piece-change step fires only
 * in the state the one before it left behind. A restart inside the tunnel takes another way out:
 * it stops the routine and rebuilds the tables for a single set.
 */
#include "run/environment_set_switcher.h"

#include <algorithm>

#include "common/kx.h"
#include "engine/component_registry.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/prefab_library.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/object_pool.h"
#include "engine/pool_manager.h"
#include "engine/render_state.h"
#include "engine/text_format.h"
#include "profile/game_profile.h"
#include "run/game_controller.h"
#include "run/game_player.h"
#include "run/material_quality.h"
#include "run/run_hud.h"
#include "run/run_piece.h"
#include "run/run_profile.h"
#include "run/run_track.h"
#include "run/cv_skybox_fireworks.h"
#include "run/tunnel_fog.h"
#include "track/environment_set_manager.h"
#include "track/piece_model_paths.h"
#include "track/track_builder.h"
#include "track/track_piece.h"
#include "track/track_piece_world.h"
#include "track/track_run_sync.h"

EnvironmentSetSwitcher* EnvironmentSetSwitcher::SharedInstance = nullptr;
EnvironmentSetSwitcher::StateChangeEvent EnvironmentSetSwitcher::onEnvironmentStateChangeEvent;

namespace {

constexpr std::string_view kMeshPool = "TrackMesh";
// While a change is wanted the gem spacing shrinks this much per piece laid; otherwise 2.
constexpr float kDistanceSubtractedWhileWanted = 3000.0f;
constexpr float kDistanceSubtractedNormally = 2.0f;

// The banner's picture of each destination.
std::string_view DestinationIcon(int setId) {
  switch (setId) {
    case 1: return "icon_map_fernholm";
    case 2: return "icon_map_darkforest";
    case 3: return "icon_map_vorkiecountry";
    case 4: return "icon_location_corvale";
    default: return "";
  }
}

// The tunnel's and the balloon's materials come with every set.
constexpr std::string_view kSharedMaterials[] = {
    "Qix/Materials/qix_tt_master_opaque",           "Qix/Materials/qix_tt_master_fade_road_fog",
    "Qix/Materials/qix_tt_master_fade_bricks_fog",  "Qix/Materials/qix_tt_master_opaque_spinning_fog",
    "Qix/Materials/qix_tt_master_decals_spinning",  "Qix/Materials/qix_tt_master_alpha",
    "Qix/Materials/qix_tt_master_opaquefade_spinning_fog", "Qix/Materials/qix_tt_master_decalsFade_spinning",
    "Qix/Materials/qix_bc_master_opaque_fog",       "Qix/Materials/qix_bc_master_decals_fog",
    "Qix/Materials/qix_bc_master_alpha_fog",        "Qix/Materials/qix_bc_master_alpha_decals_fog",
};

// With no shared profile the values come from a default-built one. It is static, so the returned
// reference stays valid either way.
const GameProfile& ProfileValues() {
  static const GameProfile kDefaults;
  const GameProfile* shared = GameProfile::SharedInstance();
  return shared != nullptr ? *shared : kDefaults;
}

}  // namespace

EnvironmentSetSwitcher::EnvironmentSetSwitcher(const Links& links) : links_(links) {
  SharedInstance = this;
  // The callback captures this object, so the destructor has to clear it. With 300 reported from
  // the end of the runner's piece and 20 still to run on it, 320 remain; at a real distance of
  // 1000 the tunnel is expected at 1320.
  TrackPieceWorld::Shared().onTunnelDistance = [this](float fromRunnersPieceEnd) {
    if (!wantNewEnvSet || links_.controller == nullptr) return;
    // The track measures from the end of the runner's piece; the runner still has the rest of
    // that piece to run first.
    const float remaining = fromRunnersPieceEnd + (links_.runner != nullptr ? links_.runner->DistanceLeftOnPiece() : 0.0f);
    // The bar goes on from its present fill rather than starting again. Started at 1000 with the
    // first estimate of 1000, it stands at 0.25 at 1250; revised there to 500 remaining, it shows
    // 0.25 + 0.75 * 0.5 = 0.625 at 1500.
    progress_.Revise(links_.controller->RealDistanceTraveled(), remaining);
    expectedTunnelDistance_ = links_.controller->RealDistanceTraveled() + remaining;
    if (links_.controller->Hud != nullptr) links_.controller->Hud->SetEstimatedDistanceLeft(remaining);
  };
}

EnvironmentSetSwitcher::~EnvironmentSetSwitcher() {
  // The routine works on this object's members, so it must not resume after the object is gone.
  if (routine_ != 0) engine::Engine::Shared().routines().Stop(routine_);
  TrackPieceWorld::Shared().onTunnelDistance = nullptr;
  // A switcher built later may have taken the shared place already; only the current holder clears
  // it.
  if (SharedInstance == this) SharedInstance = nullptr;
}

engine::EventToken EnvironmentSetSwitcher::RegisterForOnEnvironmentStateChange(StateChangeEvent::Handler handler) {
  return onEnvironmentStateChangeEvent.Subscribe(std::move(handler), this);
}

void EnvironmentSetSwitcher::UnRegisterForOnEnvironmentSet(engine::EventToken token) {
  onEnvironmentStateChangeEvent.Unsubscribe(token);
}

bool EnvironmentSetSwitcher::IsInactive() {
  return SharedInstance == nullptr || SharedInstance->_transitionState == SwitchState::inactive;
}

// Refused during a change, because the routine reads the destination again after its waits. This
// sets the id alone and asks for no change: a tunnel entered while none is wanted replaces it with
// a fallback.
bool EnvironmentSetSwitcher::SetDestinationEnvironmentSet(int destination) {
  if (IsActive()) return false;
  destinationEnvironmentSetId = destination;
  return true;
}

float EnvironmentSetSwitcher::Now() const {
  return static_cast<float>(engine::Engine::Shared().time().timeAsDouble());
}

// The new state is stored and a finished change is counted before the event goes out, so handlers
// that look back at the switcher find both up to date.
void EnvironmentSetSwitcher::SetState(SwitchState state) {
  _transitionState = state;
  // A journey ends as the change begins: the tunnel takes the runner the rest of the way.
  if (state != SwitchState::inactive && links_.runner != nullptr && links_.runner->HasFastTravel)
    links_.runner->EndFastTravel();
  if (state == SwitchState::finished) CountFinishedChange();
  onEnvironmentStateChangeEvent.Raise(state, destinationEnvironmentSetId);
}

float EnvironmentSetSwitcher::TunnelBufferDistance() const {
  return links_.manager->CurrentEnvironmentSet().TunnelBufferDistance;
}

float EnvironmentSetSwitcher::DistanceToTunnel() const {
  return links_.builder != nullptr ? links_.builder->Context.distanceToTunnel : 800.0f;
}

// ---------------------------------------------------------------- requests

void EnvironmentSetSwitcher::RequestEnvironmentSetChange(int destination) {
  // The destination must be on the device and differ from the set in force. A refusal leaves
  // wantNewEnvSet as it was, which the caller uses to tell whether its request was accepted.
  // Another valid request made before the tunnel is entered replaces the destination and starts
  // the banner again from empty.
  const int current = links_.manager->CurrentEnvironmentSetId();
  if (IsActive()) return;
  if (!links_.manager->IsLocallyAvailable(destination) || destination == current) {
    KX::ERROR("Environment switch: set {0} cannot be reached from set {1}; no change", destination, current);
    // A journey to nowhere ends as its boost.
    if (links_.runner != nullptr && links_.runner->HasFastTravel) links_.runner->EndFastTravel();
    return;
  }
  originEnvironmentSetId = current;
  destinationEnvironmentSetId = destination;
  wantNewEnvSet = true;
  // This stays in force until finishTransition or Reset puts the normal value back.
  TrackPiece::distSubtractedPerPieceAdded = kDistanceSubtractedWhileWanted;
  ShowBanner();
}

void EnvironmentSetSwitcher::ShowBanner() {
  GameController* c = links_.controller;
  if (c == nullptr) return;
  // The measuring starts even without a HUD, from the runner's present distance and with the
  // default estimate, until the track reports where the tunnel really is.
  progress_.Start(c->RealDistanceTraveled());
  if (c->Hud == nullptr) return;
  c->Hud->ShowEnvProgress(DestinationIcon(destinationEnvironmentSetId),
                          links_.manager->ForId(destinationEnvironmentSetId).Title);
  c->Hud->SetEnvProgress(0.0f);
}

// This withdraws the wish only; a change already under way keeps its state and its routine. The
// flag is read before it is cleared, so the banner is hidden only if a change was wanted.
void EnvironmentSetSwitcher::CancelEnvironmentSetChange() {
  const bool shown = wantNewEnvSet;
  wantNewEnvSet = false;
  if (shown && links_.controller != nullptr && links_.controller->Hud != nullptr) links_.controller->Hud->HideEnvProgress();
}

void EnvironmentSetSwitcher::Step() {
  if (!wantNewEnvSet || links_.controller == nullptr || links_.controller->Hud == nullptr) return;
  links_.controller->Hud->SetEnvProgress(progress_.Fraction(links_.controller->RealDistanceTraveled()));
}

void EnvironmentSetSwitcher::Reset() {
  // A run restarted inside the tunnel must not keep a half-changed world.
  if (IsActive()) AbortTransition();
  // The abort has to come before this and the lines below. It passes through the finished state,
  // which adds a visited set and a transition, and it may put another set in force; the list and
  // the counter are then restarted from that set.
  CancelEnvironmentSetChange();
  firstTransition = true;
  TrackPiece::distSubtractedPerPieceAdded = kDistanceSubtractedNormally;
  if (links_.fog != nullptr) links_.fog->Reset();
  setsVisited_.assign(1, links_.manager->CurrentEnvironmentSetId());
  transitionsThisRun_ = 0;
}

int EnvironmentSetSwitcher::RunStartsIn(int wanted) {
  const int start = links_.manager->UsableStartingSet(wanted);
  // When the manager answers kNoSet, the set in force stays as it is, and the caller gets kNoSet
  // back.
  if (start != EnvironmentSetManager::kNoSet) PutSetInForce(start);
  setsVisited_.assign(1, start);
  SpawnSky(links_.manager->ForId(start));
  if (links_.controller != nullptr) links_.controller->NeededSkyBox = start;
  return start;
}

// ---------------------------------------------------------------- the runner's pieces

void EnvironmentSetSwitcher::ChangedOnTrackPiece(RunPiece* oldPiece, RunPiece* newPiece) {
  // The checks below run in order, and one piece change can pass more than one: reaching the
  // entrance begins the transit, and the next check can start the routine in the same call if
  // nothing but tunnel lies behind.
  if (newPiece == nullptr) return;
  if (links_.fog != nullptr) {
    links_.fog->SetRunnerPiece(newPiece);
    links_.fog->OnPieceReached(newPiece->TrackType());
  }
  // Down the tunnel branch of an environment-set junction: the change is asked for.
  if (oldPiece != nullptr && oldPiece->TrackType() == PieceType::kTPEnvSetJunction && !wantNewEnvSet && !IsActive() &&
      newPiece->TransitionTunnelDestinationId() >= 0) {
    // The enclosing condition let us in with wantNewEnvSet false, so finding it true afterwards
    // proves that the request was accepted. Only then, and only before the run's first finished
    // change, is the difficulty distance lowered.
    RequestEnvironmentSetChange(newPiece->TransitionTunnelDestinationId());
    GameController* c = links_.controller;
    if (wantNewEnvSet && firstTransition && c != nullptr)
      c->SetDifficultyDistanceTraveled(c->DifficultyDistanceTraveled() - ProfileValues().EnvSignDifficultyReduction);
  }
  if (newPiece->TrackType() == PieceType::kTPTransitionTunnelEntrance) {
    // The deletion time is counted from the entrance, so it includes the wait for the origin's
    // pieces to fall away behind the runner.
    startDeleteTime = Now();
    if (links_.controller != nullptr && links_.controller->Hud != nullptr) links_.controller->Hud->HideEnvProgress();
    if (!IsActive()) BeginTransit();
  }
  // The runner is inside the tunnel and nothing of the origin lies behind it.
  if (_transitionState == SwitchState::waitingToBeAbleToDeletePools && newPiece->IsTransitionTunnel() &&
      OnlyTunnelBehind(newPiece))
    StartTransition();
  // The routine must have ended first. Leaving the exit piece is the usual end; arriving on any
  // piece outside the tunnel also counts, which covers a way out without an exit piece. If the
  // routine is still running at this change, a later arrival outside the tunnel finishes it.
  if (_transitionState == SwitchState::waitingToExitTunnel && oldPiece != nullptr && RunnerLeftTunnelWay() &&
      (oldPiece->TrackType() == PieceType::kTPTransitionTunnelExit || !newPiece->IsTransitionTunnel()))
    finishTransition();
}

void EnvironmentSetSwitcher::BeginTransit() {
  // A tunnel entered with nowhere valid to go leads back into a set that can be played.
  const int current = links_.manager->CurrentEnvironmentSetId();
  // The fallback is the set in force if it is available, otherwise the first built-in one. Origin
  // and destination can then be the same set, and the tunnel simply leads back to it.
  if (!wantNewEnvSet || !links_.manager->IsLocallyAvailable(destinationEnvironmentSetId)) {
    const int fallback = links_.manager->IsLocallyAvailable(current) ? current : links_.manager->FirstBuiltInSetId();
    KX::ERROR("Environment switch: the tunnel was entered without a set to reach; leading back into set {0}", fallback);
    originEnvironmentSetId = current;
    destinationEnvironmentSetId = fallback;
  }
  // Until the destination's table is in, an abort must return to the origin; PopulateDestination
  // turns this over.
  destinationPopulated_ = false;
  timeSpentPerState.fill(0.0f);
  SetState(SwitchState::waitingToBeAbleToDeletePools);
}

// Walks the chain back from the given piece to its oldest neighbour. A single piece of another
// kind makes the answer false, since the routine is about to remove the origin's models; a piece
// with nothing behind it gives true.
bool EnvironmentSetSwitcher::OnlyTunnelBehind(const RunPiece* piece) const {
  for (const RunPiece* behind = piece->PreviousTrackPiece(); behind != nullptr; behind = behind->PreviousTrackPiece())
    if (!behind->IsTransitionTunnel()) return false;
  return true;
}

// An id of 0 means no routine was started. Otherwise the routine has to have run to its end, past
// the start of the fog's fade-out.
bool EnvironmentSetSwitcher::RunnerLeftTunnelWay() const { return routine_ == 0 || !engine::Engine::Shared().routines().IsRunning(routine_); }

// ---------------------------------------------------------------- the transition routine

void EnvironmentSetSwitcher::StartTransition() {
  routine_ = engine::Engine::Shared().routines().Start(nullptr, TransitionRoutine());
}

engine::Routine EnvironmentSetSwitcher::TransitionRoutine() {
  // Leaving the waiting state at once keeps later piece changes from starting a second routine.
  SetState(SwitchState::deletingPools);
  // From here on the banner's bar is no longer fed and reports of the tunnel's distance are
  // ignored.
  wantNewEnvSet = false;
  // The origin's models leave one variation a frame, so no frame pays for the whole set (in
  // this routine itself: a child routine would outlive a stop of this one).
  const OriginContent leaving = CollectOriginContent();
  // The names are copies held by the routine itself, so they outlast the waits. Thirty variations
  // take thirty frames.
  for (const std::string& name : leaving.variations) {
    RemoveModel(name);
    co_await engine::NextFrame();
  }
  links_.builder->DeletePieceTypes(leaving.types);
  timeSpentPerState[static_cast<std::size_t>(SwitchState::deletingPools)] = Now() - startDeleteTime;
  // Behind the whiteout the origin's content goes.
  TrackPieceWorld::Shared().TrackMaterials = {};
  TrackPieceWorld::Shared().TrackFadeMaterials = {};
  links_.fog->WhiteoutFadeIn(0.2f, 1.0f, true);
  // Nothing of the table swap below starts until the fog is at full density. The wait has no time
  // limit, so it relies on the fade reaching 1.0.
  co_await engine::WaitUntil([this] { return links_.fog->FogDensity() >= 1.0f; });
  // The origin's bundle is released, then what nothing references any more.
  co_await engine::NextFrame();
  co_await engine::NextFrame();
  SetState(SwitchState::loadingAssetBundle);
  // Many frames have passed since the entrance checked this, so it is checked again just before
  // loading. The origin is the first fallback, then the first built-in set.
  if (!links_.manager->IsLocallyAvailable(destinationEnvironmentSetId)) {
    const int fallback = links_.manager->IsLocallyAvailable(originEnvironmentSetId) ? originEnvironmentSetId
                                                                                   : links_.manager->FirstBuiltInSetId();
    KX::ERROR("Environment switch: set {0} is no longer on the device; loading set {1}", destinationEnvironmentSetId,
              fallback);
    destinationEnvironmentSetId = fallback;
  }
  PopulateDestination();
  links_.fog->WhiteoutFadeOut(1.0f);
  co_await engine::WaitForSeconds(4.0f);
  // A second whiteout covers AddNewObjects, which changes sky and materials and warms the pools
  // without giving up a frame in between.
  links_.fog->WhiteoutFadeIn(0.2f, 1.0f, true);
  co_await engine::WaitUntil([this] { return links_.fog->FogDensity() >= 1.0f; });
  AddNewObjects();
  links_.fog->WhiteoutFadeOut(1.0f);
  // The exit has to be queued before the wait below, which ends when the runner stands on it.
  QueueExit();
  // A missing runner or piece also ends the wait; otherwise the routine would never finish and the
  // change would stay open.
  co_await engine::WaitUntil([this] {
    const RunPiece* on = links_.runner != nullptr ? links_.runner->OnTrackPiece : nullptr;
    return on == nullptr || on->TrackType() == PieceType::kTPTransitionTunnelExit || !on->IsTransitionTunnel();
  });
  links_.fog->StartFogFadeOut();
}

// Tunnel and balloon types are left out because they serve every set, and the runner is inside the
// tunnel while the rest is removed. Types without a definition are skipped.
EnvironmentSetSwitcher::OriginContent EnvironmentSetSwitcher::CollectOriginContent() const {
  OriginContent content;
  for (PieceType type : links_.builder->GetPieceTypesKeys()) {
    const TrackPieceTypeDefinition* d = links_.builder->GetTypesFromTrackType(type);
    if (d == nullptr || d->IsTransitionTunnel || d->IsBalloon) continue;
    content.types.push_back(type);
    for (const auto& [name, weight] : d->Variations) content.variations.push_back(name);
  }
  return content;
}

void EnvironmentSetSwitcher::RemoveModel(const std::string& variation) {
  std::string path;
  // The path is copied before the entry is erased, because erasing makes the iterator invalid. A
  // name missing from the map gets its path from the template instead.
  if (const auto known = TrackPiece::prefabNameToFullPath.find(variation); known != TrackPiece::prefabNameToFullPath.end()) {
    path = known->second;
    TrackPiece::prefabNameToFullPath.erase(known);
  } else {
    path = PieceModelPaths::Fill(PieceModelPaths::FERNHOLT_PREFAB_PATH, variation);
  }
  if (engine::ObjectPool* pool = engine::Engine::Shared().pools().Find(kMeshPool)) pool->RemoveTemplate(path);
  TrackPiece::loaded_prefabs.erase(path);
}

// The manager and the builder each keep their own idea of the current set; changing both here
// keeps them in agreement.
void EnvironmentSetSwitcher::PutSetInForce(int setId) {
  links_.manager->SetCurrentEnvironmentSet(setId);
  links_.builder->environmentSetOverride = setId;
}

void EnvironmentSetSwitcher::PopulateDestination() {
  PutSetInForce(destinationEnvironmentSetId);
  // The tunnel's and the balloon's rows were laid for the origin; the balloon's belong to the
  // new set from here on (the entrance's once the runner is out).
  for (PieceType type : links_.builder->GetPieceTypesKeys()) {
    // Only balloon rows still marked with the origin are moved, so rows carrying another set's id
    // keep it.
    TrackPieceTypeDefinition* d = links_.builder->GetMutableTypesFromTrackType(type);
    if (d != nullptr && d->IsBalloon && d->EnvironmentSet == originEnvironmentSetId)
      d->EnvironmentSet = destinationEnvironmentSetId;
  }
  links_.builder->PopulateEnvironmentSetPieces(destinationEnvironmentSetId);
  // From here an abort keeps the destination instead of going back to the origin.
  destinationPopulated_ = true;
}

void EnvironmentSetSwitcher::AddNewObjects() {
  const float start = Now();
  const EnvironmentSetData& set = links_.manager->ForId(destinationEnvironmentSetId);
  TrackPiece::WarmPrefabs();
  if (links_.controller != nullptr) links_.controller->NeededSkyBox = destinationEnvironmentSetId;
  SpawnSky(set);
  loadNewTrackMaterial(set);
  ReloadEnvAudio(set);
  // The state is raised after the sky, the materials and the music name are in place, so a handler
  // that reads them gets the new set's.
  SetState(SwitchState::addingNewPools);
  TrackPiece::WarmPools();
  links_.builder->FixupForTransitionExit();
  timeSpentPerState[static_cast<std::size_t>(SwitchState::addingNewPools)] = Now() - start;
}

void EnvironmentSetSwitcher::QueueExit() {
  TrackPieceTypeDefinition* exit = links_.builder->GetMutableTypesFromTrackType(PieceType::kTPTransitionTunnelExit);
  startWaitingToExitTunnelTime = Now();
  RunTrack* track = links_.controller != nullptr ? links_.controller->Track : nullptr;
  // Follows the links forward from the runner's piece to the last one laid. Without a runner or a
  // piece this stays null, and only the way out is queued.
  RunPiece* last = links_.runner != nullptr ? links_.runner->OnTrackPiece : nullptr;
  while (last != nullptr && last->NextTrackPiece() != nullptr) last = last->NextTrackPiece();
  PieceType out = PieceType::kTPTransitionTunnelExit;
  if (exit != nullptr) {
    // The exit belongs to a set only for the length of the change; finishTransition puts it back
    // to -1.
    exit->EnvironmentSet = destinationEnvironmentSetId;
  } else {
    // Without an exit the way out is the new set's first piece after a tunnel, so the tunnel
    // still ends.
    out = links_.builder->GetTypesFromTrackType(PieceType::kTPAfterTunnelTransitionExit) != nullptr
              ? PieceType::kTPAfterTunnelTransitionExit
              : PieceType::kTPStraightFlatIntro;
    KX::ERROR("Environment switch: the tunnel has no exit piece; leaving it through {0}", PieceTypeName(out));
  }
  if (track != nullptr) {
    // Whatever was queued before is dropped. If the last piece is of type X, the queue becomes X
    // followed by the way out.
    std::vector<PieceType>& queue = track->QueuedPiecesToAdd();
    queue.clear();
    if (last != nullptr) queue.push_back(last->TrackType());
    queue.push_back(out);
  }
  // Set last, so handlers find the queue filled. This state also lets the next piece changes end
  // the transition.
  SetState(SwitchState::waitingToExitTunnel);
}

// ---------------------------------------------------------------- the end of a change

void EnvironmentSetSwitcher::finishTransition() {
  if (TrackPieceTypeDefinition* exit = links_.builder->GetMutableTypesFromTrackType(PieceType::kTPTransitionTunnelExit))
    exit->EnvironmentSet = -1;
  GameController* c = links_.controller;
  // Only the first change of a run eases the difficulty, so the flag is cleared after this test.
  if (firstTransition && c != nullptr)
    c->SetDifficultyDistanceTraveled(c->DifficultyDistanceTraveled() - ProfileValues().TransitionEndDifficultyReduction);
  firstTransition = false;
  if (TrackPieceTypeDefinition* entrance =
          links_.builder->GetMutableTypesFromTrackType(PieceType::kTPTransitionTunnelEntrance))
    entrance->EnvironmentSet = destinationEnvironmentSetId;
  timeSpentPerState[static_cast<std::size_t>(SwitchState::waitingToExitTunnel)] = Now() - startWaitingToExitTunnelTime;
  // The routine has already ended when this is reached, so the id is forgotten without a stop.
  routine_ = 0;
  // Finished counts the change and tells the handlers while the switcher is still active, so a
  // request made from such a handler is refused; inactive then opens it to new ones.
  SetState(SwitchState::finished);
  SetState(SwitchState::inactive);
  TrackPiece::distSubtractedPerPieceAdded = kDistanceSubtractedNormally;
}

void EnvironmentSetSwitcher::CountFinishedChange() {
  // The run's own counters move in every case, even where the checks below keep the change out of
  // the statistics.
  transitionsThisRun_ += 1;
  setsVisited_.push_back(destinationEnvironmentSetId);
  GameController* c = links_.controller;
  if (c == nullptr || c->Stats == nullptr) return;
  const bool alive = links_.runner != nullptr && !links_.runner->IsDead;
  // In the tutorial a living runner's change adds nothing to the statistics.
  if (c->IsTutorialMode && alive) return;
  c->Stats->AddToGenericStat("EnvironmentSwitch", 1.0f);
  c->Stats->AddToGenericStat("ExitLocation", 1.0f);
  // Reaching the new world, and leaving the old one by its number (the statistics name five).
  c->Stats->AddToGenericStat("ReachLocation", 1.0f);
  // An origin of 3 adds to TravelFromEnv3; an origin outside 1 to 5, such as the initial -1, adds
  // to none.
  if (originEnvironmentSetId >= 1 && originEnvironmentSetId <= 5) {
    c->Stats->AddToGenericStat(engine::Format("TravelFromEnv{0}", originEnvironmentSetId), 1.0f);
  }
  c->Stats->LogEnvironmentVisited(destinationEnvironmentSetId);
}

void EnvironmentSetSwitcher::AbortTransition() {
  // Stopped first, so the routine cannot go on deleting or adding content while the tables are
  // rebuilt.
  if (routine_ != 0) engine::Engine::Shared().routines().Stop(routine_);
  routine_ = 0;
  // Stopped before the destination's table came in, the run returns to the origin; stopped after
  // it, the run keeps the destination. If the choice is no longer available, the first built-in
  // set takes its place.
  int chosen = destinationPopulated_ ? destinationEnvironmentSetId : originEnvironmentSetId;
  if (!links_.manager->IsLocallyAvailable(chosen)) chosen = links_.manager->FirstBuiltInSetId();
  KX::ERROR("Environment switch: the run restarted in the tunnel ({0}); the world is rebuilt in set {1}",
            SwitchStateName(_transitionState), chosen);
  PutSetInForce(chosen);
  // The tunnel's queued pieces belong to the change: left queued, they would open the next
  // run with a tunnel that never ends.
  if (links_.controller != nullptr && links_.controller->Track != nullptr) links_.controller->Track->QueuedPiecesToAdd().clear();
  links_.builder->QueuedPiecesToAdd.clear();
  // Whole tables for the set in force: the tunnel's, the balloon's and the set's own.
  links_.builder->PopulatePieceTypes();
  TrackPiece::WarmPrefabs();
  TrackPiece::WarmPools();
  // Written before the states are raised, so the event and the list of visited sets name the set
  // really in force.
  destinationEnvironmentSetId = chosen;
  wantNewEnvSet = false;
  SetState(SwitchState::finished);
  SetState(SwitchState::inactive);
}

// ---------------------------------------------------------------- look and sound

void EnvironmentSetSwitcher::loadNewTrackMaterial(const EnvironmentSetData& set) {
  // Without a controller the materials are resolved for generation 14.
  const int generation = links_.controller != nullptr ? static_cast<int>(links_.controller->GetDeviceGeneration()) : 14;
  loadedMaterials_.clear();
  for (const std::string* path : {&set.OpaqueMaterialPath, &set.FadeOutMaterialPath, &set.DecalMaterialPath,
                                  &set.DecalFadeOutMaterialPath, &set.Extra1MaterialPath, &set.Extra1FadeMaterialPath,
                                  &set.Extra2MaterialPath, &set.Extra2FadeMaterialPath})
    if (!path->empty()) loadedMaterials_.push_back(MaterialQuality::Resolve(*path, generation));
  // The shared materials are added under their own names, without going through the quality lookup
  // that the set's paths pass.
  for (std::string_view shared : kSharedMaterials) loadedMaterials_.emplace_back(shared);
}

void EnvironmentSetSwitcher::ReloadEnvAudio(const EnvironmentSetData& set) { AddNewMusicResource(set); }

// This only records the clip's name; nothing is played here.
void EnvironmentSetSwitcher::AddNewMusicResource(const EnvironmentSetData& set) { nextMusicClip = set.MusicFile; }

void EnvironmentSetSwitcher::SpawnSky(const EnvironmentSetData& set) {
  engine::Engine& engine = engine::Engine::Shared();
  engine::Material& sky = engine.render().GetMaterial("Sky");
  sky.SetColor("_TopColor", set.SkyTopColor);
  sky.SetColor("_HorizonColor", set.SkyHorizonColor);
  // The set's sky object (the castle's fireworks) when its content has one; the last set's
  // goes with its set.
  if (engine::GameObject* old = skyObject_.Get(); old != nullptr && !old->IsPendingDestroy()) engine.scene().Destroy(*old);
  // Emptied before the early return below, so a set without a sky object leaves no handle to the
  // last one.
  skyObject_ = {};
  const std::string path = std::string(kSkyFolder) + set.SetCode;
  if (set.SetCode.empty() || !engine::Resources::Shared().Exists(path)) return;
  // Registered before the prefab is instantiated, so a sky object that names this component can be
  // built.
  engine::ComponentRegistry::Shared().Register<CVSkyboxFireWorks>("CVSkyboxFireWorks");
  if (engine::GameObject* spawned = engine.prefabs().InstantiateResource(path)) skyObject_ = spawned;
}

// The total adds three measured spans, so 3.0, 0.5 and 6.0 give 9.5. It is shorter than the whole
// stay in the tunnel: the time between the end of the deletion and the start of AddNewObjects,
// with its whiteouts and four-second wait, is in none of them.
std::string EnvironmentSetSwitcher::GetTunnelTimes() const {
  auto spent = [this](SwitchState s) { return timeSpentPerState[static_cast<std::size_t>(s)]; };
  const float total = spent(SwitchState::deletingPools) + spent(SwitchState::addingNewPools) +
                      spent(SwitchState::waitingToExitTunnel);
  return engine::Format("deleting pools={0}, adding new pools={1}, waitingToExitTunnel={2}, total= {3}",
                        spent(SwitchState::deletingPools), spent(SwitchState::addingNewPools),
                        spent(SwitchState::waitingToExitTunnel), total);
}
