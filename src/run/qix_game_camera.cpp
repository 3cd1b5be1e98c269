/*
 * Turns the runner's state into a camera position and rotation, one step at a time. StepFollow
 * first offers the step to the piece's spline; otherwise it moves the focus point, which refreshes
 * the target pitch and distance, eases the current values toward the targets and sets the camera
 * at the focus plus a rotated offset. While a run is young, Swoop blends from the starting
 * position into that same follow point. The order matters: targets must be fresh before the easing
 * reads them, and reset must run before a new swoop so that a new starting position is taken.
 */
#include "run/qix_game_camera.h"

#include <cmath>
#include <limits>

#include "run/camera_math.h"

QixGameCamera* QixGameCamera::QixSharedInstance = nullptr;

namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
// Stands in for a frame time of exactly zero, for the zoom only, so the distance still eases
// toward its target while yaw and pitch hold.
constexpr float kZeroFrameDt = 0.02f;
// Spline chains are short; the cap only guards against a chain that loops on itself.
constexpr int kMaxSplineNodes = 1024;
// Both swoop offsets are added to the starting position along world axes; they do not turn with
// the runner.
constexpr glm::vec3 kSwoopNear{3.0f, 3.0f, -13.0f};
constexpr glm::vec3 kSwoopFar{29.0f, 9.0f, -9.0f};

// An index outside the list gives a zero offset, so a piece may have fewer offsets than path
// points and simply blends toward none.
glm::vec3 OffsetAt(const std::vector<glm::vec3>& offsets, int index) {
  return index >= 0 && index < static_cast<int>(offsets.size()) ? offsets[static_cast<std::size_t>(index)]
                                                                 : glm::vec3(0.0f);
}

}  // namespace

QixGameCamera::QixGameCamera() {
  QixSharedInstance = this;
  cameraState = CameraState::cinematicOpening;
  FocusTarget = &ownFocus_;
}

QixGameCamera::~QixGameCamera() {
  // A newer camera may have taken the shared pointer since, so only the current holder clears it.
  if (QixSharedInstance == this) QixSharedInstance = nullptr;
}

void QixGameCamera::Start() {
  m_FocusHeight = 2.1f;
  m_FollowHeight = 2.0f;
  m_FollowDistance = 2.46f;
  m_FocusXOffset = 0.0f;
}

void QixGameCamera::reset() {
  GameCamera::reset();
  holdT = 0.0f;
  holding = false;
  // Every run swoops in from wherever the camera is when it starts.
  isset = false;
  // Outside the gamplay state this returns early, and the snap below then uses the distance and
  // pitch targets already held.
  setFocusTargetPosition();
  if (PlayerTarget) {
    glm::vec3 behind = -(PlayerTarget->rotation * glm::vec3(0.0f, 0.0f, 1.0f));
    m_TargetYaw = camera_math::NormalizeAngle(SignedAngle({0.0f, 0.0f, -1.0f}, behind, kUp));
  }
  // Current values jump to their targets so that nothing eases over from the previous run.
  m_CurrentDistance = m_TargetDistance;
  m_CurrentPitch = m_TargetPitch;
  m_CurrentYaw = m_TargetYaw;
  m_FocusXOffset = 0.0f;
}

void QixGameCamera::PlaceBehindRunner() {
  reset();
  if (!FocusTarget) return;
  glm::vec3 location = camera_math::Euler(m_CurrentPitch, m_CurrentYaw) * glm::vec3(0.0f, 0.0f, -m_CurrentDistance);
  CacheTransform.position = FocusTarget->position + location;
  LookAt(FocusTarget->position);
  CachedPosition = CacheTransform.position;
}

void QixGameCamera::LookAt(const glm::vec3& target) {
  CacheTransform.rotation = camera_math::LookRotation(target - CacheTransform.position, CacheTransform.rotation);
}

