#pragma once

#include "ui/ui_view_controller_qix.h"

// The statistics screen: the score multiplier, the best single run and the lifetime totals.
class UIStatViewControllerQix : public UIViewControllerQix {
 public:
  explicit UIStatViewControllerQix(engine::ui::UiRoot& root, std::string_view layout = "ui/stats");

  // Shows the screen with the profile's values as they are now.
  void appear() override;
  // The back key leads to the main menu.
  void OnEscapeButtonClicked(engine::ui::BackKeyPress& press) override;

  // Writes the profile's values into the screen's labels.
  void Refresh();
  using UIViewControllerQix::Refresh;

 private:
  void GoBack();
};
