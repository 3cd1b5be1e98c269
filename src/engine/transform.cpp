/*
 * Keeps each object's pose relative to its parent and derives world values on demand. Local
 * setters store the value and mark the subtree dirty; the next matrix read rebuilds what it needs
 * from the parent down. World setters convert into the parent's space and then go through the
 * local setters. World rotation and scale bypass the cached matrix and walk the parent chain on
 * each call. Reparenting also tells the scene when an object becomes or stops being a root.
 */
#include "engine/transform.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/scene.h"

namespace engine {

namespace {
// Scaling the rotation's columns equals rotation * scale, so a point is scaled first, then
// rotated, then moved.
Matrix4 Compose(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
  Matrix4 m = glm::mat4_cast(rotation);
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = Vector4(position, 1.0f);
  return m;
}
}  // namespace

Vector3 Transform::localEulerAngles() const { return eulerHint_ ? *eulerHint_ : QuatToEuler(localRotation_); }

void Transform::SetLocalPosition(const Vector3& position) {
  localPosition_ = position;
  MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
  localRotation_ = glm::normalize(rotation);
  // The stored angles describe the old rotation, so localEulerAngles() must derive new ones.
  eulerHint_.reset();
  MarkDirty();
}

void Transform::SetLocalEulerAngles(const Vector3& eulerDegrees) {
  localRotation_ = EulerToQuat(eulerDegrees);
  eulerHint_ = eulerDegrees;
  MarkDirty();
}

void Transform::SetLocalScale(const Vector3& scale) {
  localScale_ = scale;
  MarkDirty();
}

// Relies on a dirty node having only dirty descendants. That holds because localToWorldMatrix()
// cleans the ancestors before the node itself.
void Transform::MarkDirty() {
  if (dirty_) return;  // everything below is dirty already
  dirty_ = true;
  for (Transform* child : children_) child->MarkDirty();
}

const Matrix4& Transform::localToWorldMatrix() const {
  if (dirty_) {
    const Matrix4 local = Compose(localPosition_, localRotation_, localScale_);
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    dirty_ = false;
  }
  return world_;
}

// Needs non-zero scale on each axis up the chain, as a flattened matrix has no inverse.
Matrix4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::position() const { return Vector3(localToWorldMatrix()[3]); }

Quaternion Transform::rotation() const {
  Quaternion q = localRotation_;
  for (const Transform* at = parent_; at; at = at->parent_) q = at->localRotation_ * q;
  return q;
}

// Multiplies scales axis by axis and ignores rotations between levels, so it is exact only while
// the axes line up.
Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (const Transform* at = parent_; at; at = at->parent_) s *= at->localScale_;
  return s;
}

void Transform::SetPosition(const Vector3& position) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(const Quaternion& rotation) {
  // World rotation is parent * local, so local is inverse(parent) * world.
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * rotation : rotation);
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
  return Vector3(localToWorldMatrix() * Vector4(local, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  return Vector3(worldToLocalMatrix() * Vector4(world, 1.0f));
}

Vector3 Transform::TransformDirection(const Vector3& local) const { return engine::Rotate(rotation(), local); }

Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
  return engine::Rotate(glm::inverse(rotation()), world);
}

Vector3 Transform::TransformVector(const Vector3& local) const {
  return Vector3(localToWorldMatrix() * Vector4(local, 0.0f));
}

void Transform::Translate(const Vector3& offset, Space space) {
  // A Self offset is rotated but not scaled, so its length is in world units.
  SetPosition(position() + (space == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
  const Quaternion turn = EulerToQuat(eulerDegrees);
  if (space == Space::Self) {
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    SetLocalRotation(localRotation_ * turn);
  } else {
    SetRotation(turn * rotation());
  }
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
  const Vector3 direction = worldTarget - position();
  // Within about 1e-6 units of the target there is no usable direction, so the rotation stays.
  if (SqrMagnitude(direction) < 1e-12f) return;
  SetRotation(LookRotation(direction, worldUp));
}

// Unlinks both sides only; the scene's root list and the dirty flag are left to the caller.
void Transform::Detach() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(*this)) return;  // would make a loop
  // The world pose depends on the old parent, so it is read before the links change.
  const Vector3 worldPosition = position();
  const Quaternion worldRotation = rotation();
  const Vector3 worldScale = lossyScale();
  Scene& scene = gameObject_->scene();
  const bool wasRoot = parent_ == nullptr;
  Detach();
  if (parent) {
    parent->children_.push_back(this);
    parent_ = parent;
    if (wasRoot) scene.RootRemoved(*gameObject_);
  } else {
    // A null parent that differs from parent_ means the object had one, so it was not a root
    // before.
    scene.RootAdded(*gameObject_);
  }
  // Clearing the flag first stops MarkDirty() from returning early on a node that is already
  // dirty.
  dirty_ = false;
  MarkDirty();
  if (worldPositionStays) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    const Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3(1.0f);
    // World scale 6 under a parent scale of 2 becomes local 3; under a parent scale of 0 it stays
    // 6.
    auto divide = [](float a, float b) { return b == 0.0f ? a : a / b; };
    SetLocalScale(Vector3(divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                          divide(worldScale.z, parentScale.z)));
  }
  gameObject_->RefreshActiveInHierarchy();
}

Transform& Transform::root() {
  Transform* at = this;
  while (at->parent_) at = at->parent_;
  return *at;
}

std::size_t Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* at = this; at; at = at->parent_) {
    if (at == &ancestor) return true;
  }
  return false;
}

// Follows the first child matching each part and never backtracks: with two children "a", "a/b"
// looks only under the first. An empty path gives null.
Transform* Transform::Find(std::string_view nameOrPath) const {
  const Transform* at = this;
  while (!nameOrPath.empty()) {
    const auto slash = nameOrPath.find('/');
    const std::string_view part = nameOrPath.substr(0, slash);
    nameOrPath = slash == std::string_view::npos ? std::string_view() : nameOrPath.substr(slash + 1);
    const Transform* next = nullptr;
    for (const Transform* child : at->children_) {
      if (child->gameObject().name() == part) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
  }
  return at == this ? nullptr : const_cast<Transform*>(at);
}

// Searches a child's whole subtree before its next sibling, so a deep match can win over a direct
// child.
Transform* Transform::FindDeep(std::string_view name) const {
  for (Transform* child : children_) {
    if (child->gameObject().name() == name) return child;
    if (Transform* found = child->FindDeep(name)) return found;
  }
  return nullptr;
}

}  // namespace engine