// Blends the authored offsets of the two path points around the runner. With no piece or no path
// points it returns early and the last offset stays in force.
void QixGameCamera::UpdatePosDirOffsets() {
  if (!PlayerTarget || !PlayerTarget->pieceData) return;
  const CameraPieceData& data = *PlayerTarget->pieceData;
  const int count = static_cast<int>(data.PathLocations.size());
  if (count == 0) return;
  const glm::vec3 at = PlayerTarget->position;
  int nearest = -1;
  int second = -1;
  float nearestD = std::numeric_limits<float>::max();
  float secondD = std::numeric_limits<float>::max();
  for (int i = 0; i < count; ++i) {
    glm::vec3 d = data.PathLocations[static_cast<std::size_t>(i)] - at;
    float sq = glm::dot(d, d);
    if (sq < nearestD) {
      second = nearest;
      secondD = nearestD;
      nearest = i;
      nearestD = sq;
    } else if (sq < secondD) {
      second = i;
      secondD = sq;
    }
  }
  // The segment starts one point before the nearest when the runner-up lies earlier on the path,
  // else at the nearest. Nearest 3 with second 2 gives 2 to 3; nearest 3 with second 4 gives 3 to
  // 4.
  const int start = (second >= 0 && second < nearest) ? nearest - 1 : nearest;
  const int next = start + 1;
  float t = 1.0f;
  if (start >= 0 && next < count) {
    const glm::vec3& a = data.PathLocations[static_cast<std::size_t>(start)];
    float length = glm::distance(a, data.PathLocations[static_cast<std::size_t>(next)]);
    // The share is the straight distance from the segment's start, not a projection: 4 units away
    // on a segment 10 long gives 0.4. The epsilon check avoids dividing by zero when two points
    // coincide.
    if (length > std::numeric_limits<float>::epsilon()) t = glm::distance(at, a) / length;
  }
  t = glm::clamp(t, 0.0f, 1.0f);
  currentPositionOffset = glm::mix(OffsetAt(data.CameraPositionOffsets, start), OffsetAt(data.CameraPositionOffsets, next), t);
}

void QixGameCamera::computeCameraOffsets() {
  const bool balloon = PlayerTarget && PlayerTarget->IsOnBalloon;
  if (balloon) {
    m_FocusHeight = BalloonFocusHeight;
    m_FocusDistance = BalloonFocusDistance;
    m_FollowDistance = BalloonFollowDistance;
    m_FollowHeight = BalloonFollowHeight;
    m_FocusXOffset = BalloonXOffset;
    SmoothZoomSpeed = BalloonSmoothZoomSpeed;
  } else {
    m_FocusHeight = RunFocusHeight;
    m_FocusDistance = RunFocusDistance;
    m_FollowDistance = RunFollowDistance;
    m_FollowHeight = RunFollowHeight;
    m_FocusXOffset = 0.0f;
    BalloonXOffset = 0.0f;
  }
  UpdatePosDirOffsets();
  // Adding is sound only because both bases were assigned afresh above; otherwise the offset would
  // pile up with every call.
  m_FollowDistance += currentPositionOffset.z;
  m_FollowHeight += currentPositionOffset.y;
  m_TargetPitch = glm::degrees(std::atan2(m_FollowHeight, m_FocusDistance));
  // The distance is the hypotenuse of follow distance and height, so 3 back and 4 up gives 5. The
  // pitch uses the focus distance instead, so the two can be tuned apart.
  m_TargetDistance = std::hypot(m_FollowDistance, m_FollowHeight);
}

void QixGameCamera::setFocusTargetPosition() {
  if (!PlayerTarget || !FocusTarget || cameraState != CameraState::gamplay) return;
  const CameraRunner& runner = *PlayerTarget;
  glm::vec3 position = (runner.IsOnBalloon || runner.IsHangingFromWire) ? runner.pathPoint : runner.position;
  // Jumps do not lift the camera: on a piece the focus keeps the path's height.
  if (runner.onPiece) position.y = runner.pathPoint.y;
  FocusTarget->position = position;
  FocusTarget->rotation = runner.rotation;
  computeCameraOffsets();
  FocusTarget->position += kUp * m_FocusHeight + FocusTarget->right() * (m_FocusXOffset / 0.9f);
}

bool QixGameCamera::RideSpline(const CameraPieceData& data) {
  if (data.PathLocations.empty()) return false;
  const glm::vec3 at = PlayerTarget->position;
  float d0 = glm::distance(at, data.PathLocations.front());
  float d1 = glm::distance(at, data.PathLocations.back());
  int links = 0;
  for (const CameraSplineNode* node = data.splineStart->NextNode(); node && links < kMaxSplineNodes;
       node = node->NextNode()) {
    ++links;
  }
  // Turns closeness to the path's two ends into a place along the chain. With 4 links, 30 units
  // from the first point and 10 from the last, f is 30 / 40 * 4 = 3, so the walk below takes three
  // nodes and starts on the curve there.
  float f = (d0 + d1) > 0.0f ? d0 / (d0 + d1) * static_cast<float>(links) : 0.0f;
  const CameraSplineNode* node = data.splineStart;
  for (int steps = 0; f >= 1.0f && steps < kMaxSplineNodes; ++steps) {
    const CameraSplineNode* next = node->NextNode();
    if (!next) break;  // at the chain's end: stay on its last curve
    f -= 1.0f;
    node = next;
  }
  glm::vec3 position = node->Bezier(glm::clamp(f, 0.0f, 1.0f));
  // A position that is not finite is dropped and the camera stays where it was, still turning to
  // the runner.
  if (camera_math::IsFinite(position)) CacheTransform.position = position;
  LookAt(at);
  return true;
}

