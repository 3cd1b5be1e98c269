/*
 * Checks when the boost and stumble-proof loops sound and how loud the boost loop is. Tests set
 * the runner's and controller's fields directly, step the manager with Frame and read the null
 * device. One table sets the gain against the boost distance left, the other lists the states in
 * which a run stands still and nothing may sound.
 */
#include <ostream>
#include <functional>

#include "audio/audio_fixture.h"

namespace {

// ---------------------------------------------------------------- the boost loop's volume

struct BoostCase {
  float left;
  float slowDownDistance;
  float gain;  // at the default sound volume 0.8
};

void PrintTo(const BoostCase& c, std::ostream* os) { *os << c.left << " m left, slowing from " << c.slowDownDistance; }

class BoostLoopVolume : public AudioTest, public ::testing::WithParamInterface<BoostCase> {};

TEST_P(BoostLoopVolume, FadesAsTheBoostRunsOut) {
  player.boostDistanceLeft = GetParam().left;
  // The loop must play even in the rows where the distance left is 0, so the boost is marked as
  // held.
  player.boostEffectHeld = true;
  player.BoostStartSlowDownDistance = GetParam().slowDownDistance;
  Frame();
  EXPECT_TRUE(device.IsPlaying(audio->Sources().Boost));
  EXPECT_NEAR(device.Gain(audio->Sources().Boost), GetParam().gain, 1e-5f);
}

// At sound volume 0.8 the gains are 0.52 at full, 0.24 halfway and 0.08 at the end. Full gain
// still holds when the distance left equals the slow-down distance. The halfway factor 0.3 is not
// the midpoint of 0.1 and 0.65, which is 0.375, so a straight line between those two would fail
// the third row.
INSTANTIATE_TEST_SUITE_P(Boost, BoostLoopVolume,
                         ::testing::Values(BoostCase{100.0f, 50.0f, 0.8f * 0.65f},
                                           BoostCase{50.0f, 50.0f, 0.8f * 0.65f},
                                           // half the slow-down distance: 0.3 of the sound volume
                                           BoostCase{25.0f, 50.0f, 0.8f * 0.3f},
                                           BoostCase{0.0f, 50.0f, 0.8f * 0.1f},
                                           // no slow-down distance: full to the end, no division
                                           BoostCase{10.0f, 0.0f, 0.8f * 0.65f},
                                           BoostCase{0.0f, 0.0f, 0.8f * 0.65f}));

// ---------------------------------------------------------------- silence when the run stands

struct StillCase {
  const char* what;
  std::function<void(GameController&, GamePlayer&)> stand;
};

void PrintTo(const StillCase& c, std::ostream* os) { *os << c.what; }

class SilentWhileTheRunStands : public AudioTest, public ::testing::WithParamInterface<StillCase> {};

TEST_P(SilentWhileTheRunStands, NoBoostLoopAndNoFootsteps) {
  player.boostDistanceLeft = 100.0f;
  player.SetPlayerVelocity(12.0f);
  Frame();
  // Without this check a loop that never started would pass as silenced.
  ASSERT_TRUE(device.IsPlaying(audio->Sources().Boost));
  GetParam().stand(controller, player);
  // Drops what was recorded while the run was going, so that only later starts count.
  device.ClearStarts();
  // 120 frames of 1/60 s make two seconds, which leaves a loop time to fade before the check.
  for (int i = 0; i < 120; ++i) {
    audio->PlayFootsteps();
    Frame();
  }
  EXPECT_FALSE(device.IsPlaying(audio->Sources().Boost)) << GetParam().what;
  // The message calls front() only when the expectation fails, and then the list is not empty.
  EXPECT_TRUE(device.Starts().empty()) << GetParam().what << ": " << device.Starts().front().clip;
}

INSTANTIATE_TEST_SUITE_P(
    States, SilentWhileTheRunStands,
    ::testing::Values(StillCase{"paused", [](GameController& c, GamePlayer&) { c.IsPaused = true; }},
                      StillCase{"over", [](GameController& c, GamePlayer&) { c.IsGameOver = true; }},
                      StillCase{"held", [](GameController&, GamePlayer& p) { p.Hold = true; }},
                      StillCase{"dead", [](GameController&, GamePlayer& p) { p.IsDead = true; }},
                      StillCase{"counting down", [](GameController& c, GamePlayer&) { c.IsInCountdown = true; }},
                      StillCase{"not started", [](GameController& c, GamePlayer&) { c.IsGameStarted = false; }}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(AudioTest, ADeadRunnersStumbleProofLoopFadesOut) {
  audio->StartStumbleProof();
  Frames(60);
  player.IsDead = true;
  // 70 frames are about 1.17 s; the loop must have gone silent by then, not at once.
  Frames(70);
  EXPECT_FALSE(device.IsPlaying(audio->Sources().StumbleProof));
}

}  // namespace
