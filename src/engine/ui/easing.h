#pragma once

#include <optional>
#include <string_view>

namespace engine::ui {

enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
};

// The eased progress for t in 0..1 (0 at 0 and 1 at 1; back curves overshoot in between).
float Evaluate(Ease ease, float t);
// "linear", "in_quad", "out_back", ...
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace engine::ui
