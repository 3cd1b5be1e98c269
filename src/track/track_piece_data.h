#pragma once
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

class SplineNode;

// The data component on the root of every piece model: its routes, what it shows while the
// runner is invincible, its camera hints and its size.
class TrackPieceData : public engine::Component {
 public:
  std::vector<engine::Transform*> PathLocations;     // "path_default" then "path_left"
  std::vector<engine::Transform*> AltPathLocations;  // "path_right"
  std::vector<engine::Transform*> InvincibleObjects;
  std::vector<engine::Transform*> InvincibleEffects;
  std::vector<engine::Vector3> CameraDirectionVectors;
  std::vector<engine::Vector3> CameraPositionOffsets;
  float EstimatedPathLength = 0.0f;
  float BoundingRadius = 0.0f;
  int VertCount = 0;
  int TriCount = 0;
  float arcStartDist = -1.0f;
  SplineNode* splineStart = nullptr;  // the camera's curve; coins follow their own chain
  int preloadAmount = 0;
  std::string preFabPool;             // the model's entry in the pool "TrackMesh"

  // Reads the routes from the model's children (once; the tree does not change after).
  void CollectFromModel();
  // The first node of the model's coin curve, its nodes linked in authored order.
  SplineNode* CoinCurveStart();

  void Awake() override { CollectFromModel(); }
  void ReadFields(const engine::Json& fields) override;
  void WriteFields(engine::Json& fields) const override;

 private:
  bool collected_ = false;
  bool curveLinked_ = false;
  SplineNode* coinCurve_ = nullptr;
};

// Registers the track's component types for prefabs (idempotent).
void RegisterTrackComponents();
