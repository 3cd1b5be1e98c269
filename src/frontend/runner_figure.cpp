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

// Without clip data: a stride, a tuck, a slide and a fall from the pose's flags.
JointAngles StrideAngles(const RunnerPose& pose) {
  JointAngles a;
  const float s = std::sin(pose.runPhase);
  const float c = std::cos(pose.runPhase);
  auto set = [&a](float hipL, float hipR, float kneeL, float kneeR, float shL, float shR, float pitch, float height) {
    a.hip[0] = hipL;
    a.hip[1] = hipR;
    a.knee[0] = kneeL;
    a.knee[1] = kneeR;
    a.shoulder[0] = shL;
    a.shoulder[1] = shR;
    a.bodyPitch = pitch;
    a.hipHeight = height;
  };
  if (pose.riding) {
    // In the basket: standing, arms on the rim, or thrown up in panic.
    const float arms = pose.panicking ? -165.0f : -25.0f;
    set(0, 0, 8, 8, arms, arms, 4.0f, 0.92f);
  } else if (pose.dead) {
    set(10, 10, 20, 20, -160, -160, -75.0f, 0.25f);
  } else if (pose.sliding) {
    set(80, 70, 10, 30, -20, -20, -65.0f, 0.35f);
  } else if (pose.jumping) {
    set(70, 30, 100, 60, -150, 40, 10.0f, 0.95f);
  } else {
    set(40.0f * s, -40.0f * s, 50.0f + 40.0f * std::max(0.0f, -c), 50.0f + 40.0f * std::max(0.0f, c), -45.0f * s,
        45.0f * s, 12.0f, 0.92f + 0.05f * std::abs(c));
  }
  a.elbow[0] = a.elbow[1] = 70.0f;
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

JointAngles RunnerFigure::AnglesFor(const RunnerPose& pose, const RunnerClips* clips) {
  JointAngles a;
  // The basket's stance is the figure's own; the clips pose the runner on foot.
  if (pose.riding) return StrideAngles(pose);
  if (clips != nullptr && clips->Blend(pose.clips, std::min(pose.clipCount, RunnerPose::kMaxClips), a)) return a;
  return StrideAngles(pose);
}

void RunnerFigure::Append(const RunnerPose& pose, const Palette& palette, std::vector<MeshDraw>& out,
                          const RunnerClips* clips) {
  const JointAngles a = AnglesFor(pose, clips);
  const glm::vec4 body = palette.body * pose.tint;
  const glm::vec4 limbs = palette.limbs * pose.tint;
  const glm::vec4 skin = palette.skin * pose.tint;
  const float glow = std::clamp(pose.glow, 0.0f, 1.0f);
  const float lean = std::clamp(pose.lean, -1.0f, 1.0f);

  glm::mat4 root = Move(pose.position) * RotY(pose.yawDegrees) * glm::scale(glm::mat4(1.0f), glm::vec3(pose.scale));
  // Leaning right tips the figure toward +x; the roll is negative about the forward axis.
  glm::mat4 hips = root * Move({0.0f, a.hipHeight + a.lift, 0.0f}) * RotY(a.yaw) * RotZ(-14.0f * lean - a.roll);
  glm::mat4 chest = hips * RotX(a.bodyPitch);

  out.push_back({MeshKind::Box, PlacePrimitive(chest, {0.42f, 0.62f, 0.26f}, {0.0f, 0.33f, 0.0f}), body, glow});
  out.push_back({MeshKind::Box, PlacePrimitive(chest, {0.26f, 0.26f, 0.26f}, {0.0f, 0.82f, 0.02f}), skin, glow});
  for (int side = 0; side < 2; ++side) {
    float x = side == 0 ? -0.13f : 0.13f;
    // Legs: thigh from the hip, shin from the knee.
    // Out to the side is away from the body: -z roll for the left, +z for the right.
    const float outward = side == 0 ? 1.0f : -1.0f;
    glm::mat4 hip = hips * Move({x, 0.0f, 0.0f}) * RotZ(-outward * a.legOut[side]) * RotX(-a.hip[side]);
    Limb(out, hip, {0.15f, 0.46f, 0.16f}, limbs);
    glm::mat4 knee = hip * Move({0.0f, -0.46f, 0.0f}) * RotX(a.knee[side]);
    Limb(out, knee, {0.13f, 0.46f, 0.14f}, limbs);
    // Arms: upper and lower, elbow bent while running.
    float ax = side == 0 ? -0.27f : 0.27f;
    glm::mat4 shoulder = chest * Move({ax, 0.6f, 0.0f}) * RotZ(-outward * a.armOut[side]) * RotX(-a.shoulder[side]);
    Limb(out, shoulder, {0.11f, 0.32f, 0.12f}, body);
    glm::mat4 elbow = shoulder * Move({0.0f, -0.32f, 0.0f}) * RotX(-a.elbow[side]);
    Limb(out, elbow, {0.1f, 0.3f, 0.1f}, skin);
  }
}

}  // namespace frontend
