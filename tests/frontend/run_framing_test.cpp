#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "frontend/death_view.h"
#include "frontend/draw_list.h"
#include "frontend/runner_figure.h"
#include "frontend/view_math.h"
#include "frontend/widget_draw.h"
#include "game/autopilot.h"
#include "game/chase_camera_link.h"
#include "game/window_session.h"
#include "run/game_controller.h"
#include "run/game_player.h"
#include "run/qix_game_camera.h"
#include "ui/ui_in_game_view_controller_qix.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// The window's camera lens.
constexpr float kFieldOfView = 60.0f;
// The swoop is over and the follow holds the runner from here on.
constexpr int kFollowFrames = 330;

struct ScreenBox {
  glm::vec2 min{1e9f};
  glm::vec2 max{-1e9f};
  bool Overlaps(glm::vec2 at, glm::vec2 size) const {
    return at.x < max.x && at.x + size.x > min.x && at.y < max.y && at.y + size.y > min.y;
  }
};

// How the window sees a run: the chase camera's view of the drawn runner figure, and the
// HUD as the widget drawing lays it out, in window pixels of a 1280x720 window.
class RunFramingTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Shared().Reset(); }
  void TearDown() override {
    session.reset();
    engine::Engine::Shared().Reset();
  }

  void Play(std::uint32_t seed) {
    game::GameOptions options;
    options.seed = seed;
    session = std::make_unique<game::WindowSession>(options, /*scratchProfile=*/true);
    session->Start();
    game::AutopilotView view = session->Driver().PilotView();
    pilot = std::make_unique<game::Autopilot>(view, 1.0f, seed);
    session->beforeFrame = [this](int frame) { pilot->Update(frame); };
  }

  GamePlayer& Runner() { return *session->Driver().Player(); }

  // The runner's figure as the window draws it, projected to window pixels (y up), seen
  // from the chase camera or from the given eye.
  ScreenBox RunnerOnScreen() {
    const QixGameCamera& camera = *session->Driver().Camera();
    return RunnerOnScreen(camera.CacheTransform.position, camera.CacheTransform.rotation);
  }
  static glm::mat4 ViewProjection(glm::vec3 eye, glm::quat rotation) {
    return frontend::ProjectionMatrix(kFieldOfView, static_cast<float>(kWidth) / kHeight, 0.3f, 400.0f) *
           frontend::ViewMatrix(eye, rotation);
  }
  // A point of the world in window pixels (y up), seen from the chase camera.
  glm::vec2 OnScreen(glm::vec3 point) {
    const QixGameCamera& camera = *session->Driver().Camera();
    const glm::vec4 clip = ViewProjection(camera.CacheTransform.position, camera.CacheTransform.rotation) *
                           glm::vec4(point, 1.0f);
    return (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * glm::vec2(kWidth, kHeight);
  }
  ScreenBox RunnerOnScreen(glm::vec3 eye, glm::quat rotation) {
    const glm::mat4 viewProj = ViewProjection(eye, rotation);
    GamePlayer& p = Runner();
    frontend::RunnerPose pose;
    pose.position = p.position;
    pose.yawDegrees = glm::degrees(std::atan2(p.facing.x, p.facing.z));
    pose.jumping = p.IsJumping;
    pose.sliding = p.IsSliding;
    pose.dead = p.IsDead;
    std::vector<frontend::MeshDraw> parts;
    frontend::RunnerFigure::Append(pose, {}, parts);
    ScreenBox box;
    for (const frontend::MeshDraw& part : parts) {
      for (int corner = 0; corner < 8; ++corner) {
        const glm::vec4 local{(corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f,
                              1.0f};
        const glm::vec4 clip = viewProj * part.model * local;
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        const glm::vec2 pixel = (ndc * 0.5f + 0.5f) * glm::vec2(kWidth, kHeight);
        box.min = glm::min(box.min, pixel);
        box.max = glm::max(box.max, pixel);
      }
    }
    return box;
  }

  // The HUD's pictures and texts as the window would draw them this frame.
  std::vector<frontend::ScreenDraw> HudOnScreen() {
    std::vector<engine::ui::DrawItem> items;
    session->Ui().CollectDrawList(items);
    frontend::DrawList list;
    frontend::AppendWidgets(items, frontend::ScreenMapping::For(kWidth, kHeight), list);
    return list.screen;
  }

  std::unique_ptr<game::WindowSession> session;
  std::unique_ptr<game::Autopilot> pilot;
};

TEST_F(RunFramingTest, TheRunnerStaysInViewBelowTheTopLabelsThroughJumpsAndSlides) {
  // The top band holds the distance label and the score panel; the runner stays under it.
  constexpr float kTopBand = kHeight * 0.86f;
  for (std::uint32_t seed : {1u, 5u}) {
    SCOPED_TRACE(seed);
    Play(seed);
    int jumpFrames = 0;
    int slideFrames = 0;
    for (int frame = 0; frame < 1500 && !Runner().IsDead; ++frame) {
      session->StepFrame(kDt);
      if (frame < kFollowFrames || Runner().IsDead) continue;
      const ScreenBox box = RunnerOnScreen();
      jumpFrames += Runner().IsJumping ? 1 : 0;
      slideFrames += Runner().IsSliding ? 1 : 0;
      ASSERT_LT(box.max.y, kTopBand) << "frame " << frame << (Runner().IsJumping ? " jumping" : "");
      ASSERT_GT(box.min.y, 0.0f) << "frame " << frame;
      ASSERT_GT(box.min.x, 0.0f) << "frame " << frame;
      ASSERT_LT(box.max.x, static_cast<float>(kWidth)) << "frame " << frame;
      if (!Runner().IsJumping) continue;
      // The path ahead stays in view while the runner is in the air: the road 10 and 20 m
      // on shows on the screen somewhere across its width, beside or past the runner's figure.
      const glm::vec3 ground = session->Driver().CameraLink()->RunnerView().pathPoint;
      const glm::vec3 facing = Runner().facing;
      const glm::vec3 right{facing.z, 0.0f, -facing.x};
      for (float metres : {10.0f, 20.0f}) {
        bool seen = false;
        for (float side : {-1.6f, 0.0f, 1.6f}) {
          const glm::vec2 ahead = OnScreen(ground + facing * metres + right * side);
          const bool onScreen = ahead.x > 0.0f && ahead.x < kWidth && ahead.y > 0.0f && ahead.y < kTopBand;
          const bool hidden =
              ahead.x > box.min.x && ahead.x < box.max.x && ahead.y > box.min.y && ahead.y < box.max.y;
          seen = seen || (onScreen && !hidden);
        }
        EXPECT_TRUE(seen) << "frame " << frame << ": the road " << metres << " m ahead is out of view";
      }
    }
    EXPECT_GT(jumpFrames, 0) << "the run had jumps to look at";
    EXPECT_GT(slideFrames, 0) << "the run had slides to look at";
  }
}

TEST_F(RunFramingTest, NoHudPictureOrTextCoversTheRunnerNorDoesTheCountdown) {
  Play(1);
  int countdownFrames = 0;
  for (int frame = 0; frame < 1500 && !Runner().IsDead; ++frame) {
    // A pause and its resume bring the countdown up over the running runner.
    if (frame == 700) session->Hud().OnPause();
    if (frame == 730) session->Hud().Unpause();
    session->StepFrame(kDt);
    if (frame < kFollowFrames || Runner().IsDead || session->Hud().IsPauseMenuShowing()) continue;
    const ScreenBox box = RunnerOnScreen();
    countdownFrames += session->Driver().Controller()->IsInCountdown ? 1 : 0;
    for (const frontend::ScreenDraw& drawn : HudOnScreen()) {
      if (drawn.isText) {
        // A text's box: its line height high, about half its height wide per letter.
        const float h = drawn.text.pixelHeight;
        const float w = h * 0.6f * static_cast<float>(drawn.text.text.size());
        float left = drawn.text.position.x;
        if (drawn.text.align == frontend::TextAlign::Centre) left -= w * 0.5f;
        if (drawn.text.align == frontend::TextAlign::Right) left -= w;
        const float bottom = drawn.text.middle ? drawn.text.position.y - h * 0.5f : drawn.text.position.y;
        ASSERT_FALSE(box.Overlaps({left, bottom}, {w, h})) << "frame " << frame << ": text " << drawn.text.text;
      } else {
        ASSERT_FALSE(box.Overlaps(drawn.sprite.position, drawn.sprite.size))
            << "frame " << frame << ": a picture at " << drawn.sprite.position.x << "," << drawn.sprite.position.y;
      }
    }
  }
  EXPECT_GT(countdownFrames, 0) << "the countdown was seen";
}

TEST_F(RunFramingTest, AfterADeathTheViewTurnsToTheRunner) {
  struct Case {
    const char* what;
    DeathTypes death;
    float drop;  // metres the runner sinks (into water) after dying
  };
  const Case cases[] = {{"a crash into a fence", DeathTypes::Fence, 0.0f}, {"a fall into water", DeathTypes::WaterFall, 4.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Play(1);
    for (int frame = 0; frame < 400; ++frame) session->StepFrame(kDt);
    Runner().Kill(c.death, 0.0f);
    frontend::DeathView view;
    for (int frame = 0; frame < 90; ++frame) {
      session->StepFrame(kDt);
      Runner().position.y -= c.drop / 90.0f;
      const QixGameCamera& camera = *session->Driver().Camera();
      view.Follow(camera.CacheTransform.position, camera.CacheTransform.rotation, Runner().position, kDt);
    }
    ASSERT_TRUE(Runner().IsDead);
    const ScreenBox box = RunnerOnScreen(view.Eye(), view.Rotation());
    const glm::vec2 centre = (box.min + box.max) * 0.5f;
    EXPECT_GT(centre.x, kWidth * 0.25f);
    EXPECT_LT(centre.x, kWidth * 0.75f);
    EXPECT_GT(centre.y, kHeight * 0.2f);
    EXPECT_LT(centre.y, kHeight * 0.8f);
    EXPECT_GT(view.Eye().y, session->Driver().Camera()->CacheTransform.position.y) << "the view rises over the scene";
  }
}

}  // namespace
