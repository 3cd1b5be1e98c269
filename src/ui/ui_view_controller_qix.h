#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/ui/ui_root.h"
#include "engine/ui/widget.h"

// What every screen and dialog is: one loaded layout under the interface root, shown with
// `appear` and hidden with `disappear`, answering the back key and stepped every frame
// while it shows. Its labels are localised (UILocalize). A missing layout leaves a screen
// that shows nothing and answers every call safely.
class UIViewControllerQix {
 public:
  // `className` names the screen in log lines and is its component's name; `layout` is a
  // built-in resource such as "ui/main_menu".
  UIViewControllerQix(engine::ui::UiRoot& root, std::string className, std::string_view layout);
  virtual ~UIViewControllerQix();
  UIViewControllerQix(const UIViewControllerQix&) = delete;
  UIViewControllerQix& operator=(const UIViewControllerQix&) = delete;

  const std::string& ClassName() const { return className_; }
  bool IsLoaded() const { return static_cast<bool>(screen_); }
  engine::ui::Widget* Screen() const { return screen_.Get(); }
  bool IsShowing() const;

  // Activates the screen and all its children.
  virtual void appear();
  virtual void disappear();
  // Activates or deactivates one part of the screen, by path.
  void Show(std::string_view item);
  void Hide(std::string_view item);
  void SetShown(std::string_view item, bool shown);

  // The back key, while the screen shows: modal dialogs get the first call, screens the
  // second. A handler that acts sets `press.handled`; one already handled is left alone.
  virtual void OnEscapeButtonClickedModel(engine::ui::BackKeyPress& press) {}
  virtual void OnEscapeButtonClicked(engine::ui::BackKeyPress& press) {}
  // One interface frame while the screen shows.
  virtual void Refresh(float dt, float unscaledDt) {}

 protected:
  engine::ui::UiRoot& Root() const { return root_; }
  engine::ui::Widget* Part(std::string_view path) const;
  template <typename T>
  T* Part(std::string_view path) const {
    return dynamic_cast<T*>(Part(path));
  }
  void SetText(std::string_view path, std::string text);
  // Gives a label a localised key (it follows language changes).
  void SetKey(std::string_view path, std::string key);
  // Calls `action` when the button at `path` is clicked; false when there is none.
  bool Connect(std::string_view path, std::function<void()> action);

 private:
  engine::ui::UiRoot& root_;
  std::string className_;
  engine::ui::WidgetRef screen_;
};
