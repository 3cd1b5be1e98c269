#include "ui/ui_objectives_view_controller_qix.h"

UIObjectivesViewControllerQix::UIObjectivesViewControllerQix(engine::ui::UiRoot& root, std::string_view layout)
    : UIViewControllerQix(root, "UIObjectivesViewControllerQix", layout) {}

void UIObjectivesViewControllerQix::ShowPage(int) { appear(); }
