#pragma once

#include "ui/ui_view_controller_qix.h"

// The statistics screen: the score multiplier, the best single run and the lifetime totals.
class UIStatViewControllerQix : public UIViewControllerQix {
 public:
  explicit UIStatViewControllerQix(engine::ui::UiRoot& root, std::string_view layout = "ui/stats");

};
