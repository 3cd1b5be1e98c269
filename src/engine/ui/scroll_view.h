#pragma once

#include <string>

#include "engine/ui/widget.h"

namespace engine::ui {

// A window onto content larger than itself. The content starts at the view's top-left;
// `Offset` is how far it has been scrolled right and down, kept between zero and the part of
// the content that does not fit. Children outside the view are clipped.
class ScrollView : public Widget {
 public:
  enum class Movement { Horizontal, Vertical, Both };

  explicit ScrollView(std::string name) : Widget(WidgetType::ScrollView, std::move(name)) { interactive = true; }

  Movement movement = Movement::Vertical;

  Vec2 ContentSize() const { return content_; }
  void SetContentSize(Vec2 content);
  // The content size taken from the children's extents right of and below the top-left.
  void FitContentToChildren();

  Vec2 Offset() const { return offset_; }
  Vec2 MaxOffset() const;
  void SetOffset(Vec2 offset);
  void ScrollBy(Vec2 delta) { SetOffset(offset_ + delta); }
  void ResetPosition() { SetOffset({0.0f, 0.0f}); }

  void OnPointerDown(Vec2 point) override { dragFrom_ = point; }
  void OnPointerDrag(Vec2 point) override;

 protected:
  Vec2 ChildShift() const override { return {-offset_.x, offset_.y}; }

 private:
  Vec2 content_{0.0f, 0.0f};
  Vec2 offset_{0.0f, 0.0f};
  Vec2 dragFrom_{0.0f, 0.0f};
};

}  // namespace engine::ui
