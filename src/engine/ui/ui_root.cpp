/*
 * Runs a widget tree under one root panel: frame updates, pointer and back-key input, and the draw
 * list. Update steps the tweens, then the widgets with their components. The pointer methods find
 * their widget through HitTest and remember the hovered and pressed ones between calls. The
 * methods that run handlers end with FlushDestroyed, so destroyed widgets leave the tree only
 * after the walks and handlers are done.
 */
#include "engine/ui/ui_root.h"

#include <algorithm>
#include <optional>

#include "engine/ui/grid.h"
#include "engine/ui/scroll_view.h"

namespace engine::ui {
namespace {

// The tree walks below stop at a widget that fails this, so its whole subtree is skipped with it.
bool Usable(const Widget& widget) { return widget.ActiveSelf() && !widget.IsDestroyed(); }

std::optional<Rect> Intersect(const std::optional<Rect>& clip, const Rect& rect) {
  // No clip means unbounded, so the first window is taken whole. After that, 0 to 100 and 60 to
  // 150 leave 60 to 100 on an axis.
  if (!clip) return rect;
  return Rect{glm::max(clip->min, rect.min), glm::min(clip->max, rect.max)};
}

// Children of a scroll view are seen only through its window.
std::optional<Rect> ClipFor(const Widget& widget, const std::optional<Rect>& inherited) {
  if (widget.Type() != WidgetType::ScrollView) return inherited;
  return Intersect(inherited, widget.WorldRect());
}

void FindTopmostModal(const Widget& widget, const Widget*& found) {
  if (!Usable(widget)) return;
  // Later finds overwrite earlier ones, so in draw order the last modal wins, and a nested one
  // beats its parent.
  if (widget.modal) found = &widget;
  for (const auto& child : widget.Children()) FindTopmostModal(*child, found);
}

struct HitSearch {
  Vec2 point;
  std::uint32_t mask;
  const Widget* hit = nullptr;

