#pragma once

#include <cstdint>
#include <memory>

#include "ui/notification_icons.h"
#include "ui/ui_view_controller_qix.h"

class UIPowersList;
class UIArtifactsList;
class UIConsumablesList;

// The store: powers (page 0), artifacts shown as modifiers (1) and consumables (2), one
// scrolling list a page behind the tab buttons "Tab0" to "Tab2". Each showing opens on the
// page the caller chose and lists it afresh; the menu frame's back button leads back.
class UIInventoryViewControllerQix : public UIViewControllerQix {
 public:
  enum Page { kPowersPage = 0, kArtifactsPage = 1, kConsumablesPage = 2, kPageCount = 3 };

  explicit UIInventoryViewControllerQix(engine::ui::UiRoot& root, std::string_view layout = "ui/inventory");
  ~UIInventoryViewControllerQix() override;

  // The page the next showing opens on; one outside 0..2 opens the first.
  void LoadThisPageNextTime(int page);
  // Shows the screen on a page (the post-run screen's way into the store).
  void ShowPage(int page);
  void appear() override;
  // Makes a page the one shown and lists it afresh.
  void SwitchToPanel(int page);
  // Lists the current page afresh.
  void Refresh();
  using UIViewControllerQix::Refresh;

  int Page() const { return page_; }
  int pageToLoad = kPowersPage;

  UIPowersList& Powers() { return *powers_; }
  UIArtifactsList& Artifacts() { return *artifacts_; }
  UIConsumablesList& Consumables() { return *consumables_; }

 private:
  void ClearSeenBadges();
  // The page tabs' badges: power-ups, modifiers, consumables.
  NotificationIcons badges_;
  int page_ = kPowersPage;
  std::unique_ptr<UIPowersList> powers_;
  std::unique_ptr<UIArtifactsList> artifacts_;
  std::unique_ptr<UIConsumablesList> consumables_;
  std::uint32_t languageListener_ = 0;
};
