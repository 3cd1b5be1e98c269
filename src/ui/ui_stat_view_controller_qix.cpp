#include "ui/ui_stat_view_controller_qix.h"

UIStatViewControllerQix::UIStatViewControllerQix(engine::ui::UiRoot& root, std::string_view layout)
    : UIViewControllerQix(root, "UIStatViewControllerQix", layout) {}
