#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/component.h"
#include "engine/ui/ui_types.h"

namespace engine::ui {

class UiRoot;

enum class WidgetType { Panel, Label, Sprite, Button, CheckBox, Slider, ProgressBar, PopupList, Grid, ScrollView };

// "panel", "label", ... as layout files name them.
std::string_view WidgetTypeName(WidgetType type);

// Maps a point of a widget's local space to the virtual screen: world = origin + scale * local.
struct Frame {
  Vec2 origin{0.0f, 0.0f};
  Vec2 scale{1.0f, 1.0f};

  Vec2 Apply(Vec2 local) const { return origin + scale * local; }
};

// One node of the interface tree. Layout is an anchored rectangle inside the parent's
// rectangle: the anchors pick a point (or, when min and max differ, a stretch) of the parent,
// `position` moves the pivot from there, and `size` is the size (for a stretched axis: what is
// added to the stretched length). Children are kept in draw order, lowest depth first, so a
// walk of the tree draws back to front and a reversed walk finds the topmost widget.
class Widget {
 public:
  Widget(WidgetType type, std::string name);
  virtual ~Widget();
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;

  WidgetType Type() const { return type_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name);

  // --- tree
  Widget* Parent() const { return parent_; }
  const std::vector<std::unique_ptr<Widget>>& Children() const { return children_; }
  Widget& AddChild(std::unique_ptr<Widget> child);
  template <typename T, typename... Args>
  T& Add(Args&&... args) {
    return static_cast<T&>(AddChild(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  std::unique_ptr<Widget> DetachChild(const Widget& child);
  Widget* Child(std::string_view name) const;
  // "pause_panel/unpause", relative to this widget; nothing when any step is missing.
  Widget* Find(std::string_view path) const;
  template <typename T>
  T* Find(std::string_view path) const {
    return dynamic_cast<T*>(Find(path));
  }
  // The first descendant with this name, depth first in draw order.
  Widget* FindDeep(std::string_view name) const;
  // Names from the top of the tree down to this widget, joined by "/".
  std::string Path() const;
  // The tree's top widget (this one when it has no parent).
  Widget& Top();
  const Widget& Top() const;
  // The interface root this tree is attached to, if any.
  UiRoot* Root() const;
  bool IsAncestorOf(const Widget& other) const;

  // Marks the widget gone: it counts as inactive and every WidgetRef to it reads empty at
  // once; an interface root frees it after the event or frame in progress, a loose tree
  // frees it now.
  void Destroy();
  bool IsDestroyed() const { return destroyed_; }

  // --- activation
  bool ActiveSelf() const { return active_; }
  void SetActive(bool active);
  // Active itself and through every parent.
  bool ActiveInHierarchy() const;

  // --- layout
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 position{0.0f, 0.0f};
  Vec2 size{100.0f, 100.0f};
  Vec2 scale{1.0f, 1.0f};

  void SetAnchor(Vec2 anchor) { anchorMin = anchorMax = anchor; }
  // This widget's rectangle in its parent's local space.
  Rect LocalRect() const;
  // Maps this widget's local space (the space LocalRect is in) to the virtual screen.
  Frame WorldFrame() const;
  // The space this widget's children are laid out in.
  Frame ChildFrame() const;
  Rect WorldRect() const;
  // The rectangle children anchor to, in their space.
  Rect ContentRect() const;

  // --- look
  float alpha = 1.0f;
  Color color = kWhite;
  // Alpha multiplied down the tree.
  float EffectiveAlpha() const;
  // Own colour with the effective alpha folded into its alpha.
  Color EffectiveColor() const;

  int Depth() const { return depth_; }
  void SetDepth(int depth);

  // Input layer 0..31; -1 takes the parent's (the top of a tree defaults to 0).
  int layer = -1;
  int EffectiveLayer() const;
  // A modal dialog: while one is active, only the topmost one's widgets take the pointer.
  bool modal = false;
  // Takes pointer hits (controls do by default; a backdrop panel may too).
  bool interactive = false;
  // Free-form marks a screen can look for ("UILocalize").
  std::vector<std::string> tags;
  bool HasTag(std::string_view tag) const;

  // --- components
  Component& AddComponent(std::unique_ptr<Component> component);
  template <typename T, typename... Args>
  T& AddComponent(Args&&... args) {
    return static_cast<T&>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  Component* GetComponent(std::string_view name) const;
  template <typename T>
  T* GetComponent() const {
    for (const auto& component : components_) {
      if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // --- messages
  // Delivers to this widget's own enabled components, when the widget is active.
  int SendMessage(std::string_view message, const MessageArg& arg = {});
  // Delivers to every enabled component of every active widget in this subtree, parents
  // first; inactive branches hear nothing. Returns how many handlers ran.
  int Broadcast(std::string_view message, const MessageArg& arg = {});

  // --- pointer (called by the interface root)
  // Whether the pointer at this screen point lands on the widget; pop-up lists widen it.
  virtual bool HitsPoint(Vec2 point) const { return WorldRect().Contains(point); }
  virtual void OnPointerEnter() {}
  virtual void OnPointerExit() {}
  virtual void OnPointerDown(Vec2 point) {}
  virtual void OnPointerDrag(Vec2 point) {}
  virtual void OnPointerUp(Vec2 point) {}
  // Pointer released over the widget it went down on.
  virtual void OnClick(Vec2 point) {}

  // Shared with WidgetRef: expires when the widget is destroyed.
  std::weak_ptr<const char> LifeToken() const { return life_; }

 protected:
  // Children scroll with a scroll view's offset.
  virtual Vec2 ChildShift() const { return {0.0f, 0.0f}; }
  // A child was added, removed, renamed or switched on or off.
  virtual void OnChildrenChanged() {}

 private:
  friend class UiRoot;

  void InsertSorted(std::unique_ptr<Widget> child);
  void SortChildren();
  void FlushDestroyed();

  WidgetType type_;
  std::string name_;
  Widget* parent_ = nullptr;
  UiRoot* root_ = nullptr;
  std::vector<std::unique_ptr<Widget>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::shared_ptr<const char> life_;
  bool active_ = true;
  bool destroyed_ = false;
  int depth_ = 0;
};

// A reference to a widget that knows when the widget has been destroyed.
class WidgetRef {
 public:
  WidgetRef() = default;
  WidgetRef(Widget* widget) : widget_(widget), life_(widget ? widget->LifeToken() : std::weak_ptr<const char>{}) {}

  Widget* Get() const { return life_.expired() ? nullptr : widget_; }
  template <typename T>
  T* As() const {
    return dynamic_cast<T*>(Get());
  }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Widget* widget) const { return Get() == widget; }

 private:
  Widget* widget_ = nullptr;
  std::weak_ptr<const char> life_;
};

}  // namespace engine::ui
