#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "binding_fixture.h"
#include "engine/engine.h"
#include "engine/object_pool.h"
#include "engine/player_prefs.h"
#include "engine/pool_manager.h"
#include "game/autopilot.h"
#include "game/headless_hud.h"
#include "game/headless_session.h"
#include "game/placed_run_track.h"
#include "profile/settings.h"
#include "run/balance_data.h"
#include "run/environment_set_switcher.h"
#include "run/game_controller.h"
#include "run/game_player.h"
#include "run/run_piece.h"
#include "run/runner_effects.h"
#include "support/log_capture.h"
#include "track/environment_set_manager.h"
#include "track/track_builder.h"
#include "track/track_piece.h"
#include "track/track_piece_type_definition.h"

namespace {

// A run of the assembled game with the autopilot at full skill: a fast-travel ticket sends it
// to another set at once, through the real tunnel.
class SetChangeRunTest : public BindingTest {
 public:
  void Start(std::uint32_t seed) {
    session_ = std::make_unique<game::GameSession>();
    session_->StartUp();
    driver_ = std::make_unique<game::HeadlessDriver>(Options(seed, game::kHeadlessRunFrameCap));
    driver_->AttachSession(session_.get());
    driver_->Start();
    pilot_ = std::make_unique<game::Autopilot>(driver_->PilotView(), 1.0f, seed);
    driver_->beforeFrame = [this](int frame) { pilot_->Update(frame); };
    token_ = EnvironmentSetSwitcher::onEnvironmentStateChangeEvent.Subscribe(
        [this](SwitchState state, int) { states_.push_back(state); });
  }
  void TearDown() override {
    EnvironmentSetSwitcher::onEnvironmentStateChangeEvent.Unsubscribe(token_);
    if (driver_) driver_->AttachSession(nullptr);
    driver_.reset();
    if (session_) session_->Quit();
  }
  EnvironmentSetSwitcher& Switcher() { return *driver_->Switcher(); }
  GamePlayer& Runner() { return *driver_->Player(); }
  TrackBuilder& Builder() { return driver_->Track()->Builder(); }
  int SetInForce() { return EnvironmentSetManager::SharedInstance().CurrentEnvironmentSetId(); }
  // The first usable set other than the one in force.
  int OtherSet() {
    for (int id : EnvironmentSetManager::SharedInstance().LocalIds())
      if (id != SetInForce()) return id;
    return -1;
  }
  void Travel(int destination) { Runner().Effects->StartFastTravel(destination); }
  // Steps until `done` or the frame limit; false when the limit came first or the run ended.
  template <typename Done>
  bool StepUntil(Done done, int limit = 60 * 120) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      if (Runner().IsDead) return false;
      driver_->StepFrame();
    }
    return done();
  }
  bool StepToState(SwitchState state, int limit = 60 * 120) {
    return StepUntil([&] { return Switcher().TransitionState() == state; }, limit);
  }
  // Every placed piece reachable from the runner's, behind and ahead, branches included.
  std::vector<const TrackPiece*> PlacedPieces() {
    std::vector<const TrackPiece*> pieces;
    const TrackPiece* on = PlacedRunTrack::PieceOf(Runner().OnTrackPiece);
    const TrackPiece* first = on;
    while (first != nullptr && first->PreviousTrackPiece() != nullptr) first = first->PreviousTrackPiece();
    std::vector<const TrackPiece*> open{first};
    while (!open.empty()) {
      const TrackPiece* p = open.back();
      open.pop_back();
      if (p == nullptr || std::find(pieces.begin(), pieces.end(), p) != pieces.end()) continue;
      pieces.push_back(p);
      open.push_back(p->NextTrackPiece());
      open.push_back(p->Alternate_NextTrackPiece());
    }
    return pieces;
  }

  std::unique_ptr<game::GameSession> session_;
  std::unique_ptr<game::HeadlessDriver> driver_;
  std::unique_ptr<game::Autopilot> pilot_;
  engine::EventToken token_ = 0;
  std::vector<SwitchState> states_;
};

bool IsTunnel(const TrackPiece& piece) {
  return piece.trackPieceDefinition != nullptr && piece.trackPieceDefinition->IsTransitionTunnel;
}

