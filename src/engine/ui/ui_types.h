#pragma once

#include <glm/common.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine::ui {

// The virtual screen every layout is authored for; the front-end scales it to the window.
// Origin bottom-left, y up, the same convention as the pointer and touch input.
inline constexpr float kVirtualWidth = 1280.0f;
inline constexpr float kVirtualHeight = 720.0f;

using Vec2 = glm::vec2;
// Red, green, blue, alpha, each 0..1.
using Color = glm::vec4;

inline constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

struct Rect {
  Vec2 min{0.0f, 0.0f};
  Vec2 max{0.0f, 0.0f};

  Vec2 Size() const { return max - min; }
  Vec2 Center() const { return (min + max) * 0.5f; }
  bool Contains(Vec2 point) const {
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
  }
};

enum class Alignment { Left, Center, Right };

}  // namespace engine::ui
