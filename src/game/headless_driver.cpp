#include "game/headless_driver.h"

#include <ostream>

#include "common/bonus_item_proto_data.h"
#include "engine/input/input.h"
#include "engine/null_audio_device.h"
#include "engine/random.h"
#include "game/chase_camera_link.h"
#include "game/game_session.h"
#include "game/headless_hud.h"
#include "game/stop_signal.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "game/placed_run_piece.h"
#include "game/placed_run_track.h"
#include "game/pooled_item_maker.h"
#include "game/runner_contacts.h"
#include "pickups/bonus_buttons.h"
#include "pickups/bonus_item_pool.h"
#include "profile/character_stats.h"
#include "profile/game_profile.h"
#include "run/audio_manager.h"
#include "run/game_controller.h"
#include "run/direct_swipe_detector.h"
#include "run/game_player.h"
#include "run/environment_set_switcher.h"
#include "run/run_chaser_pack.h"
#include "run/run_input_host.h"
#include "run/run_pickups.h"
#include "run/runner_look.h"
#include "run/run_profile.h"
#include "run/touch_input.h"
#include "run/balloon_scenery.h"
#include "run/tunnel_fog.h"
#include "track/environment_set_manager.h"
#include "track/spawn_enemy_from_piece.h"
#include "track/track_builder.h"
#include "track/track_piece_attatchment.h"
#include "ui/ui_character_list.h"

