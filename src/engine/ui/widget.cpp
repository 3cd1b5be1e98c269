/*
 * Keeps the interface tree: a widget owns its children and components, and points back to its
 * parent without owning it. Positions, alpha, layer and activity are worked out on request by
 * climbing the parents, with nothing cached, so a changed field counts from the next query.
 * Messages travel the other way, from a widget down through its active children. Under an
 * interface root removal takes two steps: Destroy marks the widget and expires its references, and
 * a later FlushDestroyed frees it.
 */
#include "engine/ui/widget.h"

#include <algorithm>

#include "engine/ui/ui_root.h"

namespace engine::ui {
namespace {

// Indexed by the enum's value in WidgetTypeName with no range check, so the order must match
// WidgetType and a new type needs its name at the same position.
constexpr std::string_view kTypeNames[] = {"panel",       "label",      "sprite",     "button", "checkbox",
                                           "slider",      "progressbar", "popuplist", "grid",   "scrollview"};

Rect ScreenRect(const UiRoot* root) {
  const Vec2 screen = root ? root->ScreenSize() : Vec2{kVirtualWidth, kVirtualHeight};
  return {{0.0f, 0.0f}, screen};
}

}  // namespace

std::string_view WidgetTypeName(WidgetType type) { return kTypeNames[static_cast<int>(type)]; }

// The character held by life_ carries no meaning; WidgetRef only asks whether the token has
// expired.
Widget::Widget(WidgetType type, std::string name)
    : type_(type), name_(std::move(name)), life_(std::make_shared<const char>('w')) {}

Widget::~Widget() = default;

void Widget::SetName(std::string name) {
  name_ = std::move(name);
  if (parent_) parent_->OnChildrenChanged();
}

// `child` must not be null. The reference is taken before ownership moves and stays good, because
// sorting moves the pointers and not the widgets.
Widget& Widget::AddChild(std::unique_ptr<Widget> child) {
  Widget& added = *child;
  child->parent_ = this;
  InsertSorted(std::move(child));
  OnChildrenChanged();
  return added;
}

void Widget::InsertSorted(std::unique_ptr<Widget> child) {
  const int depth = child->depth_;
  // upper_bound places the child after siblings of equal depth, so those draw in the order added:
  // a 1 joining depths 0, 1, 1, 2 lands just before the 2.
  const auto at = std::upper_bound(children_.begin(), children_.end(), depth,
                                   [](int d, const std::unique_ptr<Widget>& other) { return d < other->depth_; });
  children_.insert(at, std::move(child));
}

void Widget::SortChildren() {
  // The sort has to be stable, or siblings of equal depth could swap their draw order whenever one
  // of them changes depth.
  std::stable_sort(children_.begin(), children_.end(),
                   [](const auto& a, const auto& b) { return a->depth_ < b->depth_; });
}

// Hands ownership to the caller, or returns null when `child` is not a direct child. The parent
// link is cleared before OnChildrenChanged, so the hook sees the finished state.
std::unique_ptr<Widget> Widget::DetachChild(const Widget& child) {
  for (auto it = children_.begin(); it != children_.end(); ++it) {
    if (it->get() == &child) {
      std::unique_ptr<Widget> owned = std::move(*it);
      children_.erase(it);
      owned->parent_ = nullptr;
      OnChildrenChanged();
      return owned;
    }
  }
  return nullptr;
}

Widget* Widget::Child(std::string_view name) const {
  for (const auto& child : children_) {
    // Skipping destroyed children lets a replacement with the same name be found before the old
    // widget is freed.
    if (!child->destroyed_ && child->name_ == name) return child.get();
  }
  return nullptr;
}

Widget* Widget::Find(std::string_view path) const {
  const Widget* current = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view step = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty steps are ignored, so "/hud//pause/" resolves like "hud/pause", and an empty path
    // gives this widget.
    if (step.empty()) continue;
    current = current->Child(step);
    if (!current) return nullptr;
  }
  return const_cast<Widget*>(current);
}

Widget* Widget::FindDeep(std::string_view name) const {
  for (const auto& child : children_) {
    if (child->destroyed_) continue;
    if (child->name_ == name) return child.get();
    if (Widget* found = child->FindDeep(name)) return found;
  }
  return nullptr;
}

std::string Widget::Path() const {
  // The top widget of an attached tree is left out, which matches the paths UiRoot::Find takes. In
  // a loose tree the top's name is included.
  if (!parent_ || (parent_->root_ && !parent_->parent_)) return name_;
  return parent_->Path() + "/" + name_;
}

Widget& Widget::Top() {
  Widget* top = this;
  while (top->parent_) top = top->parent_;
  return *top;
}

const Widget& Widget::Top() const { return const_cast<Widget*>(this)->Top(); }

// Only the top widget's root_ is read, so moving a branch between trees needs no update of the
// widgets inside it.
UiRoot* Widget::Root() const { return Top().root_; }

bool Widget::IsAncestorOf(const Widget& other) const {
  for (const Widget* w = other.parent_; w; w = w->parent_) {
    if (w == this) return true;
  }
  return false;
}

