#include "ui/ui_post_game_view_controller_qix.h"

UIPostGameViewControllerQix::UIPostGameViewControllerQix(engine::ui::UiRoot& root, std::string_view layout)
    : UIViewControllerQix(root, "UIPostGameViewControllerQix", layout) {}

void UIPostGameViewControllerQix::ShowAfterRun(bool weeklyFirst) { appear(); }
