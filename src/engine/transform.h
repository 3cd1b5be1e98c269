#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace engine {

class GameObject;

enum class Space { Self, World };

// Position, rotation and scale of a scene object relative to its parent, plus the
// hierarchy. World values are cached and recomputed only after a change above them.
class Transform {
 public:
  explicit Transform(GameObject& owner) : gameObject_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *gameObject_; }

  const Vector3& localPosition() const { return localPosition_; }
  const Quaternion& localRotation() const { return localRotation_; }
  const Vector3& localScale() const { return localScale_; }
  // The Euler angles last set, or ones derived from the rotation.
  Vector3 localEulerAngles() const;
  void SetLocalPosition(const Vector3& position);
  void SetLocalRotation(const Quaternion& rotation);
  void SetLocalEulerAngles(const Vector3& eulerDegrees);
  void SetLocalScale(const Vector3& scale);

  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 eulerAngles() const { return QuatToEuler(rotation()); }
  Vector3 lossyScale() const;
  void SetPosition(const Vector3& position);
  void SetRotation(const Quaternion& rotation);
  void SetEulerAngles(const Vector3& eulerDegrees) { SetRotation(EulerToQuat(eulerDegrees)); }
  void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

  Vector3 forward() const { return engine::Rotate(rotation(), kForward); }
  Vector3 right() const { return engine::Rotate(rotation(), kRight); }
  Vector3 up() const { return engine::Rotate(rotation(), kUp); }

  const Matrix4& localToWorldMatrix() const;
  Matrix4 worldToLocalMatrix() const;
  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  // Rotation only (no scale).
  Vector3 TransformDirection(const Vector3& local) const;
  Vector3 InverseTransformDirection(const Vector3& world) const;
  // Rotation and scale (no translation).
  Vector3 TransformVector(const Vector3& local) const;

  void Translate(const Vector3& offset, Space space = Space::Self);
  void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
  void LookAt(const Vector3& worldTarget, const Vector3& worldUp = kUp);

  Transform* parent() const { return parent_; }
  // With worldPositionStays the world pose is kept, else the local values are.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform& root();
  std::size_t childCount() const { return children_.size(); }
  Transform* GetChild(std::size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  const std::vector<Transform*>& children() const { return children_; }
  std::size_t GetSiblingIndex() const;
  bool IsChildOf(const Transform& ancestor) const;  // true for itself too
  // A direct child by name, or a path of names ("a/b/c"); inactive children included.
  Transform* Find(std::string_view nameOrPath) const;
  // The first descendant (depth first) with that name.
  Transform* FindDeep(std::string_view name) const;

 private:
  friend class Scene;
  void MarkDirty();
  void Detach();

  GameObject* gameObject_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_{0.0f};
  Quaternion localRotation_ = IdentityQuat();
  Vector3 localScale_{1.0f};
  std::optional<Vector3> eulerHint_;
  mutable Matrix4 world_{1.0f};
  mutable bool dirty_ = true;
};

}  // namespace engine
