#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// A node of an authored camera spline on a special piece: a curve to the next node.
class CameraSplineNode {
 public:
  virtual ~CameraSplineNode() = default;
  virtual glm::vec3 Bezier(float t) const = 0;
  virtual const CameraSplineNode* NextNode() const = 0;
};

// What the chase camera reads of the runner's current piece (world positions).
struct CameraPieceData {
  std::vector<glm::vec3> PathLocations;
  std::vector<glm::vec3> CameraPositionOffsets;  // one per path node; missing ones count as zero
  // The camera's own spline; the coin curve of the piece is a different chain.
  const CameraSplineNode* splineStart = nullptr;
};

// What the chase camera reads of the runner, refreshed by the run before the camera steps.
struct CameraRunner {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // forward is +z
  glm::vec3 pathPoint{0.0f};                    // the point on the piece's path under it
  bool onPiece = false;
  bool IsDead = false;
  bool IsOnBalloon = false;
  bool IsHangingFromWire = false;
  bool Hold = false;       // held at the start line before the run begins
  bool boosting = false;   // a head start runs
  float speed = 0.0f;
  const CameraPieceData* pieceData = nullptr;
};

// A scene node the camera places and turns: the camera itself and its focus.
struct CameraNode {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

  glm::vec3 forward() const { return rotation * glm::vec3(0.0f, 0.0f, 1.0f); }
  glm::vec3 right() const { return rotation * glm::vec3(1.0f, 0.0f, 0.0f); }
  glm::vec3 up() const { return rotation * glm::vec3(0.0f, 1.0f, 0.0f); }
};

// The frame's clocks as the camera needs them.
struct CameraFrame {
  float dt = 1.0f / 60.0f;
  float smoothDt = 1.0f / 60.0f;
  float timeSinceRunStart = 0.0f;
};
