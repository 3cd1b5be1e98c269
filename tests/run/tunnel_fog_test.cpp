#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/render_settings.h"
#include "engine/render_state.h"
#include "run/tunnel_fog.h"

namespace {

class TunnelFogTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Shared().Reset(); }
  void TearDown() override { engine::Engine::Shared().Reset(); }
  // Steps at 60 frames a second until `done` or `seconds` pass; the seconds it took, or -1.
  template <typename Done>
  float StepUntil(Done done, float seconds) {
    const float dt = 1.0f / 60.0f;
    for (float t = 0.0f; t <= seconds; t += dt) {
      if (done()) return t;
      fog.Step(dt);
    }
    return done() ? seconds : -1.0f;
  }
  TunnelFog fog;
};

// Entering the tunnel thickens the fog to its clamp; a whiteout rises to full after its delay,
// falls back to the clamp when faded out, and the fog then clears; a reset turns all of it off.
TEST_F(TunnelFogTest, TheTunnelsFogAndWhiteoutRiseAndFallInTurn) {
  fog.Reset();
  const engine::RenderSettings& scene = engine::RenderSettings::Current();
  EXPECT_FALSE(scene.fog);
  fog.OnPieceReached(PieceType::kTPStraight);
  EXPECT_FALSE(fog.fogTransition) << "only the entrance starts the fog";
  fog.OnPieceReached(PieceType::kTPTransitionTunnelEntrance);
  EXPECT_TRUE(scene.fog);
  // 0.06 over 0.5 s (the entrance's fade-in speed).
  EXPECT_NEAR(StepUntil([&] { return fog.fogTransitionSign == 0; }, 2.0f), 0.5f, 0.05f);
  EXPECT_NEAR(fog.FogDensity(), 0.06f, 0.01f);

  fog.WhiteoutFadeIn(0.2f, 1.0f);
  const float full = StepUntil([&] { return fog.FogDensity() >= 1.0f; }, 5.0f);
  EXPECT_NEAR(full, 1.2f, 0.05f) << "a second's delay, then 0.2 s to full";
  EXPECT_FLOAT_EQ(fog.TintValue(), 1.0f);
  EXPECT_FLOAT_EQ(scene.fogDensity, 1.0f);
  EXPECT_FLOAT_EQ(engine::Engine::Shared().render().GetMaterial("Sky").GetFloat("_TintValue"), 1.0f);

  fog.WhiteoutFadeOut(1.0f);
  EXPECT_GT(StepUntil([&] { return fog.WhiteoutComplete(); }, 3.0f), 0.8f);
  EXPECT_FLOAT_EQ(fog.FogDensity(), fog.fogDensityClamp);
  EXPECT_FLOAT_EQ(fog.TintValue(), 0.0f);

  fog.StartFogFadeOut();
  EXPECT_GT(StepUntil([&] { return !fog.fogTransition; }, 5.0f), 0.0f);
  EXPECT_FLOAT_EQ(fog.FogDensity(), 0.0f);
  EXPECT_FALSE(scene.fog);
  EXPECT_FLOAT_EQ(scene.fogDensity, 0.0f);
  EXPECT_FLOAT_EQ(engine::Engine::Shared().render().GetMaterial("Sky").GetFloat("_TintValue"), 0.0f) << "the sky clears";

  fog.OnPieceReached(PieceType::kTPTransitionTunnelEntrance);
  fog.WhiteoutFadeIn(0.2f, 0.0f);
  fog.Reset();
  EXPECT_FALSE(scene.fog);
  EXPECT_FLOAT_EQ(fog.FogDensity(), 0.0f);
  EXPECT_TRUE(fog.WhiteoutComplete());
}

}  // namespace
