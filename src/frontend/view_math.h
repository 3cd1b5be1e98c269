#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace frontend {

// The world is left-handed with y up and the camera looking along its +z; OpenGL's clip
// space wants depth in -1..1. These build the matrices for that pairing by hand, so they do
// not depend on how the math library was configured.
glm::mat4 ViewMatrix(const glm::vec3& eye, const glm::quat& rotation);
glm::mat4 ProjectionMatrix(float verticalFovDegrees, float aspect, float nearClip, float farClip);

}  // namespace frontend
