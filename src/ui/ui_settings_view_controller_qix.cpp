#include "ui/ui_settings_view_controller_qix.h"

UISettingsViewControllerQix::UISettingsViewControllerQix(engine::ui::UiRoot& root, std::string_view layout)
    : UIViewControllerQix(root, "UISettingsViewControllerQix", layout) {}
