#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/ui/panel.h"
#include "engine/ui/tween_manager.h"

namespace engine::ui {

// What the front-end needs to draw one widget: drawn in list order, back to front.
struct DrawItem {
  const Widget* widget = nullptr;
  Rect rect;          // on the virtual screen, scale applied
  Color color;        // own colour with the alpha of the whole branch
  bool clipped = false;
  Rect clip;          // when clipped, draw only inside this (a scroll view's window)
};

// Handed (as a pointer) with the back-key messages; the first handler that acts sets it.
struct BackKeyPress {
  bool handled = false;
};

// The interface: the tree of screens on the virtual screen, the pointer, the input layers
// and the tweens. Time comes from the caller, one Update per frame.
class UiRoot {
 public:
  static constexpr const char* kBackMessageModal = "OnEscapeButtonClickedModel";
  static constexpr const char* kBackMessage = "OnEscapeButtonClicked";

  explicit UiRoot(Vec2 screenSize = {kVirtualWidth, kVirtualHeight});
  ~UiRoot();
  UiRoot(const UiRoot&) = delete;
  UiRoot& operator=(const UiRoot&) = delete;

  Vec2 ScreenSize() const { return screen_; }
  // The widget spanning the screen that every screen hangs under.
  Widget& Top() { return *top_; }
  const Widget& Top() const { return *top_; }
  // Adds a screen (a loaded layout) under the top.
  Widget& Attach(std::unique_ptr<Widget> screen);
  // "hud/pause_panel/unpause"
  Widget* Find(std::string_view path) const { return top_->Find(path); }
  template <typename T>
  T* Find(std::string_view path) const {
    return dynamic_cast<T*>(Find(path));
  }

  TweenManager& Tweens() { return tweens_; }

  // One frame: tweens, grid layouts, component updates (a component back on after a
  // pause hears OnEnable first), then frees destroyed widgets.
  void Update(float dt, float unscaledDt);

  // --- pointer, in virtual-screen units (origin bottom-left, y up)
  void PointerDown(Vec2 point);
  void PointerMove(Vec2 point);
  void PointerUp(Vec2 point);
  // The topmost widget that would take a press here, or nothing.
  Widget* HitTest(Vec2 point) const;
  Widget* Hovered() const { return hovered_.Get(); }
  Widget* Pressed() const { return pressed_.Get(); }

  // Layers (bit i = layer i) the pointer reaches; all by default. A screen manager narrows
  // it to the dialog layer while a dialog is open.
  void SetEventMask(std::uint32_t mask) { eventMask_ = mask; }
  std::uint32_t EventMask() const { return eventMask_; }
  // The active modal widget drawn last, which alone takes the pointer while it is up.
  Widget* TopmostModal() const;

  // The back key: "OnEscapeButtonClickedModel" to every active component, topmost first,
  // then, if none acted, "OnEscapeButtonClicked" the same way. True when a handler acted.
  bool PressBack();
  int Broadcast(std::string_view message, const MessageArg& arg = {}) { return top_->Broadcast(message, arg); }

  // Fills `out` (cleared first) with every visible widget in draw order.
  void CollectDrawList(std::vector<DrawItem>& out) const;

  void NoteDestroyed() { pendingDestroy_ = true; }
  void FlushDestroyed();

 private:
  void UpdateWidgets(Widget& widget, float dt, float unscaledDt);
  bool DeliverBack(std::string_view message, BackKeyPress& press);

  Vec2 screen_;
  std::unique_ptr<Panel> top_;
  TweenManager tweens_;
  WidgetRef hovered_;
  WidgetRef pressed_;
  std::uint32_t eventMask_ = 0xFFFFFFFFu;
  bool pendingDestroy_ = false;
  std::int64_t frame_ = 0;
  std::vector<Component*> scratch_;
};

}  // namespace engine::ui
