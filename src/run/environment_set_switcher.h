#pragma once

#include <array>
#include <string_view>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "run/env_progress_estimate.h"
#include "run/run_environment_switch.h"
#include "track/piece_type.h"
#include "track/switch_state.h"

namespace engine {
class GameObject;
}  // namespace engine

class EnvironmentSetManager;
class GameController;
class GamePlayer;
class RunPiece;
class TrackBuilder;
class TunnelFog;
struct EnvironmentSetData;

// Carries the run from one environment set into another while the runner crosses a transition
// tunnel. A request (the tunnel branch of a junction, or a fast travel) makes the builder lay
// the tunnel; the runner's entrance into it starts the change, and once only tunnel pieces lie
// behind the runner the transition routine spreads the work over many frames: the origin's
// models leave the pool one variation a frame, its piece types leave the builder, the
// destination's table comes in behind a whiteout, the pools are warmed and the exit is queued.
// Leaving the exit piece finishes the change.
class EnvironmentSetSwitcher : public RunEnvironmentSwitch {
 public:
  using StateChangeEvent = engine::Event<SwitchState, int>;
  struct Links {
    GameController* controller = nullptr;
    GamePlayer* runner = nullptr;
    TrackBuilder* builder = nullptr;
    EnvironmentSetManager* manager = nullptr;
    TunnelFog* fog = nullptr;
  };

  explicit EnvironmentSetSwitcher(const Links& links);
  ~EnvironmentSetSwitcher() override;
  EnvironmentSetSwitcher(const EnvironmentSetSwitcher&) = delete;
  EnvironmentSetSwitcher& operator=(const EnvironmentSetSwitcher&) = delete;

  static EnvironmentSetSwitcher* SharedInstance;
  // Raised with the new state and the destination on every change of state.
  static StateChangeEvent onEnvironmentStateChangeEvent;
  engine::EventToken RegisterForOnEnvironmentStateChange(StateChangeEvent::Handler handler);
  void UnRegisterForOnEnvironmentSet(engine::EventToken token);

  // ---- RunEnvironmentSwitch ----
  bool IsActive() const override { return _transitionState != SwitchState::inactive; }
  bool WantsNewSet() const override { return wantNewEnvSet; }
  void RequestEnvironmentSetChange(int destination) override;
  float TunnelBufferDistance() const override;
  void Reset() override;
  void CancelEnvironmentSetChange() override;
  int RunStartsIn(int wanted) override;

  // True when no switcher exists or it is inactive.
  static bool IsInactive();
  SwitchState TransitionState() const { return _transitionState; }
  int DestinationEnvironmentSet() const { return destinationEnvironmentSetId; }
  // Only while inactive; false otherwise.
  bool SetDestinationEnvironmentSet(int destination);
  bool WantNewEnvironmentSet() const { return wantNewEnvSet; }
  // The length of the tunnel branch the runner is on before the tunnel is due.
  float DistanceToTunnel() const;

  // The runner's piece-change event.
  void ChangedOnTrackPiece(RunPiece* oldPiece, RunPiece* newPiece);
  // Once a frame, after the runner moved: the banner's bar.
  void Step();

  // The set's look and sound, also used when a run starts.
  void loadNewTrackMaterial(const EnvironmentSetData& set);
  void ReloadEnvAudio(const EnvironmentSetData& set);
  void AddNewMusicResource(const EnvironmentSetData& set);
  void SpawnSky(const EnvironmentSetData& set);
  // The run's real distance at which the laid tunnel entrance is expected; -1 before one is laid.
  float ExpectedTunnelDistance() const { return expectedTunnelDistance_; }
  const std::vector<std::string>& LoadedMaterials() const { return loadedMaterials_; }
  // "deleting pools=…, adding new pools=…, waitingToExitTunnel=…, total= …" for the console.
  std::string GetTunnelTimes() const;

  // The sets this run has played in, in order (the first is where it started), and the
  // changes it finished.
  const std::vector<int>& SetsVisitedThisRun() const { return setsVisited_; }
  int TransitionsThisRun() const { return transitionsThisRun_; }

  int destinationEnvironmentSetId = -1;
  int originEnvironmentSetId = -1;
  float startDeleteTime = 0.0f;
  float startWaitingToExitTunnelTime = 0.0f;
  std::array<float, kSwitchStateCount> timeSpentPerState{};
  bool wantNewEnvSet = false;
  std::string nextMusicClip;
  bool firstTransition = true;
  int lastChoice = -1;

 private:
  void SetState(SwitchState state);
  float Now() const;
  void BeginTransit();
  bool OnlyTunnelBehind(const RunPiece* piece) const;
  void StartTransition();
  engine::Routine TransitionRoutine();
  // The set's own piece types and their model variations, which leave with it.
  struct OriginContent {
    std::vector<PieceType> types;
    std::vector<std::string> variations;
  };
  OriginContent CollectOriginContent() const;
  void RemoveModel(const std::string& variation);
  void PopulateDestination();
  void AddNewObjects();
  void QueueExit();
  bool RunnerLeftTunnelWay() const;
  void finishTransition();
  void AbortTransition();
  void CountFinishedChange();
  void PutSetInForce(int setId);
  void ShowBanner();

  // A set's sky object: "Prefabs/Skies/<set code>".
  static constexpr std::string_view kSkyFolder = "Prefabs/Skies/";

  Links links_;
  engine::Handle<engine::GameObject> skyObject_;
  SwitchState _transitionState = SwitchState::inactive;
  engine::RoutineId routine_ = 0;
  bool destinationPopulated_ = false;
  EnvProgressEstimate progress_;
  float expectedTunnelDistance_ = -1.0f;
  std::vector<std::string> loadedMaterials_;
  std::vector<int> setsVisited_;
  int transitionsThisRun_ = 0;
};
