#pragma once

#include <string_view>

#include "engine/ui/ui_root.h"

// The standard banner across the top of the screen. It shows the network's advert once
// loaded; it takes no presses, so nothing under it stops working. Once removed it is gone
// for the rest of the application's run.
class AdvertBanner {
 public:
  static constexpr int kDepth = 1100;

  explicit AdvertBanner(engine::ui::UiRoot& root);
  ~AdvertBanner();
  AdvertBanner(const AdvertBanner&) = delete;
  AdvertBanner& operator=(const AdvertBanner&) = delete;

  void Show(std::string_view network);
  void Remove();
  bool IsShowing() const;
  bool IsRemoved() const { return removed_; }

 private:
  engine::ui::WidgetRef panel_;
  bool removed_ = false;
};
