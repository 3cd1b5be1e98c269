#include <functional>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "binding_fixture.h"
#include "engine/ui/ui_test_driver.h"
#include "game/autopilot.h"
#include "game/headless_driver.h"
#include "game/placed_run_track.h"
#include "game/window_session.h"
#include "run/game_controller.h"
#include "run/game_player.h"
#include "run/run_piece.h"
#include "run/run_track.h"
#include "track/piece_type.h"
#include "ui/ui_in_game_view_controller_qix.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kCountdownFrames = 3 * 60;

// What a pause must hand back untouched: where the runner is and what it is in the middle of.
struct RunnerState {
  glm::vec3 position{0.0f};
  const RunPiece* piece = nullptr;
  int segment = 0;
  bool falling = false, dying = false, dead = false, stumbling = false, jumping = false, sliding = false;
  bool onBalloon = false, turningLeft = false, turningRight = false, justTurned = false;
  float fallTime = 0.0f, stumbleTime = 0.0f, speed = 0.0f, distance = 0.0f;
  bool operator==(const RunnerState&) const = default;
};

RunnerState Read(const GameController& c, const GamePlayer& p) {
  RunnerState s;
  s.position = p.position;
  s.piece = p.OnTrackPiece;
  s.segment = p.CurrentSegment;
  s.falling = p.IsFalling;
  s.dying = p.dying;
  s.dead = p.IsDead;
  s.stumbling = p.IsStumbling;
  s.jumping = p.IsJumping;
  s.sliding = p.IsSliding;
  s.onBalloon = p.IsOnBalloon;
  s.turningLeft = p.IsTurningLeft();
  s.turningRight = p.IsTurningRight();
  s.justTurned = p.JustTurned();
  s.fallTime = p.TimeSinceFallStart;
  s.stumbleTime = p.TimeSinceStumbleStart;
  s.speed = p.getRunVelocity();
  s.distance = c.DistanceTraveled;
  return s;
}

// The moments a player may press pause in.
enum class Moment { Running, Falling, Dying, Stumbling, Turning, OnBalloon, InTunnel };

struct MomentCase {
  Moment moment;
  const char* name;
  // What follows the countdown: the run goes on, or the fall or death it was in ends the run.
  bool endsTheRun;
};

constexpr MomentCase kMoments[] = {
    {Moment::Running, "running", false},   {Moment::Falling, "falling", true},
    {Moment::Dying, "dying", true},        {Moment::Stumbling, "stumbling", false},
    {Moment::Turning, "turning", false},   {Moment::OnBalloon, "on the balloon", false},
    {Moment::InTunnel, "in the tunnel", false},
};

// One game, stepped the way its front steps it: the window's session with its HUD, or the bare
// headless world driven through the run controller.
struct Game {
  game::HeadlessDriver* driver = nullptr;
  std::function<void()> step;
  GameController& C() { return *driver->Controller(); }
  GamePlayer& P() { return *driver->Player(); }
  template <typename Pred>
  bool FramesUntil(Pred done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      step();
    }
    return done();
  }
};

// Plays the run with the perfect pilot (or nobody, for the fall) up to the moment asked for.
// The pilot's finger is let go there, so the pause sees the runner as the moment left it.
bool Reach(Game& g, Moment moment, std::unique_ptr<game::Autopilot>& pilot, std::function<void(int)>& beforeFrame) {
  GamePlayer& p = g.P();
  const auto withPilot = [&] {
    pilot = std::make_unique<game::Autopilot>(g.driver->PilotView(), 1.0f, 5);
    beforeFrame = [&pilot](int frame) { pilot->Update(frame); };
  };
  const int limit = 60 * 120;
  switch (moment) {
    case Moment::Running:
      withPilot();
      return g.FramesUntil([&] { return g.C().TimeSinceGameStart > 4.0f; }, limit);
    case Moment::Falling:
      // Nobody plays: the runner runs off the first corner it meets.
      return g.FramesUntil([&] { return p.IsFalling && !p.dying; }, limit);
    case Moment::Dying:
      withPilot();
      if (!g.FramesUntil([&] { return g.C().TimeSinceGameStart > 4.0f; }, limit)) return false;
      p.Kill(DeathTypes::SceneryTree, 0.0f);
      g.step();
      return p.dying && !p.IsDead;
    case Moment::Stumbling:
      // Past the first seconds, where the stumble timer's start makes a first stumble fatal.
      withPilot();
      if (!g.FramesUntil([&] { return g.C().TimeSinceGameStart > 4.0f; }, limit)) return false;
      p.Stumble(0.0f, false);
      g.step();
      return p.IsStumbling;
    case Moment::Turning:
      withPilot();
      return g.FramesUntil([&] {
        const RunPiece* on = p.OnTrackPiece;
        return on != nullptr && on->IsTurn() && (p.IsTurningLeft() || p.IsTurningRight() || p.JustTurned());
      }, limit);
    case Moment::OnBalloon:
      // The ride's entrance puts the runner on the balloon; the ride itself is still to come.
      withPilot();
      if (!g.FramesUntil([&] { return g.C().TimeSinceGameStart > 4.0f; }, limit)) return false;
      p.IsOnBalloon = true;
      g.step();
      return p.IsOnBalloon;
    case Moment::InTunnel: {
      // The transition tunnel is laid next, as an environment change lays it.
      withPilot();
      auto& queue = g.driver->Track()->QueuedPiecesToAdd();
      for (PieceType type : {PieceType::kTPTransitionTunnelEntrance, PieceType::kTPTransitionTunnelMiddle,
                             PieceType::kTPTransitionTunnelMiddle, PieceType::kTPTransitionTunnelExit}) {
        queue.push_back(type);
      }
      return g.FramesUntil([&] {
        const RunPiece* on = p.OnTrackPiece;
        return on != nullptr && on->IsTransitionTunnel() && p.CurrentSegment >= 1;
      }, limit);
    }
  }
  return false;
}

