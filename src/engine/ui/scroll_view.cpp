/*
 * Limits scrolling to the part of the content that exceeds the view. Dragging, resizing and direct
 * calls all end in SetOffset, which clamps against MaxOffset, and ChildShift derives the
 * children's displacement from the result.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>

namespace engine::ui {

void ScrollView::SetContentSize(Vec2 content) {
  content_ = glm::max(content, Vec2{0.0f, 0.0f});
  // Clamps the old offset again, since smaller content may end before it.
  SetOffset(offset_);
}

void ScrollView::FitContentToChildren() {
  const Rect view = LocalRect();
  Vec2 extent{0.0f, 0.0f};
  for (const auto& child : Children()) {
    if (child->IsDestroyed() || !child->ActiveSelf()) continue;
    const Rect rect = child->LocalRect();
    extent.x = std::max(extent.x, rect.max.x - view.min.x);
    // Depth runs from the view's top down to the child's bottom: a top of 100 and a bottom of -50
    // give 150.
    extent.y = std::max(extent.y, view.max.y - rect.min.y);
  }
  SetContentSize(extent);
}

Vec2 ScrollView::MaxOffset() const {
  const Vec2 view = LocalRect().Size();
  // Content 300 high in a view of 200 scrolls by at most 100; content that fits gives 0.
  Vec2 most = glm::max(content_ - view, Vec2{0.0f, 0.0f});
  if (movement == Movement::Horizontal) most.y = 0.0f;
  if (movement == Movement::Vertical) most.x = 0.0f;
  return most;
}

void ScrollView::SetOffset(Vec2 offset) {
  const Vec2 most = MaxOffset();
  // Not-a-number falls to the start rather than poisoning every child's position.
  offset_.x = offset.x == offset.x ? std::clamp(offset.x, 0.0f, most.x) : 0.0f;
  offset_.y = offset.y == offset.y ? std::clamp(offset.y, 0.0f, most.y) : 0.0f;
}

void ScrollView::OnPointerDrag(Vec2 point) {
  const Vec2 scaleOnScreen = WorldFrame().scale;
  // At a scale of 2, a drag of 20 on screen scrolls by 10. The lower bound prevents a division by
  // zero.
  const Vec2 moved = (point - dragFrom_) / glm::max(scaleOnScreen, Vec2{1e-6f, 1e-6f});
  // Moving the start point along makes each event add only its own step.
  dragFrom_ = point;
  // Dragging the content up reveals what lies below it.
  ScrollBy({-moved.x, moved.y});
}

}  // namespace engine::ui
