#include "ui/horizontal_scrolling_label.h"

#include "engine/ui/label.h"

HorizontalScrollingLabel::HorizontalScrollingLabel(engine::ui::Widget* box, engine::ui::Widget* label)
    : box_(box), label_(label) {
  if (auto* line = label_.As<engine::ui::Label>()) {
    // Laid out from the box's left edge, its size the line's own.
    line->anchorMin = {0.0f, 0.0f};
    line->anchorMax = {0.0f, 1.0f};
    line->pivot = {0.0f, 0.5f};
    line->alignment = engine::ui::Alignment::Left;
  }
  Place();
}

float HorizontalScrollingLabel::TextWidth(std::string_view text, int fontSize) {
  int glyphs = 0;
  for (const char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++glyphs;  // one per UTF-8 character
  }
  return static_cast<float>(glyphs) * static_cast<float>(fontSize) * kGlyphWidthPerFontSize;
}

void HorizontalScrollingLabel::FullString(std::string text) {
  text_ = std::move(text);
  auto* line = label_.As<engine::ui::Label>();
  if (line == nullptr) return;
  line->SetText(text_);
  width_ = TextWidth(text_, line->fontSize);
  offset_ = 0.0f;
  Place();
}

void HorizontalScrollingLabel::Step(float seconds) {
  if (!scrolling_ || !(seconds > 0.0f)) return;
  const engine::ui::Widget* box = box_.Get();
  if (box == nullptr) return;
  offset_ += kSpeed * seconds;
  // Once the line's end has left at the left edge it comes in again at the right.
  const float travel = box->LocalRect().Size().x + width_;
  if (offset_ >= travel) offset_ -= travel;
  Place();
}

void HorizontalScrollingLabel::Place() {
  engine::ui::Widget* line = label_.Get();
  const engine::ui::Widget* box = box_.Get();
  if (line == nullptr || box == nullptr) return;
  const float boxWidth = box->LocalRect().Size().x;
  line->size = {width_, 0.0f};
  line->position = {boxWidth - offset_, 0.0f};
}
