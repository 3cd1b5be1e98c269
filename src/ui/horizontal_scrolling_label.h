#pragma once

#include <string>
#include <string_view>

#include "engine/ui/widget.h"

// A line of text that moves right to left through its box: it comes in at the right edge,
// crosses, and starts again at the right once its end has left at the left edge. The box is a
// clipping view, so the part of the line outside it is never drawn.
class HorizontalScrollingLabel {
 public:
  // Virtual pixels a second.
  static constexpr float kSpeed = 90.0f;
  // A glyph of the interface font is about this many font sizes wide (the line's length is
  // judged from it: a little long rather than short, so the end always leaves the box).
  static constexpr float kGlyphWidthPerFontSize = 0.62f;

  // `box` clips; `label` is the text inside it.
  HorizontalScrollingLabel(engine::ui::Widget* box, engine::ui::Widget* label);

  // The whole line; it starts again at the right edge.
  void FullString(std::string text);
  const std::string& FullString() const { return text_; }
  void StartScrolling() { scrolling_ = true; }
  void StopScrolling() { scrolling_ = false; }
  bool IsScrolling() const { return scrolling_; }
  // One interface frame (unscaled seconds).
  void Step(float seconds);

  // How far the line has moved in from the right edge.
  float Offset() const { return offset_; }
  // The judged width of a line in this font size.
  static float TextWidth(std::string_view text, int fontSize);

 private:
  void Place();

  engine::ui::WidgetRef box_;
  engine::ui::WidgetRef label_;
  std::string text_;
  float offset_ = 0.0f;
  float width_ = 0.0f;
  bool scrolling_ = false;
};
