/*
 * Checks the easing curves by themselves, then tweens that run on a root's clock. Tweens are
 * started through the root's manager, and the driver moves time on, with a scaled and an unscaled
 * amount. Most tests stop partway to compare a value worked out by hand, then run past the end to
 * see that the completion came once or not at all.
 */
#include <gtest/gtest.h>

#include "engine/ui/panel.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_test_driver.h"

namespace engine::ui {
namespace {

TEST(Easing, CurvesStartAtZeroEndAtOneAndKeepTheirShape) {
  const Ease all[] = {Ease::Linear,    Ease::InQuad,   Ease::OutQuad,   Ease::InOutQuad, Ease::InCubic,
                      Ease::OutCubic,  Ease::InOutCubic, Ease::InBack,  Ease::OutBack,   Ease::InOutBack,
                      Ease::InBounce,  Ease::OutBounce, Ease::InOutBounce};
  for (Ease ease : all) {
    // Both ends are fixed even for the curves that leave the 0 to 1 range in between, so a
    // finished tween lands on its target.
    EXPECT_NEAR(Evaluate(ease, 0.0f), 0.0f, 1e-5f) << static_cast<int>(ease);
    EXPECT_NEAR(Evaluate(ease, 1.0f), 1.0f, 1e-5f) << static_cast<int>(ease);
  }
  // Worked by hand: 0.5 squared is 0.25, its mirror 1 - 0.25 is 0.75, and 0.5 cubed is 0.125.
  // InOutCubic in its first half is 4 * 0.25^3 = 0.0625.
  EXPECT_FLOAT_EQ(Evaluate(Ease::InQuad, 0.5f), 0.25f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5f), 0.75f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::InCubic, 0.5f), 0.125f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::InOutCubic, 0.25f), 0.0625f);
  EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);   // pulls back before it goes
  EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f);  // overshoots before it settles
  EXPECT_NEAR(Evaluate(Ease::OutBounce, 1.0f / 2.75f), 1.0f, 1e-5f);  // first touch-down
  EXPECT_EQ(EaseFromName("out_back"), Ease::OutBack);
  EXPECT_EQ(EaseFromName("sideways"), std::nullopt);
}

class TweenFixture : public ::testing::Test {
 protected:
  TweenFixture() : driver(root), widget(root.Top().Add<Panel>("banner")) {}
  TweenManager& tweens() { return root.Tweens(); }

  // Declared first because both members below are set up from it.
  UiRoot root;
  UiTestDriver driver;
  Widget& widget;
};

