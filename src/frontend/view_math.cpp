/*
 * Builds the camera and perspective matrices column by column, carrying camera-space z into w for
 * the perspective divide.
 */
#include "frontend/view_math.h"

#include <cmath>

namespace frontend {

glm::mat4 ViewMatrix(const glm::vec3& eye, const glm::quat& rotation) {
  glm::mat3 axes = glm::mat3_cast(glm::normalize(rotation));  // columns: right, up, forward
  glm::mat4 view(1.0f);
  for (int row = 0; row < 3; ++row) {
    // Puts each camera axis in a row: the transpose of a unit rotation is its inverse.
    for (int col = 0; col < 3; ++col) view[col][row] = axes[row][col];
  }
  glm::vec3 t = -(glm::transpose(axes) * eye);
  view[3] = glm::vec4(t, 1.0f);
  return view;
}

glm::mat4 ProjectionMatrix(float verticalFovDegrees, float aspect, float nearClip, float farClip) {
  float f = 1.0f / std::tan(glm::radians(verticalFovDegrees) * 0.5f);
  if (aspect <= 0.0f) aspect = 1.0f;
  if (farClip <= nearClip) farClip = nearClip + 1.0f;
  glm::mat4 p(0.0f);
  p[0][0] = f / aspect;
  p[1][1] = f;
  p[2][2] = (farClip + nearClip) / (farClip - nearClip);
  p[2][3] = 1.0f;
  // With near 1 and far 3, depth is (2z - 3) / z: -1 at z = 1 and +1 at z = 3.
  p[3][2] = -2.0f * farClip * nearClip / (farClip - nearClip);
  return p;
}

}  // namespace frontend
