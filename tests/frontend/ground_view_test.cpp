/*
 * Checks the runner's blob shadow and the land drawn below the track as plain values, without
 * rendering. The shadow is computed from the runner's position and the track's height, while the
 * land keeps a smoothed height that Follow updates and Apply copies into the view settings.
 */
#include <gtest/gtest.h>

#include "frontend/ground_view.h"

namespace {

// The first diagonal entry is the width along x as long as the shadow is not rotated.
float ShadowWidth(const frontend::MeshDraw& shadow) { return shadow.model[0][0]; }

TEST(GroundViewTest, TheShadowShrinksAndFadesWithHeightAndIsGoneHighUp) {
  frontend::MeshDraw onTrack, midJump, high;
  // The track is at 5, so the runner is 0, 1.5 and 4 above it in the first three calls and 2 below
  // it in the last.
  ASSERT_TRUE(frontend::GroundView::Shadow({1.0f, 5.0f, 9.0f}, 5.0f, onTrack));
  ASSERT_TRUE(frontend::GroundView::Shadow({1.0f, 6.5f, 9.0f}, 5.0f, midJump));
  EXPECT_FALSE(frontend::GroundView::Shadow({1.0f, 9.0f, 9.0f}, 5.0f, high));
  EXPECT_FALSE(frontend::GroundView::Shadow({1.0f, 3.0f, 9.0f}, 5.0f, high)) << "under the track: no shadow on it";
  EXPECT_GT(ShadowWidth(onTrack), ShadowWidth(midJump));
  EXPECT_GT(onTrack.color.a, midJump.color.a);
  EXPECT_LT(onTrack.color.a, 1.0f) << "blended over the track";
  // On the track under the feet, whatever the height of the jump.
  EXPECT_FLOAT_EQ(midJump.model[3].x, 1.0f);
  EXPECT_FLOAT_EQ(midJump.model[3].z, 9.0f);
  EXPECT_NEAR(midJump.model[3].y, 5.0f, 0.05f);
}

TEST(GroundViewTest, TheLandLiesUnderTheTrackAndFollowsHillsSlowly) {
  frontend::GroundView ground;
  frontend::ViewSettings view;
  ground.Apply(view);
  EXPECT_FALSE(view.ground.shown) << "no land before the track's height is known";
  // The first call takes the height over at once, even with no time passed; later calls approach
  // it gradually.
  ground.Follow(10.0f, 0.0f);
  EXPECT_FLOAT_EQ(ground.Height(), 10.0f - frontend::GroundView::kBelowTrack);
  ground.Follow(20.0f, 1.0f / 60.0f);
  EXPECT_GT(ground.Height(), 10.0f - frontend::GroundView::kBelowTrack);
  EXPECT_LT(ground.Height(), 11.0f) << "a hill does not jerk the horizon";
  // Ten seconds of frames, long enough for the smoothed height to settle on the new track level.
  for (int i = 0; i < 600; ++i) ground.Follow(20.0f, 1.0f / 60.0f);
  EXPECT_NEAR(ground.Height(), 20.0f - frontend::GroundView::kBelowTrack, 0.01f);
  ground.Apply(view);
  EXPECT_TRUE(view.ground.shown);
  EXPECT_FLOAT_EQ(view.ground.height, ground.Height());
}

TEST(GroundViewTest, GrassIsGreenAndDarkerUnderADuskSky) {
  const glm::vec4 day = frontend::GroundView::GrassUnder({0.78f, 0.86f, 0.93f, 1.0f});
  const glm::vec4 dusk = frontend::GroundView::GrassUnder({0.2f, 0.18f, 0.25f, 1.0f});
  EXPECT_GT(day.g, day.r);
  EXPECT_GT(day.g, day.b);
  EXPECT_LT(dusk.r + dusk.g + dusk.b, day.r + day.g + day.b);
  EXPECT_FLOAT_EQ(day.a, 1.0f);
}

}  // namespace
