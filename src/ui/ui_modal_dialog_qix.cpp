/*
 * Makes a layout modal on the dialog layer and keeps the screen manager's list of open dialogs in
 * step with opening, closing and destruction.
 */
#include "ui/ui_modal_dialog_qix.h"

#include "ui/ui_manager_qix.h"

UIModalDialogQix::UIModalDialogQix(engine::ui::UiRoot& root, std::string className, std::string_view layout)
    : UIViewControllerQix(root, std::move(className), layout) {
  if (engine::ui::Widget* screen = Screen()) {
    screen->modal = true;
    screen->layer = kDialogLayer;
    screen->interactive = true;
    // Dialogs draw above every screen.
    screen->SetDepth(1000);
  }
}

// A dialog destroyed while still open leaves the list here, so the manager does not keep an entry
// for a dead object.
UIModalDialogQix::~UIModalDialogQix() {
  if (UIManagerQix* manager = UIManagerQix::SharedInstance) manager->RemoveFromActiveList(*this);
}

void UIModalDialogQix::Open() {
  appear();
  if (UIManagerQix* manager = UIManagerQix::SharedInstance) manager->AddToActiveList(*this);
}

void UIModalDialogQix::Close() {
  disappear();
  if (UIManagerQix* manager = UIManagerQix::SharedInstance) manager->RemoveFromActiveList(*this);
}

void UIModalDialogQix::OnEscapeButtonClickedModel(engine::ui::BackKeyPress& press) {
  if (!IsOpen() || press.handled) return;
  press.handled = true;
  OnBack();
}
