#pragma once
#include "engine/component.h"
#include "engine/math.h"

// One node of an authored coin curve: a chain of these inside a model. The section from a
// node to its `next` is a cubic Bezier through the two positions and their control points.
class SplineNode : public engine::Component {
 public:
  static constexpr float CURVE_RESOLUTION = 25.0f;

  SplineNode* next = nullptr;
  SplineNode* last = nullptr;
  engine::Transform* side = nullptr;
  engine::Vector3 cpNext{3.0f, 0.0f, 0.0f};   // in the node's own frame
  engine::Vector3 cpLast{-3.0f, 0.0f, 0.0f};
  bool LockControlPoints = true;
  bool LockNormalization = true;

  engine::Vector3 Pos() const;
  engine::Vector3 NextPos() const;
  engine::Vector3 LastPos() const;

  engine::Vector3 Bezier(float t) const;
  engine::Vector3 BezierTangent(float t) const;

  void NormalizeFront();
  void NormalizeBack();
  void FrontMatchBack();
  void BackMatchFront();
  SplineNode& CreateNew();
  void Connect(SplineNode& nextNode);

  void OnDestroy() override;
  void ReadFields(const engine::Json& fields) override;
  void WriteFields(engine::Json& fields) const override;
};
