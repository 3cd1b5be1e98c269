/*
 * Drives the audio manager frame by frame and checks what the null device recorded: which clips
 * started, how often and at what pitch. The tables supply the calls to make and the starts to
 * expect, and the fixture's Frame moves the manager from one frame to the next. Effects played
 * between two Frame calls therefore belong to the same frame.
 */
#include <ostream>
#include <cmath>
#include <functional>
#include <string>

#include "audio/audio_fixture.h"
#include "run/audio_effects.h"

namespace {

// ---------------------------------------------------------------- one start per clip per frame

struct StartCase {
  const char* what;
  // Holds the calls made before the first Frame step. secondFrame runs after that step and may be
  // null, in which case the second frame passes without a call.
  std::function<void(AudioManager&)> firstFrame;
  std::function<void(AudioManager&)> secondFrame;
  // This is the clip name the device records, which can differ from the name asked for: "jump"
  // starts character_jump.
  std::string clip;
  int starts;
};

// GoogleTest calls this to show the parameter, as the test's own name is only Case and a number.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.what; }

class OneStartPerFrame : public AudioTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(OneStartPerFrame, SameClipStartsOnceAFrame) {
  const StartCase& c = GetParam();
  c.firstFrame(*audio);
  Frame();
  if (c.secondFrame) c.secondFrame(*audio);
  Frame();
  EXPECT_EQ(device.StartsOf(c.clip), c.starts) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Effects, OneStartPerFrame,
    ::testing::Values(
        StartCase{"two gems in one frame",
                  [](AudioManager& a) {
                    a.PlayFX(Effects::Gem);
                    a.PlayFX(Effects::Gem);
                  },
                  nullptr, "Gem", 1},
        StartCase{"a gem in each of two frames", [](AudioManager& a) { a.PlayFX(Effects::Gem); },
                  [](AudioManager& a) { a.PlayFX(Effects::Gem); }, "Gem", 2},
        StartCase{"the run's effect number twice", [](AudioManager& a) {
                    a.PlayFX(14, 1.0f, 1.0f);
                    a.PlayFX(14, 1.0f, 1.0f);
                  },
                  nullptr, "qix_CountDown_01", 1},
        StartCase{"three coins in one frame",
                  [](AudioManager& a) {
                    for (int i = 0; i < 3; ++i) a.PlayCoin(true);
                  },
                  nullptr, "coin", 1},
        StartCase{"two different effects both start",
                  [](AudioManager& a) {
                    // Only the second effect's clip is counted, which shows that the gem before it
                    // does not block a different clip.
                    a.PlayFX(Effects::Gem);
                    a.PlayFX(Effects::qix_MegaCoin_01);
                  },
                  nullptr, "qix_MegaCoin_01", 1},
        StartCase{"a clip played by name has no guard",
                  [](AudioManager& a) {
                    a.PlayClip("jump", 1.0f, 1.0f);
                    a.PlayClip("jump", 1.0f, 1.0f);
                  },
                  nullptr, "character_jump", 2},
        StartCase{"the unnamed effect finds nothing", [](AudioManager& a) { a.PlayFX(59, 1.0f, 1.0f); }, nullptr,
                  "59", 0}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(AudioTest, EveryNamedEffectHasItsSoundAndTheLastNone) {
  for (int number = 0; number < AudioEffects::kNamed; ++number) {
    EXPECT_NE(audio->Sound(static_cast<Effects>(number)), nullptr) << AudioEffects::Name(static_cast<Effects>(number));
  }
  EXPECT_EQ(audio->Sound(static_cast<Effects>(59)), nullptr);
}

// ---------------------------------------------------------------- the coin streak

struct CoinCase {
  std::vector<float> secondsBefore;  // game time before each coin
  std::vector<float> pitches;
};

void PrintTo(const CoinCase& c, std::ostream* os) {
  for (float s : c.secondsBefore) *os << s << " s, ";
}

class CoinStreak : public AudioTest, public ::testing::WithParamInterface<CoinCase> {};

TEST_P(CoinStreak, PitchFollowsTheStreak) {
  for (float seconds : GetParam().secondsBefore) {
    Frame(seconds, seconds);
    audio->PlayCoin(true);
  }
  std::vector<float> pitches;
  for (const engine::AudioStart& start : device.Starts()) {
    // Rounding to one decimal lets the pitches be compared by exact equality with literals such as
    // 0.6f, despite small float errors.
    if (start.clip == "coin") pitches.push_back(std::round(start.pitch * 10.0f) / 10.0f);
  }
  EXPECT_EQ(pitches, GetParam().pitches);
}

// Coins close together raise the pitch by 0.1 from 0.5, and after a gap of 0.6 s it is back at
// 0.5. The last row's three gaps of 0.49 s add up to 1.47 s and the pitch still climbs to 0.8, so
// what counts is the time since the previous coin, not since the streak began.
INSTANTIATE_TEST_SUITE_P(Coins, CoinStreak,
                         ::testing::Values(CoinCase{{1.0f, 0.1f, 0.1f}, {0.5f, 0.6f, 0.7f}},
                                           CoinCase{{1.0f, 0.1f, 0.6f}, {0.5f, 0.6f, 0.5f}},
                                           CoinCase{{1.0f, 0.49f, 0.49f, 0.49f}, {0.5f, 0.6f, 0.7f, 0.8f}}));

}  // namespace