// After the pause the run stands still, then comes back as it was: a full count for a runner
// that runs, a cut one for a runner that falls or dies, and then the run goes on from there.
void ExpectResumesAsItWas(Game& g, const MomentCase& m, const RunnerState& paused, const std::function<void()>& unpause,
                          const std::function<bool()>& runEnded) {
  g.FramesUntil([] { return false; }, 90);
  EXPECT_EQ(Read(g.C(), g.P()), paused) << m.name << ": the pause moved the run";
  unpause();
  int counted = 0;
  while (g.C().IsInCountdown && counted < 10 * 60) {
    g.step();
    ++counted;
  }
  ASSERT_FALSE(g.C().IsInCountdown) << m.name << ": the countdown never ended";
  EXPECT_FALSE(g.C().IsPaused) << m.name;
  EXPECT_EQ(g.C().TimeScale, 1.0f) << m.name;
  if (m.endsTheRun) {
    EXPECT_LE(counted, 2) << m.name << ": a fall or a death cuts the count";
  } else {
    EXPECT_NEAR(counted, kCountdownFrames, 2) << m.name;
  }
  EXPECT_EQ(Read(g.C(), g.P()), paused) << m.name << ": the countdown moved the run";
  if (m.endsTheRun) {
    EXPECT_TRUE(g.FramesUntil(runEnded, 5 * 60)) << m.name << ": the run never reached its end";
    return;
  }
  const float before = g.C().DistanceTraveled;
  g.FramesUntil([] { return false; }, 60);
  EXPECT_GT(g.C().DistanceTraveled, before) << m.name << ": the runner does not run on";
  EXPECT_FALSE(g.P().IsDead || g.P().dying) << m.name;
}

class PauseResumeTest : public BindingTest {};

// The window's game: pause from the HUD (the back key, which still works while the pause
// button is hidden), resume from its menu. Pressing pause while the runner dies is refused.
TEST_F(PauseResumeTest, TheWindowResumesEveryMomentAsItWasOrRefusesThePause) {
  for (const MomentCase& m : kMoments) {
    SCOPED_TRACE(m.name);
    game::WindowSession s(Options(1), /*scratch=*/true);
    s.Start();
    engine::ui::UiTestDriver ui(s.Ui());
    Game g{&s.Driver(), [&s] { s.StepFrame(kDt); }};
    std::unique_ptr<game::Autopilot> pilot;
    ASSERT_TRUE(Reach(g, m.moment, pilot, s.beforeFrame)) << m.name << " was never reached";
    const RunnerState paused = Read(g.C(), g.P());
    ui.PressBack();
    if (m.moment == Moment::Dying) {
      EXPECT_FALSE(g.C().IsPaused) << "no pause while the runner dies";
      EXPECT_FALSE(s.Hud().IsPauseMenuShowing());
      EXPECT_TRUE(g.FramesUntil([&] { return s.Hud().IsResurrectMenuShowing(); }, 5 * 60));
      continue;
    }
    ASSERT_TRUE(g.C().IsPaused);
    ASSERT_TRUE(s.Hud().IsPauseMenuShowing());
    ExpectResumesAsItWas(
        g, m, paused, [&] { ASSERT_TRUE(ui.Click("hud/pause_panel/unpause")); },
        [&] { return s.Hud().IsResurrectMenuShowing(); });
    EXPECT_FALSE(ui.IsShown("hud/countdown")) << "the count is gone";
    if (!m.endsTheRun) {
      EXPECT_TRUE(ui.IsShown("hud/pause_button"));
    }
  }
}

// The bare run: the controller's own pause and un-pause, as a save-me or an application
// pause drives them, from every moment including a death.
TEST_F(PauseResumeTest, TheControllerResumesEveryMomentAsItWas) {
  for (const MomentCase& m : kMoments) {
    SCOPED_TRACE(m.name);
    game::HeadlessDriver driver(Options(1, game::kHeadlessRunFrameCap));
    driver.Start();
    Game g{&driver, [&driver] { driver.StepFrame(); }};
    std::unique_ptr<game::Autopilot> pilot;
    ASSERT_TRUE(Reach(g, m.moment, pilot, driver.beforeFrame)) << m.name << " was never reached";
    const RunnerState paused = Read(g.C(), g.P());
    g.C().OnPauseClickedUI();
    ASSERT_TRUE(g.C().IsPaused);
    // A death goes on to its end behind the pause; the run's end waits for the count.
    RunnerState expected = paused;
    if (m.moment == Moment::Dying) {
      g.step();
      expected = Read(g.C(), g.P());
      EXPECT_TRUE(expected.dead);
      EXPECT_FALSE(g.C().IsGameOver) << "the run's end waits for the pause";
    }
    ExpectResumesAsItWas(g, m, expected, [&] { g.C().doUnPause(); }, [&] { return driver.Report().ended; });
  }
}

}  // namespace
