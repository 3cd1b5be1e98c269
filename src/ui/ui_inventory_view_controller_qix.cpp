#include "ui/ui_inventory_view_controller_qix.h"

namespace {
constexpr const char* kPageTitles[UIInventoryViewControllerQix::kPageCount] = {"Ttl_Upgrades", "Ttl_Abilities",
                                                                              "Ttl_Utilities"};
}  // namespace

UIInventoryViewControllerQix::UIInventoryViewControllerQix(engine::ui::UiRoot& root, std::string_view layout)
    : UIViewControllerQix(root, "UIInventoryViewControllerQix", layout) {}

void UIInventoryViewControllerQix::ShowPage(int page) {
  page_ = page >= 0 && page < kPageCount ? page : 0;
  appear();
  SetKey("title", kPageTitles[page_]);
}
