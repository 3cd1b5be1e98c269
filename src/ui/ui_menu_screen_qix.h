#pragma once

#include "ui/ui_view_controller_qix.h"

// A screen reached from the main menu: its back button and the back key lead back there.
class UIMenuScreenQix : public UIViewControllerQix {
 public:
  using UIViewControllerQix::UIViewControllerQix;

  void OnEscapeButtonClicked(engine::ui::BackKeyPress& press) override;

 protected:
  // Leaves for the main menu; a screen with pages of its own steps back through them first.
  virtual void GoBack();
};
