/*
 * Checks how SkyboxMaterials fades the sky's tint and changes its colour. The component sits on a
 * scene object of its own and works on the shared material named Sky, and time passes when a test
 * steps the engine. The engine is reset before and after every test, so no tint carries over.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/material.h"
#include "engine/render_state.h"
#include "track/skybox_materials.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

engine::Material& Sky() { return engine::Engine::Shared().render().GetMaterial("Sky"); }

// The sky's tint on a sky object of its own, stepped as the engine steps it.
class SkyTintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Shared().Reset();
    // Set before the component exists, so this is the colour that ResetToOriginalTintColor has to
    // bring back.
    Sky().SetColor("_Color", engine::Color(0.9f, 0.8f, 0.7f, 1.0f));
    Sky().SetFloat("_TintValue", 0.0f);
    sky = &engine::Engine::Shared().scene().CreateObject("sky").AddComponent<SkyboxMaterials>();
    Step(1);
  }
  void TearDown() override { engine::Engine::Shared().Reset(); }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) engine::Engine::Shared().Step(kDt);
  }
  SkyboxMaterials* sky = nullptr;
};

TEST_F(SkyTintTest, FadesRiseToTheirTopAndFallToNothing) {
  EXPECT_EQ(SkyboxMaterials::Current(), sky);
  struct Case {
    float time, max;
    int frames;
    float expected;
  } rises[] = {{0.5f, 1.0f, 15, 0.5f}, {0.5f, 1.0f, 40, 1.0f}, {1.0f, 0.6f, 30, 0.5f}, {1.0f, 0.6f, 90, 0.6f},
               {0.0f, 0.8f, 0, 0.8f}};
  // The rise starts from 0 whatever the value was: 15 frames are 0.25 s, half of 0.5 s, giving 0.5
  // despite the 0.4 set before. The top only cuts the rise off, so 30 frames of a 1 s fade give
  // 0.5 even with a top of 0.6. A zero time jumps to the top without a frame.
  for (const auto& c : rises) {
    sky->SetTintValue(0.4f);
    sky->FadeInTint(c.time, c.max);
    Step(c.frames);
    EXPECT_NEAR(sky->GetTintValue(), c.expected, 0.02f) << c.time << " " << c.max << " " << c.frames;
  }
  sky->SetTintValue(1.0f);
  sky->FadeOutTint(0.5f);
  Step(15);
  EXPECT_NEAR(sky->GetTintValue(), 0.5f, 0.02f);
  Step(30);
  EXPECT_FLOAT_EQ(sky->GetTintValue(), 0.0f);
  EXPECT_FALSE(sky->fadingOut);
}

// The fade-out is requested at 0.1 s. At 0.2 s the value is near 0.4 and still climbing; the last
// 60 frames cover the remaining 0.3 s of rise and 0.5 s of fall.
TEST_F(SkyTintTest, AFadeOutWaitsForTheFadeInToEnd) {
  sky->FadeInTint(0.5f, 1.0f);
  Step(6);
  sky->FadeOutTint(0.5f);
  Step(6);
  EXPECT_GT(sky->GetTintValue(), 0.35f) << "still rising";
  Step(60);
  EXPECT_FLOAT_EQ(sky->GetTintValue(), 0.0f) << "then gone";
}

TEST_F(SkyTintTest, TheTintColourGoesWhiteOrBlackAndBackToTheSkysOwn) {
  // A copy, since the calls below change the material's colour.
  const engine::Color own = Sky().color();
  sky->SetTintColorToBlack();
  EXPECT_EQ(Sky().color(), engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
  sky->SetTintColorToWhite();
  EXPECT_EQ(Sky().color(), engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
  sky->ResetToOriginalTintColor();
  EXPECT_EQ(Sky().color(), own);
}

}  // namespace