void QixGameCamera::Swoop(const CameraFrame& frame, const glm::vec3& follow) {
  const bool first = !isset;
  if (first) startpos = CacheTransform.position;
  const float rate = PlayerTarget->boosting ? kSwoopRateBoost : kSwoopRate;
  // At 0.21 per second holdT fills in about 4.8 seconds, inside the five-second window; boosting
  // takes about 2.9.
  holdT = std::min(1.0f, holdT + frame.dt * rate);
  const float k = 0.5f - 0.5f * std::cos(glm::pi<float>() * holdT);
  const glm::vec3 a = startpos + glm::mix(kSwoopNear, kSwoopFar, holdT * holdT);
  const glm::vec3 b = follow;
  // The nested mix leaves the start gently and ends exactly on the follow point. At k = 0.5 it
  // weighs half start, a quarter swoop point and a quarter follow point; at k = 1 only the follow
  // point remains.
  CacheTransform.position = glm::mix(startpos, glm::mix(a, b, k), k);
  glm::quat look = camera_math::LookRotation(FocusTarget->position - CacheTransform.position, CacheTransform.rotation);
  if (first) {
    CacheTransform.rotation = look;
  } else {
    // Turning strengthens with the square of holdT: at 60 frames a second it covers about 0.19 of
    // the remaining angle at holdT 0.5 and 0.74 at 1.
    float turn = glm::clamp(frame.dt * (holdT * holdT / 1.35f) * 60.0f, 0.0f, 1.0f);
    CacheTransform.rotation = glm::normalize(glm::slerp(CacheTransform.rotation, look, turn));
  }
  isset = true;
  holding = true;
}

// Returns false when the spline placed the camera and true otherwise. PlayerTarget must be set
// before the call.
bool QixGameCamera::StepFollow(const CameraFrame& frame) {
  const CameraRunner& runner = *PlayerTarget;
  if (runner.pieceData && runner.pieceData->splineStart && RideSpline(*runner.pieceData)) return false;
  if (!FocusTarget) return true;

  setFocusTargetPosition();
  const float zoomDt = frame.dt == 0.0f ? kZeroFrameDt : frame.dt;
  m_CurrentDistance = glm::mix(m_CurrentDistance, m_TargetDistance, glm::clamp(zoomDt * SmoothZoomSpeed, 0.0f, 1.0f));
  m_TargetCameraLocation = glm::vec3(0.0f, 0.0f, -m_CurrentDistance);
  // Hold freezes the yaw only; distance and pitch keep easing.
  if (!runner.Hold) {
    glm::vec3 behind = -(runner.rotation * glm::vec3(0.0f, 0.0f, 1.0f));
    // The location's direction is straight back, even when the zoom has reached zero.
    m_TargetYaw = camera_math::NormalizeAngle(SignedAngle({0.0f, 0.0f, -1.0f}, behind, kUp));
    m_CurrentYaw = camera_math::NormalizeAngle(
        camera_math::LerpAngle(m_CurrentYaw, m_TargetYaw, frame.dt * SmoothRotationSpeed));
  }
  m_CurrentPitch = camera_math::LerpAngle(m_CurrentPitch, m_TargetPitch, frame.dt * SmoothPitchSpeed);
  m_TargetCameraLocation = camera_math::Euler(m_CurrentPitch, m_CurrentYaw) * m_TargetCameraLocation;
  // Cleared on each followed step; Swoop sets it again, so it stays true only while the swoop
  // runs.
  holding = false;

  const glm::vec3 follow = FocusTarget->position + m_TargetCameraLocation;
  if (frame.timeSinceRunStart >= kSwoopSeconds) {
    CacheTransform.position = follow;
    LookAt(FocusTarget->position);
    holdT = 0.0f;
    return true;
  }
  Swoop(frame, follow);
  return true;
}