namespace game {

namespace {

// The profile until the save file is wired in: defaults, and the session it was handed.
class HeadlessProfile : public RunProfile {
 public:
  void UpdateStatsForSession(int score, int coins, int gems, int distance) override { sessions += 1; }
  void Save() override { saved = true; }
  int sessions = 0;
  bool saved = false;
};

}  // namespace

struct HeadlessDriver::World {
  explicit World(engine::AudioDevice* device)
      : nullAudio(device == nullptr ? std::make_unique<engine::NullAudioDevice>() : nullptr),
        audio(device != nullptr ? *device : *nullAudio) {
    TrackPieceWorld::Shared().items = &itemMaker;
  }
  ~World() {
    for (engine::Engine::HookToken token : hooks) engine::Engine::Shared().RemoveFrameHook(token);
    if (TrackPieceWorld::Shared().items == &itemMaker) TrackPieceWorld::Shared().items = nullptr;
  }
  BonusItemProtoData bonus;
  // The items outlive the track: returning its pieces returns their coins.
  BonusItemPool items;
  PooledItemMaker itemMaker{items};
  TrackBuilder builder;
  PlacedRunTrack track{builder};
  GamePlayer player;
  RunnerContacts contacts{player};
  GameController controller;
  // The runner's tunnel fog and the switcher that carries the run into another set.
  TunnelFog fog;
  BalloonScenery scenery;
  EnvironmentSetSwitcher switcher{{&controller, &player, &builder, &EnvironmentSetManager::SharedInstance(), &fog}};
  RunPrefs prefs;
  HeadlessProfile profile;
  RunChaserPack chasers{player};
  RunPickups pickups{controller, player, chasers.Routines_, items};
  // The bonus bar without a screen: consumables are used through its actions.
  BonusButtons bar;
  RunInputHost host{&controller, &player};
  // The tutorial's panels and label, which its lessons wait on.
  HeadlessHud hud;
  TouchInput input;
  DirectSwipeDetector swipes{&input};
  // The chase camera: the pieces cull and fade from it, and the intro lasts while it swoops.
  ChaseCameraLink camera;
  // The run's steps in the engine's frame loop.
  std::vector<engine::Engine::HookToken> hooks;
  // The run's clocks of the frame in progress, from the engine's time.
  RunFrameTime time;
  glm::vec3 eye{0.0f};
  // The runner's animations and particle effects, which the window draws.
  RunnerLook look;
  // Last: the sound lets go of the run before anything of the run goes.
  std::unique_ptr<engine::NullAudioDevice> nullAudio;
  AudioManager audio;
};

HeadlessDriver::HeadlessDriver(GameOptions options) : options_(std::move(options)) {}
HeadlessDriver::~HeadlessDriver() = default;

GameController* HeadlessDriver::Controller() { return world_ ? &world_->controller : nullptr; }
GamePlayer* HeadlessDriver::Player() { return world_ ? &world_->player : nullptr; }
PlacedRunTrack* HeadlessDriver::Track() { return world_ ? &world_->track : nullptr; }
TouchInput* HeadlessDriver::Input() { return world_ ? &world_->input : nullptr; }
RunPickups* HeadlessDriver::Pickups() { return world_ ? &world_->pickups : nullptr; }
RunChaserPack* HeadlessDriver::Chasers() { return world_ ? &world_->chasers : nullptr; }
BonusItemPool* HeadlessDriver::Items() { return world_ ? &world_->items : nullptr; }
HeadlessHud* HeadlessDriver::Hud() { return world_ ? &world_->hud : nullptr; }
EnvironmentSetSwitcher* HeadlessDriver::Switcher() { return world_ ? &world_->switcher : nullptr; }

void HeadlessDriver::Start() {
  BuildWorld();
  World& w = *world_;
  w.controller.OnRestartClickedUI();
  QueueEarlyBalloon();
  w.camera.Reset();
  HookIntoFrameLoop();
  if (session_ != nullptr) session_->OnRunStarted();
  SetUpCharacter();
}

// The profile's active character sounds and looks like itself from this run on.
void HeadlessDriver::SetUpCharacter() {
  if (!world_) return;
  CharacterStats* character = session_ != nullptr ? &session_->Profile().GetActiveCharacter() : nullptr;
  world_->audio.SetCharacter(character != nullptr ? character->displayName : "");
  if (character == nullptr) {
    world_->look.SetupCharacter(false);
    FadeRunnerIn();
    return;
  }
  // The figure is as broad as the character's collider says, around the usual radius of 1.
  world_->look.SetupCharacter(character->colliderRadius < kSmallCharacterRadius, character->protoVisualIndex,
                              character->colliderRadius);
  FadeRunnerIn();
}

// At every run start the runner comes out of black into its own colours.
void HeadlessDriver::FadeRunnerIn() {
  world_->look.TintPlayer(glm::vec4(0.0f, 0.0f, 0.0f, 1.0f), 0.0f);
  world_->look.TintPlayer(glm::vec4(1.0f), kRunnerFadeInSeconds);
}

void HeadlessDriver::StartPreRun() {
  // The world as built is the pre-run world already: the opening laid, the runner reset and
  // held, no run started. Play then starts the run as `Start` does, so a run played from the
  // menus at once is the run `Start` plays.
  BuildWorld();
  world_->camera.ToMenuPosition();
  preRun_ = true;
  HookIntoFrameLoop();
}

void HeadlessDriver::EnterPreRun() {
  World& w = *world_;
  GameController& c = w.controller;
  c.RestartGame();
  // The menus look at the opening of the track with the runner held at its start line.
  c.ResetLevelInformation();
  c.CreateInitialTrack();
  w.camera.Reset();
  w.camera.ToMenuPosition();
  preRun_ = true;
  report_ = HeadlessReport{};
  frame_ = 0;
  piecesAtStart_ = w.track.PiecesPlaced();
}

void HeadlessDriver::PlayFromPreRun() {
  if (!world_) return;
  World& w = *world_;
  preRun_ = false;
  w.controller.OnRestartClickedUI();
  QueueEarlyBalloon();
  w.camera.Reset();
  if (session_ != nullptr) session_->OnRunStarted();
  SetUpCharacter();
}

void HeadlessDriver::QueueEarlyBalloon() {
  if (!options_.balloonEarly || !world_) return;
  world_->track.QueuedPiecesToAdd().push_back(PieceType::kTPBalloonJunction);
}

void HeadlessDriver::BuildWorld() {
  preRun_ = false;
  engine::GameRandom::Shared().Seed(options_.seed.value_or(1));
  engine::Input::Shared().Reset();
  if (session_ != nullptr) session_->UnbindRun();
  world_.reset();
  // A new world starts the game afresh: the spawners' shared memory of their last layout
  // draw goes back to its start value, so a world's runs depend only on their seeds.
  SpawnEnemyFromPiece::lastSpawnIndex = 0;
  EnvironmentSetManager::SharedInstance().lastChoice = EnvironmentSetManager::kNoSet;
  world_ = std::make_unique<World>(audioDevice_);
  report_ = HeadlessReport{};
  frame_ = 0;
  piecesAtStart_ = 0;
  World& w = *world_;
  GameController& c = w.controller;
  GamePlayer& p = w.player;

  w.track.Runner = &p;
  w.track.Controller = &c;
  w.track.BonusSettings = &w.bonus;
  w.pickups.EnemyHost.Builder = &w.builder;
  // Enemies on the piece the runner reaches are sent in as it arrives.
  p.RegisterForOnTrackPieceChange([](RunPiece* previous, RunPiece* on) {
    TrackAttachmentHooks::RaisePieceChanged(previous != nullptr ? previous->Attachment() : nullptr,
                                            on != nullptr ? on->Attachment() : nullptr);
  });
  p.RegisterForOnTrackPieceChange(
      [&w](RunPiece* previous, RunPiece* on) { w.switcher.ChangedOnTrackPiece(previous, on); });
  c.EnvironmentSwitch = &w.switcher;
  p.Controller = &c;
  p.Track = &w.track;
  p.Chasers = &w.chasers;
  p.Scenery = &w.scenery;
  p.Profile = &w.profile;
  c.Player = &p;
  c.Track = &w.track;
  c.Chasers = &w.chasers;
  c.Profile = &w.profile;
  c.Prefs = &w.prefs;
  c.BonusSettings = &w.bonus;
  c.InputController = &w.input;
  c.Hud = &w.hud;
  p.Hud = &w.hud;
  // The runner plays as the profile's active character.
  UICharacterList::SetUpRunnerForActiveCharacter();
  w.camera.Bind(c, p);
  w.audio.Bind(c, p);
  // After the sound: the look sees the effects' cues first and hands them on.
  w.look.Bind(p);
  if (!options_.tutorial) w.prefs.SetInt("ShowTutorial", 2);
  c.Seed = static_cast<int>(options_.seed.value_or(1));
  c.SeedFromDevice = options_.seedFromDevice;
  c.StartUpAccelerationX = engine::Input::Shared().acceleration().x;

  c.onSaveMeOffered = [this, &c, &w] {
    if (report_.saveMes < options_.buySaveMes) {
      const SaveMePayment payment = session_ != nullptr ? session_->PayForSaveMe() : SaveMePayment{true};
      if (payment.paid && c.ResurrectFromSaveMe(true)) {
        report_.saveMes += 1;
        return;
      }
      if (session_ != nullptr) session_->RefundSaveMe(payment);
    }
    c.DeclineSaveMe();
    // With a session the decline banks and folds the run; a world alone folds its records here.
    if (session_ == nullptr) c.UpdateAndSaveRecords();
    report_.ended = true;
    report_.recordsSaved = session_ != nullptr ? session_->LastSaveSucceeded() : w.profile.saved;
  };
  c.onPostRunOpened = [this] { report_.ended = true; };
  if (session_ != nullptr) session_->BindRun(c, p, &w.track);

  c.Awake();
  const float dt = static_cast<float>(options_.fixedDt);
  w.host.SetFrame(dt, 1.0f, 160.0f);
  w.input.init(&w.host);
  c.OnCurrentEnvironmentReady();
}

// One frame of the run is one frame of the engine's loop (`engine::Engine::Step`). The run
// hooks its steps into the loop's phases; the rest is the loop's own, in its order:
//   input:    the frame's time reaches the input host; the autopilot (or the window) feeds
//             input; `Input::BeginFrame`; the swipe detector.
//   fixed:    one fixed step a frame: the runner's colliders, moved with it last frame, meet
//             the models' colliders and the contacts reach the runner and the enemies.
//   update:   the pieces' view of the run is synced; deferred bonus items near the runner come
//             alive; the controller's frame; the runner moves, hops pieces and steps its timed
//             effects, and its colliders follow it; piece visibility and fades; the bonus items
//             are pulled and collected and the bonus bar counts down. Then the components'
//             `Update` (enemies, animations), delayed calls and routines.
//   late:     the controller's after-frame step (chase distance and pack); the runner's
//             routines; the chase camera; the HUD; the sound (fades, boost loop, footsteps,
//             and the frame's list of started effects is cleared). Then the components' `LateUpdate`, the
//             deferred pool spawns and the deferred destruction.
void HeadlessDriver::HookIntoFrameLoop() {
  engine::Engine& engine = engine::Engine::Shared();
  World& w = *world_;
  for (engine::Engine::HookToken token : w.hooks) engine.RemoveFrameHook(token);
  // Only the driver that steps the engine runs its steps: another world alive in the same
  // process stays as it is.
  w.hooks = {engine.AddFrameHook(engine::Engine::FramePhase::Input, [this] { if (stepping_) FrameInput(); }),
             engine.AddFrameHook(engine::Engine::FramePhase::Update, [this] { if (stepping_) FrameUpdate(); }),
             engine.AddFrameHook(engine::Engine::FramePhase::LateUpdate,
                                 [this] { if (stepping_) FrameLateUpdate(); })};
}

void HeadlessDriver::StepFrame() {
  engine::Engine& engine = engine::Engine::Shared();
  // A reset of the engine drops every hook: the run's are put back.
  if (world_->hooks.empty() || !engine.HasFrameHook(world_->hooks.front())) HookIntoFrameLoop();
  engine::Time& time = engine.time();
  time.SetFixedStepPerFrame(true);
  time.SetTimeScale(world_->controller.TimeScale);
  stepping_ = true;
  engine.Step(options_.fixedDt);
  stepping_ = false;
  report_.frames = ++frame_;
  CountFrameInSet();
}

void HeadlessDriver::CountFrameInSet() {
  const std::size_t sets = world_->switcher.SetsVisitedThisRun().size();
  if (sets == 0) return;
  if (report_.framesPerSet.size() < sets) report_.framesPerSet.resize(sets, 0);
  ++report_.framesPerSet[sets - 1];
}

void HeadlessDriver::FrameInput() {
  World& w = *world_;
  const engine::Time& time = engine::Time::Current();
  w.time = RunFrameTime{time.deltaTime(), time.unscaledDeltaTime(), time.smoothDeltaTime()};
  w.host.SetFrame(w.time.dt, w.controller.TimeScale, 160.0f);
  if (beforeFrame) beforeFrame(frame_);
  engine::Input::Shared().BeginFrame();
  w.swipes.Update();
}

void HeadlessDriver::FrameUpdate() {
  World& w = *world_;
  GameController& c = w.controller;
  GamePlayer& p = w.player;
  w.eye = CameraPosition();
  w.track.SyncWorld(w.eye);
  w.pickups.BeforeFrame();
  c.Update(w.time);
  p.Update(w.time.dt, c.TimeScale);
  w.fog.Step(w.time.dt);
  w.switcher.Step();
  w.contacts.Follow();
  w.track.AfterFrame(w.eye);
  w.pickups.AfterRunner(w.time.dt);
}

void HeadlessDriver::FrameLateUpdate() {
  World& w = *world_;
  GameController& c = w.controller;
  c.LateUpdate(w.time);
  if (c.IsGameStarted && !c.IsPaused) w.chasers.StepRunnerRoutines(w.time.dt);
  // The menus look from a still camera; the run's swoop starts from there.
  if (!preRun_) w.camera.Step(w.time.dt, w.time.smoothDt, c.TimeSinceGameStart);
  w.hud.Step(w.time.dt);
  w.look.Step(w.time.dt);
  w.audio.Update(w.time.dt, w.time.unscaledDt);
}

HeadlessReport HeadlessDriver::Report() const {
  HeadlessReport r = report_;
  if (!world_) return r;
  const World& w = *world_;
  r.distance = w.controller.DistanceTraveled;
  r.score = w.player.Score;
  r.coins = w.player.CoinCountTotal;
  r.gems = w.player.GemCountTotal;
  if (w.player.IsDead) {
    r.deathType = static_cast<int>(w.player.DeathType);
    r.deathName = std::string(DeathTypeName(w.player.DeathType));
  }
  r.stumbles = w.controller.StumblesThisRun;
  r.balloonRides = w.player.BalloonRidesEntered;
  r.balloonRidesFinished = w.player.BalloonRidesFinished;
  r.balloonHits = w.player.BalloonHitsTaken;
  r.pieces = w.track.PiecesPlaced() - piecesAtStart_;
  r.powersUsed = w.controller.PowersUsedThisRun;
  r.pickups = w.pickups.PickupsThisRun();
  for (int set : w.switcher.SetsVisitedThisRun())
    r.sets.push_back(EnvironmentSetManager::SharedInstance().ForId(set).SetCode);
  r.transitions = w.switcher.TransitionsThisRun();
  return r;
}

HeadlessReport HeadlessDriver::Play() {
  Start();
  return PlayOn(options_.frames);
}

HeadlessReport HeadlessDriver::PlayOn(int frames) {
  while (PlayOnFrame(frames)) {
  }
  return Report();
}

bool HeadlessDriver::PlayOnFrame(int frames) {
  if (frame_ >= frames || report_.ended || StopSignal::Requested()) return false;
  StepFrame();
  return !(options_.maxDistance > 0.0f && world_->controller.DistanceTraveled >= options_.maxDistance);
}

void HeadlessDriver::FoldStoppedRun() {
  if (!world_ || report_.ended || report_.stopped || session_ == nullptr) return;
  report_.stopped = true;
  session_->OnPostRunOpened();
  report_.recordsSaved = session_->LastSaveSucceeded();
}

void HeadlessDriver::NextRun(std::uint32_t seed) {
  if (!world_) {
    options_.seed = seed;
    Start();
    return;
  }
  engine::GameRandom::Shared().Seed(seed);
  engine::Input::Shared().Reset();
  report_ = HeadlessReport{};
  frame_ = 0;
  piecesAtStart_ = world_->track.PiecesPlaced();
  world_->hud.Clear();
  world_->controller.OnRestartClickedUI();
  QueueEarlyBalloon();
  if (session_ != nullptr) session_->OnRunStarted();
  SetUpCharacter();
}

AutopilotView HeadlessDriver::PilotView() {
  AutopilotView view;
  view.controller = Controller();
  view.runner = Player();
  view.input = Input();
  view.boostAlong = &HeadlessDriver::BoostAlong;
  view.feed = &engine::Input::Shared();
  view.frameTime = static_cast<float>(options_.fixedDt);
  return view;
}

float HeadlessDriver::BoostAlong(const RunPiece& piece) {
  const auto* placed = dynamic_cast<const PlacedRunPiece*>(&piece);
  return placed != nullptr ? placed->BoostAlong() : -1.0f;
}

glm::vec3 HeadlessDriver::CameraPosition() const {
  // The pieces cull and fade from the chase camera, headless as in the window.
  return world_->camera.Camera().CachedPosition;
}

AudioManager* HeadlessDriver::Audio() { return world_ ? &world_->audio : nullptr; }
RunnerLook* HeadlessDriver::Look() { return world_ ? &world_->look : nullptr; }
engine::NullAudioDevice* HeadlessDriver::NullAudio() { return world_ ? world_->nullAudio.get() : nullptr; }

QixGameCamera* HeadlessDriver::Camera() { return world_ ? &world_->camera.Camera() : nullptr; }
ChaseCameraLink* HeadlessDriver::CameraLink() { return world_ ? &world_->camera : nullptr; }

int HeadlessDriver::Run(std::ostream& out) {
  GameSession session;
  session.StartUp();
  AttachSession(&session);
  const HeadlessReport r = Play();
  out << "ambertrail: headless, " << r.frames << " frames at " << options_.fixedDt << " s\n"
      << "distance " << static_cast<int>(r.distance) << " m, score " << r.score << ", coins " << r.coins << ", gems "
      << r.gems << "\n"
      << "death " << (r.deathName.empty() ? "none" : r.deathName) << ", stumbles " << r.stumbles << ", save-mes "
      << r.saveMes << ", pieces " << r.pieces << "\n";
  // A run cut short by a limit was never finished, like one the player walked away from.
  if (!r.ended) out << "run stopped before it ended: not recorded\n";
  session.PrintSummary(out);
  session.Quit();
  AttachSession(nullptr);
  return 0;
}

}  // namespace game
