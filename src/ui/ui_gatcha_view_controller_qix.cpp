#include "ui/ui_gatcha_view_controller_qix.h"

UIGatchaViewControllerQix::UIGatchaViewControllerQix(engine::ui::UiRoot& root, std::string_view layout)
    : UIViewControllerQix(root, "UIGatchaViewControllerQix", layout) {}

void UIGatchaViewControllerQix::appear() { UIViewControllerQix::appear(); }
