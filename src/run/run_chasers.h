#pragma once

#include <optional>

#include <glm/vec3.hpp>

// The chasing pack as the run drives it.
class RunChasers {
 public:
  virtual ~RunChasers() = default;
  virtual void Reset() {}
  virtual bool HasFlownIn() const { return true; }
  virtual void FlyIn() {}
  virtual void Step(float followDistance, float dt) {}
  // Jumps with the runner after `seconds`.
  virtual void Jump(float seconds) {}
  virtual void SetAttacking(bool on) {}
  virtual bool IsAttacking() const { return false; }
  virtual void StartChase() {}
  virtual void SetEnabled(bool on) {}
  virtual std::optional<glm::vec3> LeadPosition() const { return std::nullopt; }
};
