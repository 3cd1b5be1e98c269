#pragma once

#include "ui/ui_view_controller_qix.h"

// The settings screen: music, sound and tilt sensitivity, the tutorial and auto-post boxes, the
// graphics quality, the language and the about page.
class UISettingsViewControllerQix : public UIViewControllerQix {
 public:
  explicit UISettingsViewControllerQix(engine::ui::UiRoot& root, std::string_view layout = "ui/settings");

};
