#include "ui/ui_inventory_view_controller_qix.h"

#include "ui/ui_manager_qix.h"

namespace {
constexpr const char* kPageTitles[UIInventoryViewControllerQix::kPageCount] = {"Ttl_Upgrades", "Ttl_Abilities",
                                                                              "Ttl_Utilities"};
}  // namespace

UIInventoryViewControllerQix::UIInventoryViewControllerQix(engine::ui::UiRoot& root, std::string_view layout)
    : UIViewControllerQix(root, "UIInventoryViewControllerQix", layout) {
  Connect("back", [] {
    if (UIManagerQix* manager = UIManagerQix::SharedInstance) manager->ShowMainMenu();
  });
}

void UIInventoryViewControllerQix::ShowPage(int page) {
  page_ = page >= 0 && page < kPageCount ? page : 0;
  appear();
  SetKey("title", kPageTitles[page_]);
}
