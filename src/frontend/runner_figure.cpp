#include "frontend/runner_figure.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace frontend {
namespace {

glm::mat4 RotX(float degrees) { return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::vec3(1, 0, 0)); }
glm::mat4 RotY(float degrees) { return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::vec3(0, 1, 0)); }
glm::mat4 RotZ(float degrees) { return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::vec3(0, 0, 1)); }
glm::mat4 Move(glm::vec3 by) { return glm::translate(glm::mat4(1.0f), by); }

// A limb hangs down from its joint: the box's top sits on the joint.
void Limb(std::vector<MeshDraw>& out, const glm::mat4& joint, glm::vec3 size, glm::vec4 color) {
  out.push_back({MeshKind::Box, PlacePrimitive(joint, size, {0.0f, -size.y * 0.5f, 0.0f}), color, 0.0f});
}

struct Angles {
  float hip[2];    // forward swing, degrees (+ lifts the leg forward)
  float knee[2];   // bend, degrees (+ folds the shin back)
  float shoulder[2];
  float bodyPitch;  // + leans the body forward
  float hipHeight;
};

Angles StrideAngles(const RunnerPose& pose) {
  Angles a{};
  float s = std::sin(pose.runPhase);
  float c = std::cos(pose.runPhase);
  if (pose.riding) {
    const float arms = pose.panicking ? -165.0f : -25.0f;
    a = {{0, 0}, {8, 8}, {arms, arms}, 4.0f, 0.92f};
  } else if (pose.dead) {
    a = {{10, 10}, {20, 20}, {-160, -160}, -75.0f, 0.25f};
  } else if (pose.sliding) {
    a = {{80, 70}, {10, 30}, {-20, -20}, -65.0f, 0.35f};
  } else if (pose.jumping) {
    a = {{70, 30}, {100, 60}, {-150, 40}, 10.0f, 0.95f};
  } else {
    a.hip[0] = 40.0f * s;
    a.hip[1] = -40.0f * s;
    a.knee[0] = 50.0f + 40.0f * std::max(0.0f, -c);
    a.knee[1] = 50.0f + 40.0f * std::max(0.0f, c);
    a.shoulder[0] = -45.0f * s;
    a.shoulder[1] = 45.0f * s;
    a.bodyPitch = 12.0f;
    a.hipHeight = 0.92f + 0.05f * std::abs(c);
  }
  return a;
}

}  // namespace

RunnerFigure::Palette RunnerFigure::ChaserPalette() {
  Palette p;
  p.body = {0.18f, 0.2f, 0.16f, 1.0f};
  p.limbs = {0.12f, 0.12f, 0.1f, 1.0f};
  p.skin = {0.55f, 0.62f, 0.35f, 1.0f};
  return p;
}

void RunnerFigure::Append(const RunnerPose& pose, const Palette& palette, std::vector<MeshDraw>& out) {
  const Angles a = StrideAngles(pose);
  const glm::vec4 body = palette.body * pose.tint;
  const glm::vec4 limbs = palette.limbs * pose.tint;
  const glm::vec4 skin = palette.skin * pose.tint;
  const float lean = std::clamp(pose.lean, -1.0f, 1.0f);

  glm::mat4 root = Move(pose.position) * RotY(pose.yawDegrees) * glm::scale(glm::mat4(1.0f), glm::vec3(pose.scale));
  // Leaning right tips the figure toward +x; the roll is negative about the forward axis.
  glm::mat4 hips = root * Move({0.0f, a.hipHeight, 0.0f}) * RotZ(-14.0f * lean);
  glm::mat4 chest = hips * RotX(a.bodyPitch);

  out.push_back({MeshKind::Box, PlacePrimitive(chest, {0.42f, 0.62f, 0.26f}, {0.0f, 0.33f, 0.0f}), body, 0.0f});
  out.push_back({MeshKind::Box, PlacePrimitive(chest, {0.26f, 0.26f, 0.26f}, {0.0f, 0.82f, 0.02f}), skin, 0.0f});
  for (int side = 0; side < 2; ++side) {
    float x = side == 0 ? -0.13f : 0.13f;
    // Legs: thigh from the hip, shin from the knee.
    glm::mat4 hip = hips * Move({x, 0.0f, 0.0f}) * RotX(-a.hip[side]);
    Limb(out, hip, {0.15f, 0.46f, 0.16f}, limbs);
    glm::mat4 knee = hip * Move({0.0f, -0.46f, 0.0f}) * RotX(a.knee[side]);
    Limb(out, knee, {0.13f, 0.46f, 0.14f}, limbs);
    // Arms: upper and lower, elbow bent while running.
    float ax = side == 0 ? -0.27f : 0.27f;
    glm::mat4 shoulder = chest * Move({ax, 0.6f, 0.0f}) * RotX(-a.shoulder[side]);
    Limb(out, shoulder, {0.11f, 0.32f, 0.12f}, body);
    glm::mat4 elbow = shoulder * Move({0.0f, -0.32f, 0.0f}) * RotX(-70.0f);
    Limb(out, elbow, {0.1f, 0.3f, 0.1f}, skin);
  }
}

}  // namespace frontend
