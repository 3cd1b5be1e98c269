#include "ui/ui_world_of_qix_view_controller_qix.h"

UIWorldOfQixViewControllerQix::UIWorldOfQixViewControllerQix(engine::ui::UiRoot& root, std::string_view layout)
    : UIViewControllerQix(root, "UIWorldOfQixViewControllerQix", layout) {}

void UIWorldOfQixViewControllerQix::ShowTab(int) { appear(); }
