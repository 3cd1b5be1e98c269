#pragma once

#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/ui_root.h"
#include "frontend/draw_list.h"
#include "frontend/frame_source.h"

namespace frontend {

// Fits the interface's virtual screen into the window: one scale for both axes, centred, so
// a wider or taller window shows bars at the sides rather than stretched buttons.
struct ScreenMapping {
  float scale = 1.0f;
  glm::vec2 offset{0.0f};

  static ScreenMapping For(int width, int height,
                           glm::vec2 virtualSize = {engine::ui::kVirtualWidth, engine::ui::kVirtualHeight});
  // Window pixels counted from the bottom left, y up (as the input state has them).
  glm::vec2 ToPixels(glm::vec2 point) const { return offset + point * scale; }
  glm::vec2 ToVirtual(glm::vec2 pixel) const { return (pixel - offset) / scale; }
};

// Presses in window pixels go to the interface when one of its widgets is under the
// pointer (or a modal dialog's backdrop is); everything else stays a touch for the game.
class WidgetPointer : public PointerSink {
 public:
  WidgetPointer(engine::ui::UiRoot& root, const ScreenMapping& mapping) : root_(root), mapping_(mapping) {}
  bool PointerDown(glm::vec2 pixel) override;
  void PointerMove(glm::vec2 pixel) override;
  void PointerUp(glm::vec2 pixel) override;

 private:
  engine::ui::UiRoot& root_;
  const ScreenMapping& mapping_;
};

// The flat colour a picture of the interface's atlas is drawn with until the art is in:
// by name, with "_pressed" darker and "_disabled" greyed.
glm::vec4 SpriteColour(std::string_view spriteName);

// Appends the widget tree's items, back to front, to the list's screen layer. Pictures the
// list's icon atlas has are drawn as its icons; the others keep their flat colours.
void AppendWidgets(const std::vector<engine::ui::DrawItem>& items, const ScreenMapping& mapping, DrawList& list);

}  // namespace frontend
