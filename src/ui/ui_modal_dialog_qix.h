#pragma once

#include <string>
#include <string_view>

#include "ui/ui_view_controller_qix.h"

// A dialog that holds the pointer while it is open: its layout is modal on the dialog layer,
// and opening and closing it registers it with the screen manager's list of open dialogs
// (which narrows the pointer to that layer). The back key closes the topmost one first.
class UIModalDialogQix : public UIViewControllerQix {
 public:
  static constexpr int kDialogLayer = 20;

  UIModalDialogQix(engine::ui::UiRoot& root, std::string className, std::string_view layout);
  ~UIModalDialogQix() override;

  bool IsOpen() const { return IsShowing(); }
  void Open();
  void Close();

  void OnEscapeButtonClickedModel(engine::ui::BackKeyPress& press) override;

 protected:
  // What the back key does to an open dialog; the default closes it.
  virtual void OnBack() { Close(); }
};
