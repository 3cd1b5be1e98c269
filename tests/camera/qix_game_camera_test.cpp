/*
 * Drives a QixGameCamera with a runner moved by hand in steps of a sixtieth of a second and checks
 * the pose and state it leaves behind. The fixture holds the runner, the camera and the run clock;
 * Frame() advances them in a fixed order and Run() repeats it. The clock picks the mode: a run
 * starts at 0 with the swoop, and tests of the follow camera set it to 10 seconds to be past that.
 * Tests that need the runner or its path point to stay put call LateUpdate() directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "run/camera_math.h"
#include "run/qix_game_camera.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Pitch stays 0. Frame() moves along the rotated +z axis, so yaw 0 runs along +z and yaw 90 along
// +x.
glm::quat Facing(float yawDegrees) { return camera_math::Euler(0.0f, yawDegrees); }

// The smoothed values carry over from frame to frame, so a NaN made in an early update still shows
// after later ones. FocusTarget is dereferenced and must be set by then.
bool Finite(const QixGameCamera& c) {
  const float values[] = {c.m_TargetYaw, c.m_TargetPitch, c.m_TargetDistance, c.m_CurrentYaw, c.m_CurrentPitch,
                          c.m_CurrentDistance, c.holdT, c.CameraShakeMagnitude};
  for (float v : values) {
    if (!std::isfinite(v)) return false;
  }
  return camera_math::IsFinite(c.CacheTransform.position) && camera_math::IsFinite(c.CacheTransform.rotation) &&
         camera_math::IsFinite(c.FocusTarget->position) && camera_math::IsFinite(c.m_TargetCameraLocation);
}

// A straight chain of spline nodes, each curve a line to the next node.
class LineNode : public CameraSplineNode {
 public:
  explicit LineNode(glm::vec3 at) : at_(at) {}
  // The last node has no curve and gives its own position for any t, so the end of a chain can be
  // evaluated without reading a null next_.
  glm::vec3 Bezier(float t) const override { return next_ ? glm::mix(at_, next_->at_, t) : at_; }
  const CameraSplineNode* NextNode() const override { return next_; }
  // Not owned: tests link local nodes, which have to outlive the updates that walk the chain.
  LineNode* next_ = nullptr;
  glm::vec3 at_;
};

class CameraTest : public ::testing::Test {
 protected:
  // The camera gets its runner and state before Start(), and reset() then prepares it for a run.
  // Speed 14 means 14 / 60, about 0.233 units a frame.
  void SetUp() override {
    runner.onPiece = true;
    runner.speed = 14.0f;
    camera.PlayerTarget = &runner;
    camera.cameraState = CameraState::gamplay;
    camera.Start();
    camera.reset();
  }

  // Runs `seconds` of play with the runner moving straight along its facing.
  void Run(float seconds, float dt = kDt) {
    // The slack of 1e-4 absorbs the rounding that builds up in t, so Run(1.0f) takes 60 frames and
    // not a 61st.
    for (float t = 0.0f; t < seconds - 1e-4f; t += dt) Frame(dt);
  }
  void Frame(float dt = kDt) {
    // The runner moves before the camera updates, so the camera sees this frame's position and not
    // the last one's.
    runner.position += (runner.rotation * glm::vec3(0, 0, 1)) * runner.speed * dt;
    runner.pathPoint = runner.position;
    // The clock is passed on before it advances, so the first update of a run sees time 0.
    camera.LateUpdate({dt, dt, runTime});
    runTime += dt;
  }

  CameraRunner runner;
  QixGameCamera camera;
  float runTime = 0.0f;
};

TEST_F(CameraTest, YawTurnsTheShortWayAcrossTheSeam) {
  struct Case {
    float from;
    float runnerYaw;  // the target yaw equals the runner's yaw
  };
  // From 170 to -170 the plain difference is -340 and the normalised one 20. From -90 to 150 it is
  // 240 against -120, so the short way leads down through -180.
  const Case cases[] = {{170.0f, -170.0f}, {-170.0f, 170.0f}, {179.0f, -179.0f}, {-90.0f, 150.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    runTime = 10.0f;
    camera.m_CurrentYaw = c.from;
    runner.rotation = Facing(c.runnerYaw);
    Frame();
    float expectedGap = std::abs(camera_math::NormalizeAngle(c.runnerYaw - c.from));
    EXPECT_NEAR(camera.m_TargetYaw, camera_math::NormalizeAngle(c.runnerYaw), 1e-3f);
    float gap = std::abs(camera_math::NormalizeAngle(camera.m_TargetYaw - camera.m_CurrentYaw));
    EXPECT_LT(gap, expectedGap);  // moved toward the target by the short way
    // The kept yaw stays above -180 and at most 180, so a turn over the seam has to wrap instead
    // of growing.
    EXPECT_GT(camera.m_CurrentYaw, -180.0f);
    EXPECT_LE(camera.m_CurrentYaw, 180.0f);
  }
}

TEST_F(CameraTest, FollowSitsBehindAndAboveTheRunnerAfterTheSwoop) {
  runner.rotation = Facing(90.0f);  // running along +x
  // Reset again because the facing changed after SetUp(). The clock is still at 0, so the 6
  // seconds take in the whole swoop.
  camera.reset();
  Run(6.0f);
  glm::vec3 toCamera = camera.CacheTransform.position - runner.position;
  EXPECT_LT(toCamera.x, -1.0f);  // behind
  EXPECT_GT(toCamera.y, 1.0f);   // above
  EXPECT_NEAR(toCamera.z, 0.0f, 0.05f);
  EXPECT_FALSE(camera.Holding());
  EXPECT_EQ(camera.holdT, 0.0f);
  // It looks at the focus.
  glm::vec3 look = camera.CacheTransform.forward();
  glm::vec3 wanted = glm::normalize(camera.FocusTarget->position - camera.CacheTransform.position);
  EXPECT_GT(glm::dot(look, wanted), 0.999f);
}

TEST_F(CameraTest, SwoopHandsOverToTheFollowWithoutAJump) {
  camera.CacheTransform.position = camera.EndLocation;  // the menu's end pose
  float largestStep = 0.0f;
  float stepAtHandover = 0.0f;
  glm::vec3 last = camera.CacheTransform.position;
  for (int frame = 0; frame < 6 * 60; ++frame) {
    // Worked out before Frame() advances the clock, so it marks the last frame whose run time is
    // still below kSwoopSeconds.
    bool crossing = runTime < QixGameCamera::kSwoopSeconds && runTime + kDt >= QixGameCamera::kSwoopSeconds;
    Frame();
    glm::vec3 now = camera.CacheTransform.position;
    // The runner covers speed * dt each frame; anything beyond that is the camera catching up.
    float step = glm::distance(now, last);
    // Frame 0 is left out because its step starts from the pose placed by hand.
    if (frame > 0) largestStep = std::max(largestStep, step);
    if (crossing) stepAtHandover = step;
    last = now;
  }
  // The camera's step has to match the runner's own 0.233 units to within 0.05.
  EXPECT_NEAR(stepAtHandover, runner.speed * kDt, 0.05f);
  EXPECT_LT(largestStep, 2.0f);
}

TEST_F(CameraTest, SwoopIsFasterDuringAHeadStart) {
  Run(1.0f);
  float plain = camera.holdT;
  EXPECT_TRUE(camera.Holding());
  camera.reset();
  runTime = 0.0f;
  // Only boosting differs between the two seconds, so the gap in holdT, 0.35 against 0.21, comes
  // from the head start alone.
  runner.boosting = true;
  Run(1.0f);
  EXPECT_NEAR(plain, 0.21f, 0.01f);
  EXPECT_NEAR(camera.holdT, 0.35f, 0.01f);
}

TEST_F(CameraTest, EveryRunSwoopsFromWhereTheCameraStands) {
  camera.CacheTransform.position = {5.0f, 30.0f, -40.0f};
  Run(6.0f);
  EXPECT_EQ(camera.startpos, glm::vec3(5.0f, 30.0f, -40.0f));
  // The next run starts with the camera somewhere else; its swoop must start there.
  camera.reset();
  // The clock belongs to the fixture and reset() leaves it alone, so it is set back to 0 by hand
  // to begin a new swoop.
  runTime = 0.0f;
  camera.CacheTransform.position = {-20.0f, 12.0f, 3.0f};
  Frame();
  EXPECT_EQ(camera.startpos, glm::vec3(-20.0f, 12.0f, 3.0f));
  EXPECT_TRUE(camera.Holding());
}

TEST_F(CameraTest, ZeroFrameTimeStillZooms) {
  runTime = 10.0f;
  camera.m_CurrentDistance = 10.0f;
  float target = camera.m_TargetDistance;
  // A step of 0 seconds would leave the zoom where it is; the expected value has 0.02 seconds
  // standing in for it.
  camera.LateUpdate({0.0f, 0.0f, runTime});
  float expected = 10.0f + (target - 10.0f) * 0.02f * camera.SmoothZoomSpeed;
  EXPECT_NEAR(camera.m_CurrentDistance, expected, 1e-4f);
}

TEST_F(CameraTest, TurnPiecesCatchUpFasterThanStraights) {
  auto yawAfterTurn = [&](float rotationSpeed) {
    // Resetting while the runner faces 0 starts the camera's yaw at 0, so the turn to 90 leaves a
    // gap of exactly 90 for the one frame measured.
    runner.rotation = Facing(0.0f);
    camera.reset();
    runTime = 10.0f;
    camera.SmoothRotationSpeed = rotationSpeed;
    runner.rotation = Facing(90.0f);
    Frame();
    return camera.m_CurrentYaw;
  };
  float turn = yawAfterTurn(8.0f);
  float straight = yawAfterTurn(3.5f);
  // One frame closes speed * dt of the gap: 90 * 8 / 60 = 12 degrees, against 5.25 at speed 3.5.
  EXPECT_NEAR(turn, 90.0f * 8.0f * kDt, 1e-3f);
  EXPECT_NEAR(straight, 90.0f * 3.5f * kDt, 1e-3f);
}

TEST_F(CameraTest, ShakeLastsItsDurationAndEnds) {
  runTime = 10.0f;
  // A magnitude of 0.15 falling by 0.15 a second is used up after 1 second, so the checks sit on
  // either side of it, at 0.95 and 1.05.
  camera.StartShakeNow(0.15f, 0.15f, 1.0f);  // a stumble
  Run(0.95f);
  EXPECT_TRUE(camera.IsCameraShaking);
  Run(0.1f);
  EXPECT_FALSE(camera.IsCameraShaking);
  // A shake ended by its damper leaves the camera on the follow position.
  Frame();
  glm::vec3 follow = camera.FocusTarget->position + camera.m_TargetCameraLocation;
  EXPECT_LT(glm::distance(camera.CacheTransform.position, follow), 1e-4f);
}

TEST_F(CameraTest, ShakeOperationChecksItsValuesAndWaitsForItsDelay) {
  runTime = 10.0f;
  // The arguments are magnitude, duration, frequency and an optional delay. A zero magnitude or a
  // negative duration is refused: nothing runs and nothing is left waiting.
  camera.Shake(0.0f, 1.0f, 1.0f);
  camera.Shake(0.5f, -1.0f, 1.0f);
  EXPECT_FALSE(camera.IsCameraShaking);
  EXPECT_FALSE(camera.ShakeAfterDelay);

  camera.Shake(0.4f, 2.0f, 1.5f, 0.5f);
  EXPECT_FALSE(camera.IsCameraShaking);
  Run(0.45f);
  EXPECT_FALSE(camera.IsCameraShaking);
  Run(0.1f);
  EXPECT_TRUE(camera.IsCameraShaking);
  // The duration is turned into a damper rate: 0.4 / 2 = 0.2 a second.
  EXPECT_FLOAT_EQ(camera.CameraShakeDamperRate, 0.2f);
  EXPECT_FLOAT_EQ(camera.CameraShakeFrequencyMultiplier, 1.5f);
}

TEST_F(CameraTest, ResetClearsTheShake) {
  // One shake running and one waiting give reset() both kinds to clear.
  camera.Shake(0.4f, 2.0f, 3.0f);
  camera.Shake(0.4f, 2.0f, 3.0f, 1.0f);
  camera.reset();
  EXPECT_FALSE(camera.IsCameraShaking);
  EXPECT_FALSE(camera.ShakeAfterDelay);
  EXPECT_EQ(camera.CameraShakeMagnitude, 0.0f);
  EXPECT_EQ(camera.CameraShakeFrequencyMultiplier, 1.0f);
}

TEST_F(CameraTest, StoppedCameraDriftsToRestThenFollowsAfterUnstop) {
  Run(6.0f);
  camera.Stop();
  // Stop() takes the runner's speed as the drift speed, which then drops by 35 a second: about
  // 13.42 after one frame, and 0 after 14 / 35 = 0.4 seconds, well inside the Run(1.0f) below.
  EXPECT_FLOAT_EQ(camera.internal_vel, runner.speed);
  glm::vec3 before = camera.CacheTransform.position;
  Frame();
  EXPECT_NEAR(camera.internal_vel, runner.speed - 35.0f * kDt, 1e-4f);
  EXPECT_GT(glm::distance(camera.CacheTransform.position, before), 0.0f);
  EXPECT_NEAR(camera.CacheTransform.position.y, before.y, 1e-5f);  // flattened drift
  Run(1.0f);
  EXPECT_EQ(camera.internal_vel, 0.0f);
  glm::vec3 rest = camera.CacheTransform.position;
  Frame();
  EXPECT_EQ(camera.CacheTransform.position, rest);

  // Unstop() acts after a delay that ends between the two checks, at 0.05 and 0.15 seconds.
  camera.Unstop();
  Run(0.05f);
  EXPECT_TRUE(camera.stopped);
  Run(0.1f);
  EXPECT_FALSE(camera.stopped);
}

TEST_F(CameraTest, DeadRunnerLeavesTheCameraInPlace) {
  Run(6.0f);
  runner.IsDead = true;
  glm::vec3 held = camera.CacheTransform.position;
  // Frame() does not look at IsDead and carries the runner on by 14 units, so an unchanged
  // position shows that the camera stopped following.
  Run(1.0f);
  EXPECT_EQ(camera.CacheTransform.position, held);
}

TEST_F(CameraTest, JumpsDoNotLiftTheFocus) {
  runTime = 10.0f;
  Frame();
  float ground = camera.FocusTarget->position.y;
  runner.position.y += 2.0f;  // mid-jump; the path stays on the ground
  // Called directly because Frame() would copy the raised position into pathPoint and lift the
  // path as well.
  camera.LateUpdate({kDt, kDt, runTime});
  EXPECT_FLOAT_EQ(camera.FocusTarget->position.y, ground);
}

TEST_F(CameraTest, LeavingTheBalloonZeroesTheSideOffset) {
  runTime = 10.0f;
  runner.IsOnBalloon = true;
  camera.BalloonXOffset = 1.8f;
  Frame();
  EXPECT_FLOAT_EQ(camera.m_FocusXOffset, 1.8f);
  runner.IsOnBalloon = false;
  Frame();
  EXPECT_EQ(camera.m_FocusXOffset, 0.0f);
  // The source is cleared too, not just the focus offset, so the old 1.8 cannot come back with the
  // next ride.
  EXPECT_EQ(camera.BalloonXOffset, 0.0f);
}

TEST_F(CameraTest, PieceOffsetsBlendBetweenTheNearestNodes) {
  CameraPieceData piece;
  piece.PathLocations = {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}};
  piece.CameraPositionOffsets = {{0, 0, 0}, {0, 2, 4}};  // the last node has none: zero
  runner.pieceData = &piece;
  struct Case {
    float z;
    glm::vec3 offset;
  };
  // Offsets are linear along a segment: z 2.5 is a quarter of the way to the node at 10 and gets a
  // quarter of (2, 4). At 15 the offset is halfway from (2, 4) back to zero.
  const Case cases[] = {{2.5f, {0, 0.5f, 1}}, {7.5f, {0, 1.5f, 3}}, {15.0f, {0, 1, 2}}, {20.0f, {0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.z);
    runner.position = {0, 0, c.z};
    camera.UpdatePosDirOffsets();
    EXPECT_NEAR(camera.currentPositionOffset.y, c.offset.y, 1e-4f);
    EXPECT_NEAR(camera.currentPositionOffset.z, c.offset.z, 1e-4f);
  }
  runner.position = {0, 0, 7.5f};
  // UpdatePosDirOffsets() was last called at z 20, where the offset is zero, so
  // computeCameraOffsets() has to refresh it. The offset's z is added to the follow distance and
  // its y to the height.
  camera.computeCameraOffsets();
  EXPECT_NEAR(camera.m_FollowDistance, camera.RunFollowDistance + 3.0f, 1e-4f);
  EXPECT_NEAR(camera.m_FollowHeight, camera.RunFollowHeight + 1.5f, 1e-4f);
}

TEST_F(CameraTest, SplineRideFollowsTheCameraChainNotThePath) {
  LineNode a({10, 5, 0}), b({10, 5, 10}), c({10, 5, 20});
  a.next_ = &b;
  b.next_ = &c;
  CameraPieceData piece;
  piece.PathLocations = {{0, 0, 0}, {0, 0, 20}};
  piece.splineStart = &a;
  runner.pieceData = &piece;
  runTime = 10.0f;
  struct Case {
    float z;
    float cameraZ;
  };
  // Two links: a quarter of the way is halfway along the first curve; the end is the last node.
  const Case cases[] = {{0.0f, 0.0f}, {5.0f, 5.0f}, {15.0f, 15.0f}, {20.0f, 20.0f}};
  // At z 15 the runner is three quarters along the path; over two links that is 1.5, halfway along
  // the second curve.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.z);
    runner.position = {0, 0, k.z};
    // A single update has to land on the curve, with no smoothing to settle. Frame() would also
    // move the runner off the z under test.
    camera.LateUpdate({kDt, kDt, runTime});
    EXPECT_NEAR(camera.CacheTransform.position.z, k.cameraZ, 1e-3f);
    EXPECT_NEAR(camera.CacheTransform.position.x, 10.0f, 1e-4f);
    glm::vec3 wanted = glm::normalize(runner.position - camera.CacheTransform.position);
    EXPECT_GT(glm::dot(camera.CacheTransform.forward(), wanted), 0.999f);
  }
}

TEST_F(CameraTest, DegenerateInputsNeverGiveNaN) {
  LineNode lone({0, 0, 0});                 // a chain of one node sitting on the runner
  LineNode p({0, 0, 0}), q({0, 0, 0});      // coincident nodes
  p.next_ = &q;
  CameraPieceData onePoint;                 // the runner is at both ends: d0 + d1 = 0
  onePoint.PathLocations = {{0, 0, 0}};
  onePoint.splineStart = &lone;
  CameraPieceData coincident;
  coincident.PathLocations = {{0, 0, 0}, {0, 0, 0}};
  coincident.splineStart = &p;
  CameraPieceData sameNodes;                // no spline, offsets on a zero-length segment
  sameNodes.PathLocations = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  sameNodes.CameraPositionOffsets = {{0, 1, 1}};

  const CameraPieceData* pieces[] = {&onePoint, &coincident, &sameNodes, nullptr};
  for (const CameraPieceData* piece : pieces) {
    // Time 0 falls in the swoop and time 10 in the follow, so each piece meets both.
    for (float time : {0.0f, 2.0f, 10.0f}) {
      SCOPED_TRACE(time);
      camera.reset();
      camera.RunFollowDistance = 0.0f;  // nothing between camera and focus
      camera.RunFollowHeight = 0.0f;
      camera.RunFocusDistance = 0.0f;
      camera.RunFocusHeight = 0.0f;
      runner.pieceData = piece;
      runner.position = {0, 0, 0};
      runner.speed = 0.0f;
      camera.CacheTransform.position = {0, 0, 0};
      camera.StartShakeNow(0.15f, 0.15f, 1.0f);
      // The first update has a zero frame time, and the four after it build on its result.
      for (int i = 0; i < 5; ++i) camera.LateUpdate({i == 0 ? 0.0f : kDt, kDt, time});
      EXPECT_TRUE(Finite(camera));
    }
  }
}

}  // namespace