TEST_F(TweenFixture, DelayThenEasedProgressThenCompletionExactlyOnce) {
  int completions = 0;
  tweens().TweenPosition(widget, {0.0f, 120.0f}, 1.0f).SetDelay(0.5f).SetEase(Ease::InQuad).OnComplete([&] {
    ++completions;
    EXPECT_EQ(widget.position, Vec2(0, 120));  // the end value is in place first
  });
  widget.position = {0.0f, 20.0f};  // the start is taken when the delay ends, not before
  driver.Advance(0.4f, 0.4f);
  EXPECT_EQ(widget.position, Vec2(0, 20));
  // One second has passed in total, half of it delay. InQuad at 0.5 gives 0.25, so y is 20 + 100 *
  // 0.25 = 45.
  driver.Advance(0.6f, 0.6f);  // 0.5 s into the move
  EXPECT_FLOAT_EQ(widget.position.y, 20.0f + 100.0f * 0.25f);
  driver.Advance(0.7f, 0.7f);
  EXPECT_EQ(widget.position, Vec2(0, 120));
  // More time after the end must not fire the callback again.
  driver.Advance(1.0f, 1.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(tweens().Count(), 0);
}

TEST_F(TweenFixture, UnscaledTweensRunWhileTheGameClockStands) {
  float timeScale = 1.0f;
  tweens().TweenValue(1.0f, 0.0f, 0.5f, [&](float v) { timeScale = v; }).SetIgnoreTimeScale();
  tweens().TweenAlpha(widget, 0.0f, 0.5f);
  // Four steps of 0.0625 with the scaled clock at 0. The unscaled tween is halfway through its 0.5
  // seconds, so the value has dropped from 1 to 0.5.
  driver.AdvanceFor(0.25f, 0.0625f, 0.0f);  // game paused: scaled time is zero
  EXPECT_FLOAT_EQ(timeScale, 0.5f);
  EXPECT_FLOAT_EQ(widget.alpha, 1.0f);
  driver.AdvanceFor(0.25f, 0.0625f, 0.0f);
  EXPECT_FLOAT_EQ(timeScale, 0.0f);
  EXPECT_EQ(tweens().Count(), 1);  // the scaled fade is still waiting
}

TEST_F(TweenFixture, KilledTweensStopAndOnlyACompletingKillRunsTheCallback) {
  int completions = 0;
  const TweenId stopped = tweens().TweenScale(widget, {0.0f, 0.0f}, 1.0f).OnComplete([&] { ++completions; }).Id();
  const TweenId finished = tweens().TweenAlpha(widget, 0.2f, 1.0f).OnComplete([&] { ++completions; }).Id();
  driver.Advance(0.5f, 0.5f);
  // A plain kill leaves the widget where the tween had brought it: halfway from 1 to 0.
  EXPECT_TRUE(tweens().Kill(stopped));
  EXPECT_EQ(widget.scale, Vec2(0.5f, 0.5f));
  // Passing true jumps to the end value and runs the callback, which makes the single completion
  // counted below.
  EXPECT_TRUE(tweens().Kill(finished, true));
  EXPECT_FLOAT_EQ(widget.alpha, 0.2f);
  // The id no longer names a running tween, so a second kill reports false.
  EXPECT_FALSE(tweens().Kill(finished));
  driver.Advance(1.0f, 1.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(tweens().IsTweening(widget));
}

TEST_F(TweenFixture, TweensOfADestroyedWidgetAreDroppedWithoutCallbacks) {
  int completions = 0;
  float owned = 0.0f;
  tweens().TweenColor(widget, {1.0f, 0.0f, 0.0f, 1.0f}, 1.0f).OnComplete([&] { ++completions; });
  // The last argument ties this tween to the widget. Without an owner, a value tween has nothing
  // whose destruction could stop it.
  tweens().TweenValue(0.0f, 1.0f, 1.0f, [&](float v) { owned = v; }, &widget).OnComplete([&] { ++completions; });
  driver.Advance(0.5f, 0.5f);
  widget.Destroy();
  driver.Advance(1.0f, 1.0f);
  EXPECT_EQ(completions, 0);
  // The setter is not called after the widget is destroyed, so the halfway value stays.
  EXPECT_FLOAT_EQ(owned, 0.5f);
  EXPECT_EQ(tweens().Count(), 0);
}

TEST_F(TweenFixture, ACompletionMayChainTheNextTween) {
  // Fade in, hold, fade out: each step starts from the previous one's callback.
  std::vector<std::string> steps;
  widget.alpha = 0.0f;
  tweens().TweenAlpha(widget, 1.0f, 1.0f).OnComplete([&] {
    steps.push_back("in");
    // Serves as a timer: the alpha barely moves, from 1 to 0.98, but its two seconds hold back the
    // fade out.
    tweens().TweenAlpha(widget, 0.98f, 2.0f).OnComplete([&] {
      steps.push_back("hold");
      tweens().TweenAlpha(widget, 0.0f, 1.0f).OnComplete([&] { steps.push_back("out"); });
    });
  });
  // Steps of 0.125 add up to whole seconds without rounding error, so each tween ends exactly on
  // the last step of its stretch.
  driver.AdvanceFor(1.0f, 0.125f);
  EXPECT_EQ(steps, std::vector<std::string>{"in"});
  driver.AdvanceFor(2.0f, 0.125f);
  EXPECT_EQ(steps, (std::vector<std::string>{"in", "hold"}));
  driver.AdvanceFor(1.0f, 0.125f);
  EXPECT_EQ(steps, (std::vector<std::string>{"in", "hold", "out"}));
  EXPECT_FLOAT_EQ(widget.alpha, 0.0f);
}

TEST_F(TweenFixture, PingPongLoopsEndWhereTheyStarted) {
  int completions = 0;
  widget.scale = {1.0f, 1.0f};
  // Four passes of 0.25 take one second. An even number of passes finishes on a way back, at the
  // starting scale.
  tweens().TweenScale(widget, {1.2f, 1.2f}, 0.25f).SetLoops(4, true).OnComplete([&] { ++completions; });
  driver.Advance(0.375f, 0.375f);  // halfway back down on the second pass
  // 0.375 is one and a half passes, so the scale is halfway from 1.2 back to 1.
  EXPECT_NEAR(widget.scale.x, 1.1f, 1e-5f);
  driver.Advance(1.0f, 1.0f);
  EXPECT_EQ(widget.scale, Vec2(1.0f, 1.0f));
  EXPECT_EQ(completions, 1);
}

}  // namespace
}  // namespace engine::ui
