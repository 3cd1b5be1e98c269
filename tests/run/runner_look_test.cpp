/*
 * Checks what is seen of the runner: the clips RunnerAnimation plays, the engine's particle
 * systems, where PlayerFx places its effects, and all of these together in piloted headless runs.
 * The first groups step their objects by hand; the run tests gather clip starts and actions before
 * each frame and judge them afterwards. The clip and particle tests also hold both to random
 * sources of their own, so that showing something never shifts the next draw of the game's shared
 * source.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/particle_system.h"
#include "engine/random.h"
#include "game/autopilot.h"
#include "game/headless_driver.h"
#include "run/game_player.h"
#include "run/player_fx.h"
#include "run/runner_animation.h"
#include "run/runner_effects.h"
#include "run/runner_look.h"
#include "support/piloted_run_test.h"

namespace {

using Fx = PlayerFx::Fx;

// The whole of the game's random source, compared by what it draws next.
std::uint32_t NextGameDraw() {
  // Draws from a copy, so looking ahead leaves the shared source where it is.
  engine::GameRandom copy = engine::GameRandom::Shared();
  return copy.NextUInt();
}

class RunnerAnimationTest : public ::testing::Test {
 protected:
  // Splits the time evenly over the frames. The speed is fixed at 10 of 18, which gives the run
  // clip a rate of 0.75 + 0.25 * 10 / 18, about 0.89.
  void Advance(float seconds, int frames = 1) {
    for (int i = 0; i < frames; ++i) animation.Step(seconds / static_cast<float>(frames), 10.0f, 18.0f);
  }
  const engine::Animation::State* State(std::string_view clip) const {
    return animation.animateObject().GetState(clip);
  }
  RunnerAnimation animation;
};

TEST_F(RunnerAnimationTest, TheMapNamesEachTypesClipsAndOnlyTheBalloonTypesReachTheBasket) {
  struct Case {
    AnimType type;
    std::vector<std::string> clips;
    bool basket;
  };
  const Case cases[] = {
      {AnimType::kRun, {"Run01"}, false},
      {AnimType::kJump, {"Jump01", "Jump02"}, false},
      {AnimType::kSlide, {"SlideEnter01", "SlideEnter02"}, false},
      {AnimType::kSlideIdle, {"Slide01", "Slide02"}, false},
      {AnimType::kStumble, {"RunStumble01"}, false},
      {AnimType::kTurnRight, {"RightTurnSlide01"}, false},
      {AnimType::kDeathFall, {"Fall01"}, false},
      {AnimType::kPickedUp, {"Grab01"}, false},
      {AnimType::kFloatingJump, {"BubbleJump"}, false},
      {AnimType::kBalloonEnter, {"EnterBalloon01"}, true},
      {AnimType::kBalloonExit, {"ExitBalloon01"}, true},
      {AnimType::kLeftLedge, {"LeanLeftLedge"}, false},
      {AnimType::kBalloonStumble, {"StumbleBalloon01"}, true},
      {AnimType::kBalloonLeanRight, {"LeanRightIdle"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    EXPECT_EQ(animation.ClipsOf(c.type), c.clips);
    // Without this stop, a clip or basket left over from the previous row could satisfy the
    // checks.
    animation.doStopAllAnimation();
    // After the type come: queue it, blend it, the fade time and, where given, whether to rewind.
    animation.doPlayAnimation(c.type, false, true, 0.2f);
    // Ends the test on failure, as the state of the playing clip is read below.
    ASSERT_TRUE(animation.IsAnimPlaying(c.type));
    EXPECT_EQ(animation.Basket().isPlaying(), c.basket);
    if (c.basket) {
      // A type can have several clips, so the name is taken from the one that was picked: the
      // basket has to play the same clip as the runner.
      EXPECT_TRUE(animation.Basket().IsPlaying(animation.GetAnimState(c.type)->name));
    }
  }
}

TEST_F(RunnerAnimationTest, TypesWithoutClipsAndOutOfRangeValuesPlayNothing) {
  // The last three values name no playable type. They must be turned away before they are used to
  // look up clips.
  for (AnimType type : {AnimType::kZiplineEnter, AnimType::kMinecartDuck, AnimType::kDeathSplat,
                        AnimType::kDeathMineDuck, AnimType::kAnimTypeTotal, static_cast<AnimType>(40),
                        static_cast<AnimType>(-1)}) {
    animation.doStopAllAnimation();
    animation.doPlayAnimation(type);
    EXPECT_FALSE(animation.animateObject().isPlaying()) << static_cast<int>(type);
  }
}

TEST_F(RunnerAnimationTest, EachPlayPicksOneOfTheTypesClipsFromItsOwnRandomSource) {
  engine::GameRandom::Shared().Seed(7);
  const std::uint32_t next = NextGameDraw();
  std::set<std::string> picked;
  // Forty plays give both jump clips ample chance to turn up, and the set drops the repeats.
  for (int i = 0; i < 40; ++i) {
    animation.doPlayAnimation(AnimType::kJump, false, false);
    picked.insert(animation.Started().back());
  }
  EXPECT_EQ(picked, (std::set<std::string>{"Jump01", "Jump02"}));
  EXPECT_EQ(NextGameDraw(), next);
  // Two runners pick the same clips in the same order: what is seen repeats run after run.
  RunnerAnimation first;
  RunnerAnimation second;
  for (int i = 0; i < 10; ++i) {
    first.doPlayAnimation(AnimType::kSlide);
    second.doPlayAnimation(AnimType::kSlide);
  }
  EXPECT_EQ(first.Started(), second.Started());
}

TEST_F(RunnerAnimationTest, AQueuedClipFollowsTheOneBeforeItEnds) {
  animation.doPlayAnimation(AnimType::kStumble, false, false);
  animation.doPlayAnimation(AnimType::kRun, true);
  EXPECT_TRUE(animation.IsAnimPlaying(AnimType::kStumble));
  EXPECT_FALSE(animation.IsAnimPlaying(AnimType::kRun));
  // Runs 0.05 s past the end of the stumble. The small steps let the queued run start at that end
  // instead of jumping over it.
  Advance(State("RunStumble01")->length + 0.05f, 10);
  EXPECT_FALSE(animation.IsAnimPlaying(AnimType::kStumble));
  EXPECT_TRUE(animation.IsAnimPlaying(AnimType::kRun));
}

// A turn queues the run; the run played at the corner takes its place, and a slide after it
// goes on into its slide loop rather than into that stale run.
TEST_F(RunnerAnimationTest, AClipPlayedNowForgetsTheClipsWaiting) {
  animation.doPlayAnimation(AnimType::kRun, false, false);
  animation.doPlayAnimation(AnimType::kTurnLeft);
  // This queued run is the one that goes stale: the run played below without queueing must remove
  // it from the queue.
  animation.doPlayAnimation(AnimType::kRun, true);
  Advance(0.1f);
  animation.doPlayAnimation(AnimType::kRun);
  Advance(0.3f, 5);
  animation.doPlayAnimation(AnimType::kSlide);
  animation.doPlayAnimation(AnimType::kSlideIdle, true);
  // Gives the slide's opening clip time to end and hand over to whatever is still waiting.
  Advance(0.5f, 10);
  EXPECT_TRUE(animation.IsAnimPlaying(AnimType::kSlideIdle));
  EXPECT_FALSE(animation.IsAnimPlaying(AnimType::kRun));
}

TEST_F(RunnerAnimationTest, ABlendFadesOverTheFadeTimeAndAPlayWithoutBlendRewindsOrNot) {
  animation.doPlayAnimation(AnimType::kRun, false, false);
  animation.doPlayAnimation(AnimType::kStumble, false, true, 0.2f);
  Advance(0.1f);
  // Half of the 0.2 s fade has passed, so both clips weigh 0.5.
  EXPECT_NEAR(State("RunStumble01")->weight, 0.5f, 0.01f);
  EXPECT_NEAR(State("Run01")->weight, 0.5f, 0.01f);
  // Goes beyond the end of the fade: the weight must stop at 1, and the clip that faded out no
  // longer counts as playing.
  Advance(0.2f);
  EXPECT_FLOAT_EQ(State("RunStumble01")->weight, 1.0f);
  EXPECT_FALSE(animation.IsAnimPlaying(AnimType::kRun));

  struct Case {
    bool rewind;
    bool startsOver;
  };
  for (const Case& c : {Case{true, true}, Case{false, false}}) {
    animation.doStopAllAnimation();
    animation.doPlayAnimation(AnimType::kRun, false, false);
    Advance(0.3f);
    // The same clip is already 0.3 s in. With rewind its time returns to zero; without it the clip
    // carries on from where it is.
    animation.doPlayAnimation(AnimType::kRun, false, false, 0.2f, c.rewind);
    EXPECT_EQ(State("Run01")->time == 0.0f, c.startsOver) << c.rewind;
  }
}

TEST_F(RunnerAnimationTest, TheRunClipsRateFollowsTheSpeedHeldWithinItsBounds) {
  struct Case {
    float speed;
    float maxSpeed;
    float rate;
  };
  // The rate is 0.75 + 0.25 * speed / maxSpeed with the share held between 0 and 1, so 9 of 18
  // gives 0.875. Values outside stop at 0.75 or 1.0, and a speed that is not a number plays at the
  // top rate.
  const Case cases[] = {
      {0.0f, 18.0f, 0.75f},   {9.0f, 18.0f, 0.875f}, {18.0f, 18.0f, 1.0f},
      // A boost runs above the top speed; it plays at the top rate, no faster.
      {36.0f, 18.0f, 1.0f},  {-4.0f, 18.0f, 0.75f},
      // No top speed to divide by: the top rate.
      {10.0f, 0.0f, 1.0f},    {10.0f, -5.0f, 1.0f},  {NAN, 18.0f, 1.0f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(animation.PlaybackRate(c.speed, c.maxSpeed), c.rate) << c.speed << " of " << c.maxSpeed;
  }
}

TEST_F(RunnerAnimationTest, TheRateIsBroughtToTheSpeedEverySixtiethFrame) {
  animation.doPlayAnimation(AnimType::kRun, false, false);
  animation.Step(1.0f / 60.0f, 0.0f, 18.0f);
  EXPECT_FLOAT_EQ(State("Run01")->speed, 0.75f);
  // The first step set the rate for standing still. With a period of n frames, this loop makes
  // steps 2 to n at full speed and changes nothing; step n + 1 below brings the rate up to date.
  for (int frame = 1; frame < RunnerAnimation::kRateFrames; ++frame) animation.Step(1.0f / 60.0f, 18.0f, 18.0f);
  EXPECT_FLOAT_EQ(State("Run01")->speed, 0.75f);
  animation.Step(1.0f / 60.0f, 18.0f, 18.0f);
  EXPECT_FLOAT_EQ(State("Run01")->speed, 1.0f);
}

TEST_F(RunnerAnimationTest, PausedClipsHoldTheirTime) {
  animation.doPlayAnimation(AnimType::kRun, false, false);
  animation.doPauseAllAnimations();
  Advance(0.25f);
  EXPECT_FLOAT_EQ(State("Run01")->time, 0.0f);
  animation.doUnPauseAllAnimations();
  Advance(0.25f);
  // The paused quarter of a second adds nothing. The second one runs at a rate of about 0.89 and
  // brings the clip to about 0.22 s.
  EXPECT_NEAR(State("Run01")->time, 0.25f * (0.75f + 0.25f * 10.0f / 18.0f), 1e-4f);
}

// ---------------------------------------------------------------- particles

class ParticleTest : public ::testing::Test {
 protected:
  // The systems are created in the shared engine's scene, so it is emptied before and after each
  // test to keep them from reaching the next one.
  ParticleTest() { engine::Engine::Shared().Reset(); }
  ~ParticleTest() override { engine::Engine::Shared().Reset(); }

  // The reference belongs to a component in the shared scene and must not be used after a reset.
  // Play emits five particles at once, then 30 a second follow, each living for half a second.
  engine::ParticleSystem& MakeSystem(std::uint32_t seed) {
    engine::GameObject& object = engine::Engine::Shared().scene().CreateObject("fx");
    auto& system = object.AddComponent<engine::ParticleSystem>();
    system.settings.rate = 30.0f;
    system.settings.burst = 5;
    system.settings.radius = 0.5f;
    system.settings.spread = 2.0f;
    system.settings.lifetime = 0.5f;
    system.Seed(seed);
    return system;
  }
};

TEST_F(ParticleTest, TheSameSeedGivesTheSameParticlesAndTheGamesRandomSourceIsNotDrawn) {
  engine::GameRandom::Shared().Seed(11);
  const std::uint32_t next = NextGameDraw();
  engine::ParticleSystem& a = MakeSystem(5);
  engine::ParticleSystem& b = MakeSystem(5);
  engine::ParticleSystem& c = MakeSystem(6);
  for (engine::ParticleSystem* s : {&a, &b, &c}) {
    s->Play();
    // Twenty frames are a third of a second, less than the lifetime, so the particles of the first
    // burst are still there to compare.
    for (int i = 0; i < 20; ++i) s->Simulate(1.0f / 60.0f);
  }
  // Ends the test when the counts differ, because the loop below uses a's index on b.
  ASSERT_EQ(a.particles().size(), b.particles().size());
  ASSERT_FALSE(a.particles().empty());
  bool differs = false;
  for (std::size_t i = 0; i < a.particles().size(); ++i) {
    EXPECT_EQ(a.particles()[i].position, b.particles()[i].position);
    // The third system may hold fewer particles, so its size is checked before it is read. One
    // differing position is enough.
    differs = differs || (i < c.particles().size() && c.particles()[i].position != a.particles()[i].position);
  }
  EXPECT_TRUE(differs);
  EXPECT_EQ(NextGameDraw(), next);
}

TEST_F(ParticleTest, StopLetsTheParticlesLiveOutClearRemovesThemAndABurstEndsByItself) {
  engine::ParticleSystem& s = MakeSystem(1);
  s.Play();
  // The burst comes with Play itself, before any time has been simulated.
  EXPECT_EQ(s.particles().size(), 5u);
  s.Simulate(0.1f);
  s.Stop();
  const std::size_t alive = s.particles().size();
  s.Simulate(0.1f);
  EXPECT_LE(s.particles().size(), alive);
  EXPECT_TRUE(s.IsAlive());
  // A whole second is longer than the half-second lifetime, so with nothing new emitted the last
  // particle is gone.
  s.Simulate(1.0f);
  EXPECT_FALSE(s.IsAlive());
  s.Play();
  // Unlike Stop, this removes the living particles at once, and the system no longer counts as
  // playing.
  s.Clear();
  EXPECT_TRUE(s.particles().empty());
  EXPECT_FALSE(s.isPlaying());

  // With no rate, the burst is the whole output. The step of 0.02 s passes the duration of 0.01 s,
  // so the system stops by itself while its five particles, good for half a second, live on.
  s.settings.rate = 0.0f;
  s.settings.duration = 0.01f;
  s.Play();
  s.Simulate(0.02f);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(s.particles().size(), 5u);
}

TEST_F(ParticleTest, PlacementsFollowTheCharacterAndDropWhileSliding) {
  PlayerFx fx;
  // The two positions are pointers to members, so a row names which fields of PlayerFx to compare
  // and `fx.*c.small` reads the value.
  struct Case {
    Fx fx;
    glm::vec3 PlayerFx::*original;
    glm::vec3 PlayerFx::*small;
    bool drops;
  };
  const Case cases[] = {
      {Fx::shieldRings, &PlayerFx::shieldEffectsOriginalPosition, &PlayerFx::shieldEffectsBrisellaPosition, true},
      {Fx::bubble, &PlayerFx::velsasBubbleOriginalPosition, &PlayerFx::velsasBubbleBrisellaPosition, false},
      {Fx::scoreBonusElectric, &PlayerFx::scoreBonusElectricOriginalPosition,
       &PlayerFx::scoreBonusElectricBrisellaPosition, true},
      {Fx::magicMagnet, &PlayerFx::magicMagnetOriginalPosition, &PlayerFx::magicMagnetBrisellaPosition, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(PlayerFx::Name(c.fx)));
    fx.SetSmallCharacter(false);
    EXPECT_EQ(fx.Placement(c.fx), fx.*c.original);
    fx.SetSmallCharacter(true);
    EXPECT_EQ(fx.Placement(c.fx), fx.*c.small);
    // All three slide calls are made for each row, so the bubble also shows that it stays put
    // while the others drop.
    fx.SetShieldEffectsSlidePosition();
    fx.SetScoreBonusElectricSlideHeight();
    fx.SetMagicMagnetSlideHeight();
    EXPECT_EQ(fx.Placement(c.fx).y < (fx.*c.small).y, c.drops);
    fx.ResetShieldEffectsPosition();
    fx.ResetScoreBonusElectricHeight();
    fx.ResetMagicMagnetHeight();
    // The reset must return to the position of the character in use, not to the one for the larger
    // character.
    EXPECT_EQ(fx.Placement(c.fx), fx.*c.small);
  }
  // The effects stand at the runner, turned with it.
  fx.SetSmallCharacter(false);
  fx.Follow({10.0f, 0.0f, 5.0f}, {1.0f, 0.0f, 0.0f});
  const glm::vec3 trail = fx.System(Fx::boostTrail).transform().position();
  EXPECT_LT(trail.x, 10.0f);  // behind a runner heading +x
  EXPECT_NEAR(trail.z, 5.0f, 1e-4f);
}

// ---------------------------------------------------------------- in a real run

// A headless run with the autopilot; each frame's clip starts are collected.
class RunnerLookRunTest : public PilotedRunTest {
 protected:
  void Start(std::uint32_t seed) {
    game::GameOptions options;
    options.seed = seed;
    StartPiloted(options, 1.0f);
    // Setting the hook gives the driver just this function, so it has to update the pilot itself,
    // or nobody would steer.
    driver->beforeFrame = [this](int frame) {
      pilot->Update(frame);
      RunnerAnimation& animation = driver->Look()->Animation;
      for (const std::string& clip : animation.Started()) started.insert(clip);
      // Clearing each frame keeps the list to new starts. The set and the flags only grow, so they
      // tell that something happened during the run, not when.
      animation.ClearStarted();
      const GamePlayer& p = *driver->Player();
      jumped = jumped || p.IsJumping;
      slid = slid || p.IsSliding;
      stumbled = stumbled || p.IsStumbling;
      coinBurst = coinBurst || !driver->Look()->Fx.System(Fx::objectGrab).particles().empty();
    };
  }

  std::set<std::string> started;
  bool jumped = false;
  bool slid = false;
  bool stumbled = false;
  bool coinBurst = false;
};

// Each run starts with the runner in black, coming into its own colours over two seconds.
TEST_F(RunnerLookRunTest, TheRunnerFadesInFromBlackAtEachRunStart) {
  Start(3);
  EXPECT_EQ(driver->Look()->Tint(), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
  driver->PlayOn(60);
  // Read near the middle of the fade, where red, rising from 0 to 1, should be about 0.5. The wide
  // limits leave room for the exact frame.
  const float halfway = driver->Look()->Tint().r;
  EXPECT_GT(halfway, 0.3f);
  EXPECT_LT(halfway, 0.7f);
  driver->PlayOn(240);
  EXPECT_EQ(driver->Look()->Tint(), glm::vec4(1.0f));
  driver->NextRun(4);
  EXPECT_EQ(driver->Look()->Tint(), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f)) << "again at the next run";
}

TEST_F(RunnerLookRunTest, TheRunnersActionsPlayTheirClips) {
  Start(3);
  driver->PlayOn(3600);
  // The player has to drive the very animation object whose starts the hook collects, or the clip
  // checks below would say nothing about it.
  ASSERT_EQ(driver->Player()->Animation, &driver->Look()->Animation);
  EXPECT_TRUE(started.count("Run01"));
  // The clip checks mean something only if the autopilot really jumped and slid in this run.
  ASSERT_TRUE(jumped && slid);
  EXPECT_TRUE(started.count("Jump01") || started.count("Jump02"));
  EXPECT_TRUE(started.count("SlideEnter01") || started.count("SlideEnter02"));
  EXPECT_TRUE(started.count("Slide01") || started.count("Slide02"));
  EXPECT_TRUE(started.count("LeftTurnSlide01") || started.count("RightTurnSlide01"));
  // Whether the autopilot stumbles depends on the run, so the clip is asked for only if it did.
  if (stumbled) {
    EXPECT_TRUE(started.count("RunStumble01"));
  }
  // Every coin taken bursts into sparks.
  EXPECT_GT(driver->Player()->CoinCountTotal, 0);
  EXPECT_TRUE(coinBurst);
}

TEST_F(RunnerLookRunTest, TheRunsEffectsStartAndStopTheirParticles) {
  Start(3);
  driver->PlayOn(200);
  GamePlayer& p = *driver->Player();
  PlayerFx& fx = driver->Look()->Fx;
  // Both are started through the player's own effects rather than on PlayerFx, so the way from the
  // run to the particles is covered too.
  p.Effects->StartVacuum(2.0f);
  p.Effects->StartBoost(300.0f);
  driver->PlayOn(230);
  for (Fx on : {Fx::magicMagnet, Fx::boostTrail}) {
    EXPECT_TRUE(fx.System(on).isPlaying()) << PlayerFx::Name(on);
    EXPECT_FALSE(fx.System(on).particles().empty()) << PlayerFx::Name(on);
  }
  EXPECT_TRUE(started.count("Grab01"));
  // The particles are around the runner.
  const glm::vec3 spark = fx.System(Fx::magicMagnet).WorldPosition(fx.System(Fx::magicMagnet).particles().front());
  EXPECT_LT(glm::length(spark - p.position), 3.0f);
  driver->PlayOn(400);
  // The magnet has stopped with no call to end it, while the boost is ended by hand below.
  EXPECT_FALSE(fx.System(Fx::magicMagnet).isPlaying());
  p.EndBoost();
  driver->PlayOn(420);
  EXPECT_FALSE(fx.System(Fx::boostTrail).isPlaying());
  EXPECT_TRUE(started.count("Release01"));
}

}  // namespace
