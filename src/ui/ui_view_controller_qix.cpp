/*
 * Loads a screen's layout, attaches it to the interface root and gives derived screens access to
 * its widgets by path. A component on the screen's top widget forwards frames and back key
 * messages to the controller's virtual handlers. The screen starts inactive, and appear and
 * disappear switch it. The widget reference is checked for null at each use, so calls on a screen
 * without a widget do nothing.
 */
#include "ui/ui_view_controller_qix.h"

#include <memory>

#include "common/kx.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_loader.h"
#include "localisation/language_selection.h"
#include "localisation/localization.h"
#include "localisation/ui_localize.h"

using engine::ui::BackKeyPress;
using engine::ui::MessageArg;
using engine::ui::Widget;

namespace {

// Hands the screen its frames and the back key from the interface root.
class ScreenFrame : public engine::ui::Component {
 public:
  // Both messages pass through Press, so once a handler has marked a press as handled, the screens
  // that receive it later are not called.
  ScreenFrame(UIViewControllerQix& screen) : Component(screen.ClassName()), screen_(screen) {
    On(engine::ui::UiRoot::kBackMessageModal, [this](const MessageArg& arg) {
      if (BackKeyPress* press = Press(arg)) screen_.OnEscapeButtonClickedModel(*press);
    });
    On(engine::ui::UiRoot::kBackMessage, [this](const MessageArg& arg) {
      if (BackKeyPress* press = Press(arg)) screen_.OnEscapeButtonClicked(*press);
    });
  }
  void Update(float dt, float unscaledDt) override { screen_.Refresh(dt, unscaledDt); }

 private:
  static BackKeyPress* Press(const MessageArg& arg) {
    // The cast gives a pointer to the stored pointer, or null when the message carries another
    // type, so both levels are checked before the press is read.
    auto* const* press = std::any_cast<BackKeyPress*>(&arg);
    return press != nullptr && *press != nullptr && !(*press)->handled ? *press : nullptr;
  }

  UIViewControllerQix& screen_;
};

}  // namespace

UIViewControllerQix::UIViewControllerQix(engine::ui::UiRoot& root, std::string className, std::string_view layout)
    : root_(root), className_(std::move(className)) {
  // The screen's labels follow every language switch.
  Localization::SharedInstance().RegisterInterface(root_);
  engine::ui::LayoutLoader loader;
  // Registration comes before LoadResource, because the loader has to know these components when
  // it reads the layout.
  UILocalize::RegisterWith(loader);
  LanguageSelection::RegisterWith(loader);
  std::unique_ptr<Widget> tree = loader.LoadResource(layout);
  if (!tree) {
    KX::ERROR("{0}: layout {1} could not be loaded; the screen shows nothing", className_, layout);
    // screen_ stays empty, which makes IsLoaded false and every Part lookup null.
    return;
  }
  Widget& screen = root_.Attach(std::move(tree));
  screen_ = &screen;
  screen.AddComponent<ScreenFrame>(*this);
  UILocalize::AttachToLabels(screen);
  screen.SetActive(false);
}

UIViewControllerQix::~UIViewControllerQix() {
  if (Widget* screen = screen_.Get()) screen->Destroy();
  // ScreenFrame holds a plain reference to this controller, so the widget must not outlive it; the
  // flush follows Destroy directly for that reason.
  root_.FlushDestroyed();
  // Unconditional, because the constructor registers the interface before the layout can fail to
  // load.
  Localization::SharedInstance().UnregisterInterface(root_);
}

bool UIViewControllerQix::IsShowing() const {
  const Widget* screen = screen_.Get();
  // A screen under an inactive parent does not count as showing, even when its own flag is set.
  return screen != nullptr && screen->ActiveInHierarchy();
}

namespace {

// This also brings back parts that were hidden before, so a screen that wants some of them hidden
// must do so after appear.
void ActivateAll(Widget& widget) {
  widget.SetActive(true);
  for (const auto& child : widget.Children()) ActivateAll(*child);
}

}  // namespace

void UIViewControllerQix::appear() {
  if (Widget* screen = screen_.Get()) ActivateAll(*screen);
}

void UIViewControllerQix::disappear() {
  if (Widget* screen = screen_.Get()) screen->SetActive(false);
}

void UIViewControllerQix::Show(std::string_view item) {
  if (Widget* part = Part(item)) part->SetActive(true);
}

void UIViewControllerQix::Hide(std::string_view item) {
  if (Widget* part = Part(item)) part->SetActive(false);
}

void UIViewControllerQix::SetShown(std::string_view item, bool shown) {
  if (Widget* part = Part(item)) part->SetActive(shown);
}

Widget* UIViewControllerQix::Part(std::string_view path) const {
  Widget* screen = screen_.Get();
  return screen != nullptr ? screen->Find(path) : nullptr;
}

void UIViewControllerQix::SetText(std::string_view path, std::string text) {
  auto* label = Part<engine::ui::Label>(path);
  if (label == nullptr) return;
  // A label given its text by the screen no longer follows its layout key.
  if (auto* words = label->GetComponent<UILocalize>()) words->SetEnabled(false);
  label->SetText(std::move(text));
}

void UIViewControllerQix::SetKey(std::string_view path, std::string key) {
  auto* label = Part<engine::ui::Label>(path);
  if (label == nullptr) return;
  if (auto* words = label->GetComponent<UILocalize>()) {
    // Undoes what SetText switched off, so a label can go from plain text back to a key.
    words->SetEnabled(true);
    words->SetKey(std::move(key));
  } else {
    label->AddComponent<UILocalize>(std::move(key)).Localize();
  }
}

bool UIViewControllerQix::Connect(std::string_view path, std::function<void()> action) {
  auto* button = Part<engine::ui::Button>(path);
  if (button == nullptr) {
    // Silent when the layout itself failed, since the constructor has logged that and each button
    // would add another line.
    if (IsLoaded()) KX::WARN("{0}: button {1} is missing", className_, path);
    return false;
  }
  button->onClick.Connect([action = std::move(action)](engine::ui::Button&) { action(); });
  return true;
}
