#include "ui/ui_inventory_view_controller_qix.h"

#include "notifications/notification_system.h"

#include <string>

#include "engine/text_format.h"
#include "engine/ui/button.h"
#include "localisation/localization.h"
#include "ui/menu_tutorials.h"
#include "ui/ui_artifacts_list.h"
#include "ui/ui_consumables_list.h"
#include "ui/ui_manager_qix.h"
#include "ui/ui_powers_list.h"

namespace {

// Page n: its tab "tabs/Tab<n>" and its panel, whose scrolling list holds the grid of cells.
constexpr std::string_view kPanels[UIInventoryViewControllerQix::kPageCount] = {"powers", "artifacts",
                                                                               "consumables"};

// The page shown has its tab lit; the others wait in the plain tab look.
constexpr std::string_view kLitTab = "btn_green";
constexpr std::string_view kPlainTab = "btn_tab";

std::string TabPath(int page) { return "tabs/Tab" + engine::ToText(page); }

std::string GridPath(int page) { return std::string(kPanels[page]) + "/scroll/grid"; }

bool IsPage(int page) { return page >= 0 && page < UIInventoryViewControllerQix::kPageCount; }

}  // namespace

UIInventoryViewControllerQix::UIInventoryViewControllerQix(engine::ui::UiRoot& root, std::string_view layout)
    : UIViewControllerQix(root, "UIInventoryViewControllerQix", layout),
      badges_(Screen(), {"tabs/Tab0", "tabs/Tab1", "tabs/Tab2", ""}),
      powers_(std::make_unique<UIPowersList>(*this, Part(GridPath(kPowersPage)))),
      artifacts_(std::make_unique<UIArtifactsList>(*this, Part(GridPath(kArtifactsPage)))),
      consumables_(std::make_unique<UIConsumablesList>(*this, Part(GridPath(kConsumablesPage)))) {
  for (int page = 0; page < kPageCount; ++page) {
    Connect(TabPath(page), [this, page] { SwitchToPanel(page); });
  }
  // The cells write their own texts; a new language rewrites them.
  languageListener_ = Localization::SharedInstance().onLanguageChanged.Connect([this] {
    powers_->RefreshAllCells();
    artifacts_->RefreshAllCells();
    consumables_->RefreshAllCells();
  });
}

UIInventoryViewControllerQix::~UIInventoryViewControllerQix() {
  Localization::SharedInstance().onLanguageChanged.Disconnect(languageListener_);
}

void UIInventoryViewControllerQix::LoadThisPageNextTime(int page) { pageToLoad = IsPage(page) ? page : kPowersPage; }

void UIInventoryViewControllerQix::ShowPage(int page) {
  LoadThisPageNextTime(page);
  appear();
}

void UIInventoryViewControllerQix::appear() {
  UIViewControllerQix::appear();
  SetKey("title", "Ttl_Store");
  SwitchToPanel(pageToLoad);
}

void UIInventoryViewControllerQix::SwitchToPanel(int page) {
  page_ = IsPage(page) ? page : kPowersPage;
  for (int other = 0; other < kPageCount; ++other) {
    SetShown(kPanels[other], other == page_);
    if (auto* tab = Part<engine::ui::Button>(TabPath(other))) tab->normalSprite = other == page_ ? kLitTab : kPlainTab;
  }
  Refresh();
  ClearSeenBadges();
  // Each page has its one-time hint.
  UIManagerQix* manager = UIManagerQix::SharedInstance;
  if (manager != nullptr && manager->menuTutorials) manager->menuTutorials->SendEvent(page_);
}

void UIInventoryViewControllerQix::Refresh() {
  switch (page_) {
    case kPowersPage: powers_->Refresh(); break;
    case kArtifactsPage: artifacts_->Refresh(); break;
    case kConsumablesPage: consumables_->Refresh(); break;
    default: break;
  }
}

namespace {

// Each cell shows whether its item is news, then counts as seen: the marks stay for this
// showing of the page and are gone the next time (until the item's clear time has passed).
template <typename List, typename IdOf>
void MarkAndClearCells(List& list, NotificationSystem& badges, NotificationType type, IdOf idOf) {
  for (const auto& cell : list.childCells) {
    const int id = idOf(*cell);
    cell->SetNotificationIcon(badges.GetNotificationStatusForThisCell(type, id));
    badges.ClearNotification(type, id);
  }
}

}  // namespace

// The page's cells are in view once it shows.
void UIInventoryViewControllerQix::ClearSeenBadges() {
  if (NotificationSystem* badges = NotificationSystem::SharedInstance) {
    badges->RefreshAllNotifications();
    if (page_ == kPowersPage) {
      MarkAndClearCells(*powers_, *badges, NotificationType::Powerup,
                        [](const PowerCellData& cell) { return cell.Data() ? cell.Data()->PowerID : -1; });
    } else if (page_ == kArtifactsPage) {
      MarkAndClearCells(*artifacts_, *badges, NotificationType::Modifier,
                        [](const ArtifactCellData& cell) { return cell.Data()._id; });
    } else {
      MarkAndClearCells(*consumables_, *badges, NotificationType::Consumable,
                        [](const ConsumableCellData& cell) { return cell.Data() ? cell.Data()->PID : -1; });
    }
  }
  badges_.ShowFor(UiScreenName::UPGRADES);
}
