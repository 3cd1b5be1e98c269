/*
 * Evaluates and edits a chain of cubic Bezier sections, with the nodes linked both ways through
 * next and last. Control points are stored in each node's own frame and pass through its
 * transform, so the curve comes out in the same space as the node positions. CreateNew lengthens
 * the chain through Connect, which sets both sides of a link, and OnDestroy undoes them.
 */
#include "track/spline_node.h"

#include <numbers>

#include "engine/engine.h"
#include "engine/json_fields.h"

using engine::Vector3;

Vector3 SplineNode::Pos() const { return transform().position(); }
Vector3 SplineNode::NextPos() const { return transform().TransformPoint(cpNext); }
Vector3 SplineNode::LastPos() const { return transform().TransformPoint(cpLast); }

Vector3 SplineNode::Bezier(float t) const {
  // The last node has no section of its own, so it stands for a single point.
  if (next == nullptr) return Pos();
  const Vector3 p1 = Pos(), c1 = NextPos(), c2 = next->LastPos(), p2 = next->Pos();
  const float u = 1.0f - t;
  // t runs from 0 at this node to 1 at the next; at 0.5 the four points weigh 0.125, 0.375, 0.375
  // and 0.125.
  return u * u * u * p1 + 3.0f * u * u * t * c1 + 3.0f * u * t * t * c2 + t * t * t * p2;
}

Vector3 SplineNode::BezierTangent(float t) const {
  if (next == nullptr) return Pos();
  const Vector3 p1 = Pos(), c1 = NextPos(), c2 = next->LastPos(), p2 = next->Pos();
  const float u = 1.0f - t;
  // The derivative in t, not of unit length: at t = 0 it is three times the way from the node to
  // its front control point.
  return 3.0f * u * u * (c1 - p1) + 6.0f * u * t * (c2 - c1) + 3.0f * t * t * (p2 - c2);
}

// Keeps the handle's direction and makes its length the distance to the neighbour divided by pi,
// so nodes 10 apart get a handle of about 3.18.
void SplineNode::NormalizeFront() {
  if (next == nullptr) return;
  cpNext = engine::Normalized(cpNext) * (engine::Distance(next->Pos(), Pos()) / std::numbers::pi_v<float>);
}

void SplineNode::NormalizeBack() {
  if (last == nullptr) return;
  cpLast = engine::Normalized(cpLast) * (engine::Distance(last->Pos(), Pos()) / std::numbers::pi_v<float>);
}

// Turns one handle directly opposite the other but leaves its length, so the curve passes the node
// without a kink.
void SplineNode::FrontMatchBack() { cpNext = -engine::Normalized(cpLast) * engine::Magnitude(cpNext); }
void SplineNode::BackMatchFront() { cpLast = -engine::Normalized(cpNext) * engine::Magnitude(cpLast); }

SplineNode& SplineNode::CreateNew() {
  auto& scene = engine::Engine::Shared().scene();
  engine::GameObject& object = scene.CreateObject("SplineNode");
  object.transform().SetParent(transform().parent(), false);
  object.transform().SetPositionAndRotation(Pos() + engine::Normalized(cpNext) * 3.0f, transform().rotation());
  auto& node = object.AddComponent<SplineNode>();
  node.cpNext = cpNext;
  node.cpLast = cpLast;
  Connect(node);
  return node;
}

void SplineNode::Connect(SplineNode& nextNode) {
  next = &nextNode;
  nextNode.last = this;
}

void SplineNode::OnDestroy() {
  // A neighbour that has since been connected elsewhere keeps its newer link.
  if (next && next->last == this) next->last = nullptr;
  if (last && last->next == this) last->next = nullptr;
}

// The links next and last are not among the fields, so reading them does not join the chain.
void SplineNode::ReadFields(const engine::Json& fields) {
  cpNext = engine::JsonFields::Vec3(fields, "cpNext", cpNext);
  cpLast = engine::JsonFields::Vec3(fields, "cpLast", cpLast);
  LockControlPoints = engine::JsonFields::Bool(fields, "LockControlPoints", LockControlPoints);
  LockNormalization = engine::JsonFields::Bool(fields, "LockNormalization", LockNormalization);
}

void SplineNode::WriteFields(engine::Json& fields) const {
  fields["cpNext"] = engine::JsonFields::Array(cpNext);
  fields["cpLast"] = engine::JsonFields::Array(cpLast);
  fields["LockControlPoints"] = LockControlPoints;
  fields["LockNormalization"] = LockNormalization;
}