// Every variation model path of the set's own pieces, as the loader found them.
std::vector<std::string> ModelPathsOfSet(const TrackBuilder& builder, int set) {
  std::vector<std::string> paths;
  for (PieceType type : builder.GetPieceTypesKeys()) {
    const TrackPieceTypeDefinition* d = builder.GetTypesFromTrackType(type);
    if (d == nullptr || d->EnvironmentSet != set || d->IsTransitionTunnel || d->IsBalloon) continue;
    for (const auto& [name, weight] : d->Variations) {
      const auto known = TrackPiece::prefabNameToFullPath.find(name);
      if (known != TrackPiece::prefabNameToFullPath.end()) paths.push_back(known->second);
    }
  }
  return paths;
}

// A fast-travel ticket takes a real run through the tunnel into another set: the change goes
// through every state in order, only the destination's pieces are laid after it, the origin's
// models have left the pool, the builder and the balance table are the destination's, and the
// change is counted.
TEST_F(SetChangeRunTest, ATicketTakesARunThroughTheTunnelIntoAnotherSet) {
  Start(7);
  const int origin = SetInForce();
  const int destination = OtherSet();
  ASSERT_NE(destination, -1);
  const std::vector<std::string> originModels = ModelPathsOfSet(Builder(), origin);
  ASSERT_FALSE(originModels.empty());
  // The first change of the run lowers the difficulty clock as the runner leaves the tunnel.
  float difficultyBeforeExit = -1.0f, difficultyAfter = -1.0f;
  const engine::EventToken clock = EnvironmentSetSwitcher::onEnvironmentStateChangeEvent.Subscribe(
      [&](SwitchState state, int) {
        const float now = driver_->Controller()->DifficultyDistanceTraveled();
        if (state == SwitchState::waitingToExitTunnel) difficultyBeforeExit = now;
        if (state == SwitchState::finished) difficultyAfter = now;
      });
  Travel(destination);
  // The banner shows the destination and its bar fills toward the tunnel, never back, never
  // past full, and goes as the runner enters the tunnel.
  float fill = 0.0f;
  bool banner = false;
  ASSERT_TRUE(StepUntil([&] {
    const game::HeadlessHud& hud = *driver_->Hud();
    if (hud.EnvProgressShown()) {
      banner = true;
      EXPECT_GE(hud.EnvProgress(), fill);
      EXPECT_LE(hud.EnvProgress(), 1.0f);
      fill = hud.EnvProgress();
    }
    return !states_.empty() && states_.back() == SwitchState::inactive;
  }));
  EnvironmentSetSwitcher::onEnvironmentStateChangeEvent.Unsubscribe(clock);
  EXPECT_TRUE(banner);
  ASSERT_GE(difficultyBeforeExit, 0.0f);
  EXPECT_TRUE(difficultyAfter == 0.0f || difficultyAfter < difficultyBeforeExit)
      << difficultyBeforeExit << " then " << difficultyAfter;
  EXPECT_FALSE(driver_->Hud()->EnvProgressShown());
  EXPECT_FALSE(driver_->Hud()->EnvProgressIcon().empty());
  const std::vector<SwitchState> expected{SwitchState::waitingToBeAbleToDeletePools, SwitchState::deletingPools,
                                          SwitchState::loadingAssetBundle,          SwitchState::addingNewPools,
                                          SwitchState::waitingToExitTunnel,         SwitchState::finished,
                                          SwitchState::inactive};
  EXPECT_EQ(states_, expected);
  EXPECT_EQ(SetInForce(), destination);
  EXPECT_EQ(Builder().CurrentEnvironmentSetId(), destination);

  for (const TrackPiece* piece : PlacedPieces()) {
    ASSERT_NE(piece->trackPieceDefinition, nullptr);
    if (IsTunnel(*piece)) continue;
    EXPECT_EQ(piece->trackPieceDefinition->EnvironmentSet, destination) << PieceTypeName(piece->TrackType);
  }
  const engine::ObjectPool* models = engine::Engine::Shared().pools().Find("TrackMesh");
  ASSERT_NE(models, nullptr);
  for (const std::string& path : originModels) EXPECT_FALSE(models->HasTemplate(path)) << path;
  for (PieceType type : Builder().GetPieceTypesKeys())
    EXPECT_NE(Builder().GetTypesFromTrackType(type)->EnvironmentSet, origin) << PieceTypeName(type);

  // The pacing reads the destination's table from the next frame on.
  driver_->StepFrame();
  const std::string code = EnvironmentSetManager::SharedInstance().ForId(destination).SetCode;
  EXPECT_EQ(driver_->Track()->CurrentEnvironmentSetCode(), code);
  const BalanceData& table = BalanceData::GetDataForEnvSet(code);
  EXPECT_EQ(&BalanceData::Current(code), &table);
  const BalanceState* state = driver_->Controller()->currentBalanceState;
  ASSERT_NE(state, nullptr);
  EXPECT_TRUE(!table.BalanceInfo.empty() && state >= &table.BalanceInfo.front() && state <= &table.BalanceInfo.back());

  // The change feeds the statistics of leaving one world and reaching the next.
  for (const std::string& stat : std::vector<std::string>{"EnvironmentSwitch", "ExitLocation", "ReachLocation", "TravelFromEnv" + std::to_string(origin)}) {
    EXPECT_EQ(driver_->Controller()->Stats->GetGenericStat(stat), 1.0f) << stat;
  }
  EXPECT_EQ(driver_->Controller()->Stats->GetGenericStat("TravelFromEnv" + std::to_string(destination)), 0.0f);
  EXPECT_FALSE(Switcher().firstTransition);
  EXPECT_EQ(TrackPiece::DistanceSubtracedPerPieceAdded(), 2.0f);
  EXPECT_FALSE(Runner().HasFastTravel);
  const game::HeadlessReport report = driver_->Report();
  EXPECT_EQ(report.sets, (std::vector<std::string>{EnvironmentSetManager::SharedInstance().ForId(origin).SetCode, code}));
  EXPECT_EQ(report.transitions, 1);
  // Every frame counts to the set it was played in, the tunnel's to the set being left.
  ASSERT_EQ(report.framesPerSet.size(), report.sets.size());
  EXPECT_EQ(report.framesPerSet[0] + report.framesPerSet[1], report.frames);
  EXPECT_GT(report.framesPerSet[1], 0);
}