  // Visits in draw order and keeps the last match, so a child beats its parent and a later sibling
  // an earlier one. A widget that misses does not end the search, as its children may lie outside
  // it.
  void Visit(const Widget& widget, const std::optional<Rect>& clip) {
    if (!Usable(widget)) return;
    const bool inClip = !clip || clip->Contains(point);
    const int layer = widget.EffectiveLayer();
    // The range is checked first because shifting a 32-bit value by a negative amount or by 32 or
    // more is undefined.
    const bool onMask = layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
    if (widget.interactive && onMask && inClip && widget.HitsPoint(point)) hit = &widget;
    // A scroll view is itself tested against the outer clip; only its children get the narrower
    // one.
    const std::optional<Rect> inner = ClipFor(widget, clip);
    for (const auto& child : widget.Children()) Visit(*child, inner);
  }
};

void CollectDraw(const Widget& widget, const std::optional<Rect>& clip, std::vector<DrawItem>& out) {
  if (!Usable(widget)) return;
  DrawItem item;
  item.widget = &widget;
  item.rect = widget.WorldRect();
  item.color = widget.EffectiveColor();
  item.clipped = clip.has_value();
  if (clip) item.clip = *clip;
  // Added before its children, so drawing the list from front to back paints children over
  // parents.
  out.push_back(item);
  const std::optional<Rect> inner = ClipFor(widget, clip);
  for (const auto& child : widget.Children()) CollectDraw(*child, inner, out);
}

// Collects parents before children, the order DeliverBack reverses. The pointers are borrowed from
// the widgets and must not be kept past a flush.
void CollectComponents(Widget& widget, std::vector<Component*>& out) {
  if (!Usable(widget)) return;
  for (const auto& component : widget.Components()) {
    if (component->IsEnabled()) out.push_back(component.get());
  }
  for (const auto& child : widget.Children()) CollectComponents(*child, out);
}

}  // namespace

UiRoot::UiRoot(Vec2 screenSize) : screen_(screenSize), top_(std::make_unique<Panel>("root")) {
  top_->root_ = this;
  top_->anchorMin = {0.0f, 0.0f};
  top_->anchorMax = {1.0f, 1.0f};
  top_->size = {0.0f, 0.0f};
}

UiRoot::~UiRoot() = default;

Widget& UiRoot::Attach(std::unique_ptr<Widget> screen) { return top_->AddChild(std::move(screen)); }

void UiRoot::UpdateWidgets(Widget& widget, float dt, float unscaledDt) {
  if (!Usable(widget)) return;
  // Laid out before its components and children are updated, so they see the new positions.
  if (auto* grid = dynamic_cast<Grid*>(&widget); grid && grid->NeedsReposition()) grid->Reposition();
  // Indexed with the size read each time, since an Update may add components and invalidate
  // iterators.
  for (std::size_t i = 0; i < widget.Components().size(); ++i) {
    Component& component = *widget.Components()[i];
    // Asked for each component, because the one before may have switched the widget off.
    if (!component.IsEnabled() || !widget.ActiveInHierarchy()) continue;
    // A gap in the frame numbers means the component was not running: last updated in frame 7 and
    // now in 10, 8 differs from 10 and OnEnable runs first. In frame 11 the numbers match again.
    if (component.lastUpdateFrame_ + 1 != frame_) component.OnEnable();
    component.lastUpdateFrame_ = frame_;
    component.Update(dt, unscaledDt);
  }
  for (std::size_t i = 0; i < widget.Children().size(); ++i) UpdateWidgets(*widget.Children()[i], dt, unscaledDt);
}

void UiRoot::Update(float dt, float unscaledDt) {
  ++frame_;
  // Tweens go first, so components work with this frame's animated values.
  tweens_.Update(dt, unscaledDt);
  UpdateWidgets(*top_, dt, unscaledDt);
  FlushDestroyed();
}

Widget* UiRoot::TopmostModal() const {
  const Widget* found = nullptr;
  FindTopmostModal(*top_, found);
  return const_cast<Widget*>(found);
}

Widget* UiRoot::HitTest(Vec2 point) const {
  HitSearch search{point, eventMask_};
  if (const Widget* modal = TopmostModal()) {
    // With a modal up only its subtree is searched, so widgets outside it get no hover, press or
    // click.
    search.Visit(*modal, std::nullopt);
  } else {
    search.Visit(*top_, std::nullopt);
  }
  return const_cast<Widget*>(search.hit);
}

void UiRoot::PointerMove(Vec2 point) {
  Widget* over = HitTest(point);
  Widget* before = hovered_.Get();
  if (over != before) {
    if (before) before->OnPointerExit();
    hovered_ = WidgetRef(over);
    if (over) over->OnPointerEnter();
  }
  // The pressed widget gets the drag wherever the pointer is, so a slider keeps following outside
  // its own rectangle.
  if (Widget* pressed = pressed_.Get()) pressed->OnPointerDrag(point);
  FlushDestroyed();
}

void UiRoot::PointerDown(Vec2 point) {
  // Brings the hover up to date first. The hit test is then repeated, because the handlers it ran
  // may have changed the tree.
  PointerMove(point);
  Widget* target = HitTest(point);
  pressed_ = WidgetRef(target);
  if (target) target->OnPointerDown(point);
  FlushDestroyed();
}

void UiRoot::PointerUp(Vec2 point) {
  Widget* pressed = pressed_.Get();
  // Cleared before the handlers run, so a pointer move they trigger is no longer a drag.
  pressed_ = WidgetRef();
  if (pressed) {
    // Tested before OnPointerUp, which may move or hide the widget. A click needs the release to
    // hit the same widget as the press.
    const bool inside = HitTest(point) == pressed;
    pressed->OnPointerUp(point);
    // The press may have destroyed the widget (a dialog closing itself); ask again.
    if (inside && !pressed->IsDestroyed()) pressed->OnClick(point);
  }
  FlushDestroyed();
}

bool UiRoot::DeliverBack(std::string_view message, BackKeyPress& press) {
  scratch_.clear();
  // Collected afresh for each message, so the second delivery sees what handlers of the first have
  // changed.
  CollectComponents(*top_, scratch_);
  const MessageArg arg = &press;
  // Topmost first, so the dialog or screen in front is the one that gets to act.
  for (auto it = scratch_.rbegin(); it != scratch_.rend() && !press.handled; ++it) {
    // Asked again here, since a receiver called earlier may have disabled this one after the list
    // was made.
    if ((*it)->IsActiveAndEnabled()) (*it)->Receive(message, arg);
  }
  return press.handled;
}

bool UiRoot::PressBack() {
  BackKeyPress press;
  // The plain message goes out only if no receiver of the modal one handled the press.
  const bool handled = DeliverBack(kBackMessageModal, press) || DeliverBack(kBackMessage, press);
  FlushDestroyed();
  return handled;
}

void UiRoot::CollectDrawList(std::vector<DrawItem>& out) const {
  out.clear();
  // Starts at the children, so the root panel gets no draw item.
  for (const auto& child : top_->Children()) CollectDraw(*child, std::nullopt, out);
}

void UiRoot::FlushDestroyed() {
  if (!pendingDestroy_) return;
  // Reset before the walk, so a destroy requested during it stays pending for the next flush.
  pendingDestroy_ = false;
  top_->FlushDestroyed();
}

}  // namespace engine::ui