void Widget::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  // Dropped before any freeing, so references read empty at once even while the widget's memory
  // lives on until the flush.
  life_.reset();
  if (UiRoot* root = Root()) {
    root->NoteDestroyed();
  } else if (parent_) {
    parent_->DetachChild(*this);  // frees this widget; nothing may touch it afterwards
  }
}

void Widget::FlushDestroyed() {
  // Destroyed children go first, taking their whole subtrees along, so the recursion below visits
  // only survivors.
  const auto removed = std::erase_if(children_, [](const std::unique_ptr<Widget>& child) { return child->destroyed_; });
  for (const auto& child : children_) child->FlushDestroyed();
  if (removed > 0) OnChildrenChanged();
}

void Widget::SetActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  if (parent_) parent_->OnChildrenChanged();
}

bool Widget::ActiveInHierarchy() const {
  for (const Widget* w = this; w; w = w->parent_) {
    if (!w->active_ || w->destroyed_) return false;
  }
  return true;
}

Rect Widget::LocalRect() const {
  const Rect parentRect = parent_ ? parent_->ContentRect() : ScreenRect(root_);
  const Vec2 parentSize = parentRect.Size();
  const Vec2 a0 = parentRect.min + anchorMin * parentSize;
  const Vec2 a1 = parentRect.min + anchorMax * parentSize;
  // Along x in a 0..1280 parent, both anchors at 0.5 with size 100 and position 10 give 600..700.
  // Anchors 0 and 1 with size -20 and position 0 give a length of 1260, or 10..1270, when the
  // pivot is 0.5.
  const Vec2 extent = (a1 - a0) + size;
  const Vec2 pivotPoint = a0 + pivot * (a1 - a0) + position;
  const Vec2 min = pivotPoint - pivot * extent;
  return {min, min + extent};
}

Frame Widget::WorldFrame() const {
  const Frame outer = parent_ ? parent_->ChildFrame() : Frame{};
  const Rect local = LocalRect();
  // With a pivot at x = 640, scale 0.5 and no outer transform, the origin becomes 320, so 640 maps
  // to 320 + 0.5 * 640 = 640 and stays put.
  const Vec2 pivotPoint = local.min + pivot * local.Size();
  // Scaling happens around the pivot, so a widget that shrinks stays where it was anchored.
  return {outer.origin + outer.scale * pivotPoint * (Vec2{1.0f, 1.0f} - scale), outer.scale * scale};
}

Frame Widget::ChildFrame() const {
  Frame frame = WorldFrame();
  // The shift is in the children's units, so it is scaled too: 30 at scale 0.5 moves them 15 on
  // the screen.
  frame.origin += frame.scale * ChildShift();
  return frame;
}

Rect Widget::WorldRect() const {
  const Frame frame = WorldFrame();
  const Rect local = LocalRect();
  const Vec2 a = frame.Apply(local.min);
  const Vec2 b = frame.Apply(local.max);
  // A negative scale swaps the corners; sorting them again keeps min below max, which
  // Rect::Contains relies on.
  return {glm::min(a, b), glm::max(a, b)};
}

Rect Widget::ContentRect() const { return LocalRect(); }

float Widget::EffectiveAlpha() const {
  float result = 1.0f;
  for (const Widget* w = this; w; w = w->parent_) result *= w->alpha;
  return result;
}

Color Widget::EffectiveColor() const {
  Color result = color;
  result.a *= EffectiveAlpha();
  return result;
}

void Widget::SetDepth(int depth) {
  if (depth_ == depth) return;
  depth_ = depth;
  // Depth ranks a widget among its siblings only; it cannot lift it above another branch of the
  // tree.
  if (parent_) parent_->SortChildren();
}

int Widget::EffectiveLayer() const {
  for (const Widget* w = this; w; w = w->parent_) {
    if (w->layer >= 0) return w->layer;
  }
  return 0;
}

bool Widget::HasTag(std::string_view tag) const {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

Component& Widget::AddComponent(std::unique_ptr<Component> component) {
  component->owner_ = this;
  components_.push_back(std::move(component));
  return *components_.back();
}

Component* Widget::GetComponent(std::string_view name) const {
  for (const auto& component : components_) {
    if (component->Name() == name) return component.get();
  }
  return nullptr;
}

int Widget::SendMessage(std::string_view message, const MessageArg& arg) {
  if (!ActiveInHierarchy()) return 0;
  int delivered = 0;
  // By index: a handler may attach further components to this widget.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& component = *components_[i];
    // The count covers only components whose Receive returned true, not every one that was offered
    // the message.
    if (component.IsEnabled() && component.Receive(message, arg)) ++delivered;
  }
  return delivered;
}

int Widget::Broadcast(std::string_view message, const MessageArg& arg) {
  if (!ActiveInHierarchy()) return 0;
  int delivered = SendMessage(message, arg);
  // By index and re-checked: handlers may add children or switch branches off mid-way.
  for (std::size_t i = 0; i < children_.size(); ++i) {
    Widget& child = *children_[i];
    // The child's own call checks the whole parent chain again, so if a handler switches this
    // widget off, the remaining children hear nothing.
    if (child.active_ && !child.destroyed_) delivered += child.Broadcast(message, arg);
  }
  return delivered;
}

}  // namespace engine::ui