// When the tunnel's entrance is laid the bar's way left is revised; the runner reaches the
// entrance where that estimate said, not a piece later.
TEST_F(SetChangeRunTest, TheRevisedWayToTheTunnelEndsAtItsEntrance) {
  session_ = std::make_unique<game::GameSession>();
  session_->StartUp();
  game::GameOptions options = Options(7, game::kHeadlessRunFrameCap);
  options.envChange = game::EnvChange::Always;
  driver_ = std::make_unique<game::HeadlessDriver>(options);
  driver_->AttachSession(session_.get());
  driver_->Start();
  pilot_ = std::make_unique<game::Autopilot>(driver_->PilotView(), 1.0f, 7);
  pilot_->SetEnvChange(game::EnvChange::Always);
  driver_->beforeFrame = [this](int frame) { pilot_->Update(frame); };
  ASSERT_TRUE(StepToState(SwitchState::waitingToBeAbleToDeletePools, 60 * 600)) << "no tunnel reached";
  const float expected = Switcher().ExpectedTunnelDistance();
  ASSERT_GT(expected, 0.0f);
  EXPECT_NEAR(driver_->Controller()->RealDistanceTraveled(), expected, 2.0f);
}

// What can go wrong on the way leaves the run in a set it can play, never in an endless tunnel
// or on deleted tables: each fault is logged as an ERROR and the change finishes.
TEST_F(SetChangeRunTest, AFaultOnTheWayFinishesInASaneSet) {
  struct Row {
    const char* what;
    // Done to the run once the change was asked for, at the state given.
    SwitchState at;
    std::function<void(SetChangeRunTest&)> fault;
    bool endsInDestination;
    const char* logged;
  };
  const Row rows[] = {
      {"the destination is lost before the tunnel", SwitchState::inactive,
       [](SetChangeRunTest& t) { t.Switcher().destinationEnvironmentSetId = 0; }, false, "without a set to reach"},
      {"the tunnel has no exit", SwitchState::waitingToBeAbleToDeletePools,
       [](SetChangeRunTest& t) { t.Builder().DeletePieceTypes({PieceType::kTPTransitionTunnelExit}); }, true,
       "no exit piece"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TearDown();
    states_.clear();
    LogCapture log;
    Start(7);
    const int origin = SetInForce();
    const int destination = OtherSet();
    Travel(destination);
    ASSERT_TRUE(StepUntil([&] { return Switcher().WantsNewSet(); }));
    ASSERT_TRUE(StepToState(row.at));
    row.fault(*this);
    ASSERT_TRUE(StepUntil([&] { return !states_.empty() && states_.back() == SwitchState::inactive; }));
    const int sane = row.endsInDestination ? destination : origin;
    EXPECT_EQ(SetInForce(), sane);
    EXPECT_TRUE(log.Contains(row.logged));
    // The run goes on in that set.
    ASSERT_TRUE(StepUntil([&] { return !Runner().OnTrackPiece->IsTransitionTunnel(); }));
    for (const TrackPiece* piece : PlacedPieces()) {
      ASSERT_NE(piece->trackPieceDefinition, nullptr);
      if (!IsTunnel(*piece)) EXPECT_EQ(piece->trackPieceDefinition->EnvironmentSet, sane) << PieceTypeName(piece->TrackType);
    }
    EXPECT_FALSE(log.Contains("SetDataModelReference returned null"));
  }
}

// A request the switcher cannot serve changes nothing and says so.
TEST_F(SetChangeRunTest, ARequestForASetThatCannotBeReachedIsRefused) {
  Start(7);
  struct Row {
    const char* what;
    int destination;
  };
  const Row rows[] = {{"the set in force", SetInForce()}, {"a set that is not on the device", 0}, {"no set", -1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    LogCapture log;
    Switcher().RequestEnvironmentSetChange(row.destination);
    EXPECT_FALSE(Switcher().WantsNewSet());
    EXPECT_TRUE(log.Contains("cannot be reached"));
  }
  // A journey to such a set ends as its boost.
  Travel(SetInForce());
  driver_->StepFrame();
  EXPECT_FALSE(Runner().HasFastTravel);
}

// A run restarted while the change is under way starts with whole tables for a set it can
// play, whatever state the change had reached: the origin until the destination's pieces came
// in, the destination after.
TEST_F(SetChangeRunTest, ARestartInsideTheTunnelRebuildsTheWorld) {
  for (const SwitchState at : {SwitchState::waitingToBeAbleToDeletePools, SwitchState::deletingPools,
                               SwitchState::loadingAssetBundle, SwitchState::waitingToExitTunnel}) {
    SCOPED_TRACE(SwitchStateName(at));
    TearDown();
    states_.clear();
    LogCapture log;
    Start(7);
    const int origin = SetInForce();
    const int destination = OtherSet();
    Travel(destination);
    ASSERT_TRUE(StepToState(at));
    driver_->NextRun(8);
    pilot_->Restart(8);
    EXPECT_EQ(Switcher().TransitionState(), SwitchState::inactive);
    EXPECT_TRUE(log.Contains("restarted in the tunnel"));
    const int inForce = SetInForce();
    // Once the destination's pieces came in (as its content loads) the run stays there.
    const bool populated = at == SwitchState::loadingAssetBundle || at == SwitchState::waitingToExitTunnel;
    EXPECT_EQ(inForce, populated ? destination : origin);
    EXPECT_EQ(Builder().CurrentEnvironmentSetId(), inForce);
    ASSERT_NE(Builder().GetTypesFromTrackType(PieceType::kTPStraightFlatIntro), nullptr);
    ASSERT_NE(Builder().GetTypesFromTrackType(PieceType::kTPTransitionTunnelExit), nullptr);
    for (PieceType type : Builder().GetPieceTypesKeys()) {
      const int set = Builder().GetTypesFromTrackType(type)->EnvironmentSet;
      EXPECT_TRUE(set == inForce || set == TrackBuilder::TunnelTransitionEnvironmentSetId || set == -1)
          << PieceTypeName(type) << " of set " << set;
    }
    for (int i = 0; i < 600 && !Runner().IsDead; ++i) driver_->StepFrame();
    for (const TrackPiece* piece : PlacedPieces()) {
      ASSERT_NE(piece->trackPieceDefinition, nullptr);
      if (!IsTunnel(*piece)) EXPECT_EQ(piece->trackPieceDefinition->EnvironmentSet, inForce);
    }
    EXPECT_FALSE(log.Contains("SetDataModelReference returned null"));
  }
}

// "starting-envset" naming a set the device cannot play starts the run in the first built-in set.
TEST_F(SetChangeRunTest, AStartingSetThatIsNotUsableStartsInTheFirstBuiltInSet) {
  struct StartingSet {
    explicit StartingSet(int set) { Settings::SetInt("starting-envset", set); }
    ~StartingSet() { Settings::SetInt("starting-envset", TrackBuilder::kNoStartingSet); }
  };
  const int firstBuiltIn = EnvironmentSetManager::SharedInstance().FirstBuiltInSetId();
  for (const int asked : {0, 7}) {
    SCOPED_TRACE(asked);
    TearDown();
    const StartingSet setting(asked);
    LogCapture log;
    Start(7);
    EXPECT_EQ(SetInForce(), firstBuiltIn);
    EXPECT_EQ(Builder().CurrentEnvironmentSetId(), firstBuiltIn);
    EXPECT_TRUE(log.Contains("not usable on this device") || log.Contains("is unknown")) << "the fallback is logged";
    for (int i = 0; i < 120; ++i) driver_->StepFrame();
    for (const TrackPiece* piece : PlacedPieces()) {
      ASSERT_NE(piece->trackPieceDefinition, nullptr);
      EXPECT_EQ(piece->trackPieceDefinition->EnvironmentSet, firstBuiltIn) << PieceTypeName(piece->TrackType);
    }
  }
}

// The same invocation prints the same bytes, set changes and all.
TEST_F(SetChangeRunTest, TheSameSeedChangesSetTheSameWay) {
  game::GameOptions options = Options(41, game::kHeadlessRunFrameCap);
  options.runs = 1;
  options.json = true;
  options.envChange = game::EnvChange::Always;
  std::string lines[2];
  for (std::string& text : lines) {
    EndProcess();
    std::ostringstream out;
    game::HeadlessSession(options).Run(out);
    text = out.str();
  }
  EXPECT_EQ(lines[0], lines[1]);
  const auto run = engine::ParseJson(lines[0].substr(0, lines[0].find('\n')));
  ASSERT_TRUE(run.has_value()) << lines[0];
  EXPECT_GE((*run)["transitions"].get<int>(), 1) << lines[0];
  EXPECT_GE((*run)["sets"].size(), 2u) << lines[0];
}

struct QualityCase {
  int quality;  // the player's choice: 0 low, 1 medium, 2 high
  const char* opaque;
  const char* decal;
};

// The destination's track materials are loaded at the device's quality where the resources have
// that variant, else at the low variant; a material made without variants keeps its own name.
TEST_F(SetChangeRunTest, TheDestinationsMaterialsComeAtTheDevicesQualityOrTheLowOne) {
  // The resources have these variants only: the opaque material at "_opt" and "_lo", the
  // decals at "_hi".
  const QualityCase cases[] = {
      {0, "_opt", ""},    // the low tier's generation asks for "_opt"
      {1, "_lo", ""},     // the medium tier's asks for "_lo"
      {2, "_lo", "_hi"},  // "_hi" is missing for the opaque one: its "_lo" stands in
  };
  for (const QualityCase& c : cases) {
    SCOPED_TRACE(c.quality);
    // As the settings screen stores the player's choice.
    engine::PlayerPrefs::SetInt("UserSetQuality", c.quality);
    Start(7);
    const int destination = OtherSet();
    ASSERT_NE(destination, -1);
    const EnvironmentSetData& set = EnvironmentSetManager::SharedInstance().ForId(destination);
    for (const std::string& variant : {set.OpaqueMaterialPath + "_opt", set.OpaqueMaterialPath + "_lo", set.DecalMaterialPath + "_hi"}) {
      const std::filesystem::path file = folder_ / "res" / (variant + ".json");
      std::filesystem::create_directories(file.parent_path());
      std::FILE* f = std::fopen(file.c_str(), "wb");
      ASSERT_NE(f, nullptr);
      std::fputs("{}", f);
      std::fclose(f);
    }
    Travel(destination);
    ASSERT_TRUE(StepToState(SwitchState::waitingToExitTunnel));
    const std::vector<std::string>& loaded = Switcher().LoadedMaterials();
    for (const std::string& expected : {set.OpaqueMaterialPath + c.opaque, set.DecalMaterialPath + c.decal, set.FadeOutMaterialPath}) {
      EXPECT_NE(std::find(loaded.begin(), loaded.end(), expected), loaded.end()) << expected << " among " << ::testing::PrintToString(loaded);
    }
    TearDown();
    driver_.reset();
    session_.reset();
    states_.clear();
    EndProcess();
  }
}

}  // namespace
