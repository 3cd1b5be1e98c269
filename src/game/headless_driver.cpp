#include "game/headless_driver.h"

#include <ostream>

#include "common/bonus_item_proto_data.h"
#include "engine/input/input.h"
#include "engine/random.h"
#include "game/game_session.h"
#include "game/headless_hud.h"
#include "game/stop_signal.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "game/placed_run_piece.h"
#include "game/placed_run_track.h"
#include "game/pooled_item_maker.h"
#include "game/runner_contacts.h"
#include "pickups/bonus_buttons.h"
#include "pickups/bonus_item_pool.h"
#include "run/game_controller.h"
#include "run/direct_swipe_detector.h"
#include "run/game_player.h"
#include "run/run_chaser_pack.h"
#include "run/run_input_host.h"
#include "run/run_pickups.h"
#include "run/run_profile.h"
#include "run/touch_input.h"
#include "track/spawn_enemy_from_piece.h"
#include "track/track_builder.h"
#include "track/track_piece_attatchment.h"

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
  World() { TrackPieceWorld::Shared().items = &itemMaker; }
  ~World() {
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

void HeadlessDriver::Start() {
  engine::GameRandom::Shared().Seed(options_.seed.value_or(1));
  engine::Input::Shared().Reset();
  if (session_ != nullptr) session_->UnbindRun();
  world_.reset();
  // A new world starts the game afresh: the spawners' shared memory of their last layout
  // draw goes back to its start value, so a world's runs depend only on their seeds.
  SpawnEnemyFromPiece::lastSpawnIndex = 0;
  world_ = std::make_unique<World>();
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
  p.Controller = &c;
  p.Track = &w.track;
  p.Chasers = &w.chasers;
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
  if (!options_.tutorial) w.prefs.SetInt("ShowTutorial", 2);
  c.Seed = static_cast<int>(options_.seed.value_or(1));
  c.SeedFromDevice = options_.seedFromDevice;
  c.StartUpAccelerationX = engine::Input::Shared().acceleration().x;

  c.onSaveMeOffered = [this, &c, &w] {
    if (report_.saveMes < options_.buySaveMes && (session_ == nullptr || session_->PayForSaveMe()) &&
        c.ResurrectAfterPayment()) {
      report_.saveMes += 1;
      return;
    }
    c.DeclineSaveMe();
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
  c.OnRestartClickedUI();
  if (session_ != nullptr) session_->OnRunStarted();
}

void HeadlessDriver::StepFrame() {
  World& w = *world_;
  GameController& c = w.controller;
  GamePlayer& p = w.player;
  const float dt = static_cast<float>(options_.fixedDt);
  const float scaled = dt * c.TimeScale;
  const RunFrameTime time{scaled, dt, scaled};
  w.host.SetFrame(scaled, c.TimeScale, 160.0f);
  if (beforeFrame) beforeFrame(frame_);
  engine::Input::Shared().BeginFrame();
  w.swipes.Update();
  const glm::vec3 eye = CameraPosition();
  w.track.SyncWorld(eye);
  w.pickups.BeforeFrame();
  c.Update(time);
  p.Update(scaled, c.TimeScale);
  w.contacts.StepContacts();
  w.track.AfterFrame(eye);
  w.pickups.AfterRunner(scaled);
  c.LateUpdate(time);
  if (c.IsGameStarted && !c.IsPaused) w.chasers.StepRunnerRoutines(scaled);
  w.hud.Step(scaled);
  report_.frames = ++frame_;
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
  r.pieces = w.track.PiecesPlaced() - piecesAtStart_;
  r.powersUsed = w.controller.PowersUsedThisRun;
  r.pickups = w.pickups.PickupsThisRun();
  return r;
}

HeadlessReport HeadlessDriver::Play() {
  Start();
  return PlayOn(options_.frames);
}

HeadlessReport HeadlessDriver::PlayOn(int frames) {
  while (frame_ < frames && !report_.ended && !StopSignal::Requested()) {
    StepFrame();
    if (options_.maxDistance > 0.0f && world_->controller.DistanceTraveled >= options_.maxDistance) break;
  }
  return Report();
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
  if (session_ != nullptr) session_->OnRunStarted();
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
  // The pieces cull and fade from the scene's camera; without a window, from the runner.
  if (engine::Camera* camera = engine::Camera::main()) return camera->transform().position();
  return world_->player.position;
}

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
