/*
 * Maps linear progress to eased progress and looks curves up by name. Each table row pairs a base
 * function with a shape, and Evaluate clamps t, picks the row and applies the shape, so a new
 * curve needs at most one new ease-in function.
 */
#include "engine/ui/easing.h"

#include <algorithm>

namespace engine::ui {
namespace {

constexpr float kBack = 1.70158f;

float InQuad(float t) { return t * t; }
float InCubic(float t) { return t * t * t; }
// Dips below zero before rising: at t = 0.5 it gives about -0.088.
float InBack(float t) { return t * t * ((kBack + 1.0f) * t - kBack); }

// Four parabolas that meet at height 1; the constants must change together or the curve jumps at a
// boundary.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
  if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float InBounce(float t) { return 1.0f - OutBounce(1.0f - t); }

// Every curve is built from its ease-in form: out mirrors it, in-out joins both halves.
float Out(float (*in)(float), float t) { return 1.0f - in(1.0f - t); }
// At t = 0.25 InQuad gives 0.125 and at 0.75 it gives 0.875; both halves meet at 0.5.
float InOut(float (*in)(float), float t) {
  return t < 0.5f ? in(2.0f * t) * 0.5f : 1.0f - in(2.0f - 2.0f * t) * 0.5f;
}

struct Curve {
  Ease ease;
  std::string_view name;
  float (*in)(float);
  enum { kIn, kOut, kInOut } shape;
};

float Identity(float t) { return t; }

constexpr Curve kCurves[] = {
    {Ease::Linear, "linear", Identity, Curve::kIn},
    {Ease::InQuad, "in_quad", InQuad, Curve::kIn},
    {Ease::OutQuad, "out_quad", InQuad, Curve::kOut},
    {Ease::InOutQuad, "in_out_quad", InQuad, Curve::kInOut},
    {Ease::InCubic, "in_cubic", InCubic, Curve::kIn},
    {Ease::OutCubic, "out_cubic", InCubic, Curve::kOut},
    {Ease::InOutCubic, "in_out_cubic", InCubic, Curve::kInOut},
    {Ease::InBack, "in_back", InBack, Curve::kIn},
    {Ease::OutBack, "out_back", InBack, Curve::kOut},
    {Ease::InOutBack, "in_out_back", InBack, Curve::kInOut},
    {Ease::InBounce, "in_bounce", InBounce, Curve::kIn},
    {Ease::OutBounce, "out_bounce", InBounce, Curve::kOut},
    {Ease::InOutBounce, "in_out_bounce", InBounce, Curve::kInOut},
};

}  // namespace

float Evaluate(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // The enum value is the row index, so kCurves must list its rows in the order of Ease.
  const Curve& curve = kCurves[static_cast<int>(ease)];
  switch (curve.shape) {
    case Curve::kIn: return curve.in(t);
    case Curve::kOut: return Out(curve.in, t);
    case Curve::kInOut: return InOut(curve.in, t);
  }
  return t;
}

std::optional<Ease> EaseFromName(std::string_view name) {
  for (const Curve& curve : kCurves) {
    if (curve.name == name) return curve.ease;
  }
  return std::nullopt;
}

}  // namespace engine::ui
